/*
 * Builds one node tree per small screen, puts the screen's behaviour on the tree's root and stores
 * the nodes and objects it works with in its fields. The screens start hidden; the diagnostic
 * labels start active but outside the canvas. Button handlers capture the behaviour by reference,
 * so a tap goes from the node's pointer target straight to a method of the panel. Most roots are
 * registered with the screen manager, while the settings and the loading overlay go back to the
 * caller, who has to pass them on.
 */
#include "scene/PanelScreens.h"

#include <string>

#include "board/Game.h"
#include "kit/Palette.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"
#include "scene/SceneBuilder.h"
#include "screens/ExitPanel.h"
#include "screens/NewBehaviourScript.h"
#include "screens/PanelCloud.h"
#include "screens/PausePanel.h"
#include "screens/SettingPanel.h"
#include "screens/ShopPanel.h"
#include "screens/StartMenu.h"
#include "screens/Test_1.h"
#include "screens/TipsPanel.h"
#include "screens/UIManager.h"
#include "screens/ViewLoadAd.h"
#include "screens/WindowModel.h"

namespace {

using K = NodeKit;

constexpr cl::Vec2 WideButton{320.0f, 110.0f};

// A panel screen: hidden, over a veil, on its framed card, on the panels' layer.
cl::Node& PanelRoot(cl::Node& canvas, const std::string& name, const std::string& card, cl::Vec2 size) {
    // The card sits at the root's origin, so positions of the panel's other children count from
    // the card's centre: a card 700 high reaches from y = -350 to 350.
    cl::Node& root = K::Overlay(canvas, name);
    root.sortOrder = Layers::Panels;
    K::Picture(root, "Card", card, size);
    return root;
}

void BuildCloud(cl::Node& canvas, UIManager& ui, Game& board) {
    cl::Node& root = canvas.AddChild("PanelCloud");
    root.SetActive(false);
    root.sortOrder = Layers::Cloud;
    // Nothing under the cloud takes a tap while it is up.
    root.AddPointerTarget({cl::CanvasWidth, cl::CanvasHeight});
    // The plain sky fills the whole canvas behind both banks, so the screen below stays covered
    // where the cloud pictures are transparent or have been moved.
    cl::Node& fill = root.AddChild("Fill");
    cl::Shape sky;
    sky.size = {cl::CanvasWidth, cl::CanvasHeight};
    fill.SetShape(sky);
    fill.color = cl::Color::Hex(0x3d4986);
    // Each bank's picture reaches only as far as its clouds do (the left one 520 units from the left
    // edge, the right one 508 from the right); the clips move and scale the banks about the canvas
    // centre.
    K::Picture(root.AddChild("Left"), "Bank", "panels/cloud_left", {520.0f, cl::CanvasHeight}, {-100.0f, 0.0f, 0.0f});
    // The offsets put each bank's outer side on a canvas edge: 520 wide centred on -100 spans -360
    // to 160, and 508 wide centred on 106 spans -148 to 360, so at rest they overlap around the
    // middle. A new picture width needs a new offset. The offset sits on the inner node, which
    // leaves the outer one at the canvas centre for the clips.
    K::Picture(root.AddChild("Right"), "Bank", "panels/cloud_right", {508.0f, cl::CanvasHeight}, {106.0f, 0.0f, 0.0f});
    cl::ClipPlayer& clips = root.AddBehaviour<cl::ClipPlayer>();
    PanelCloud& cloud = root.AddBehaviour<PanelCloud>();
    cloud.ani = &clips;
    cloud.screens = &ui;
    cloud.board = &board;
    // The manager gets the root node as well as the behaviour on it; both must come from the same
    // tree.
    ui.panelCloud = &root;
    ui.cloud = &cloud;
}

void BuildTips(cl::Node& canvas, UIManager& ui) {
    cl::Node& root = canvas.AddChild("TipsPanel");
    root.SetActive(false);
    root.sortOrder = Layers::Tips;
    // Back and text hang on a box of their own, so one clip player on it moves them together while
    // the root stays in place. Unlike the cloud, no tap area is added here, neither on the root
    // nor on the box.
    cl::Node& box = root.AddChild("Box");
    K::Picture(box, "Back", "ui/tips_back", {640.0f, 170.0f});
    cl::Node& text = K::Label(box, "textInfo", "", 30.0f, {0.0f, 0.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
                              {600.0f, 150.0f});
    text.GetText()->wrap = true;   // a long notice takes up to four lines inside the box
    TipsPanel& tips = root.AddBehaviour<TipsPanel>();
    tips.screens = &ui;
    tips.textInfo = &text;
    tips.ani = &box.AddBehaviour<cl::ClipPlayer>();
    ui.tipsPanel = &root;
    ui.tips = &tips;
}

void BuildPause(cl::Node& canvas, UIManager& ui, Game& board) {
    cl::Node& root = PanelRoot(canvas, "PausePanel", "panels/card_pause", {560.0f, 500.0f});
    PausePanel& pause = root.AddBehaviour<PausePanel>();
    // The card is 500 high, so y = 250 centres the badge on its top edge, half above it.
    cl::Node& badge = K::Picture(root, "Badge", "ui/button_round", {112.0f, 112.0f}, {0.0f, 250.0f, 0.0f});
    K::Picture(badge, "Icon", "ui/pause", {64.0f, 64.0f});
    K::Label(root, "Title", "Paused", 58.0f, {0.0f, 140.0f, 0.0f});
    // The captured reference stays good as long as the behaviour does; button and behaviour belong
    // to the same root, so they should be removed together.
    pause.btnNo = &K::Button(root, "btnNo", "ui/button_gold", WideButton, {0.0f, 10.0f, 0.0f}, "Resume",
                             [&pause] { pause.NoClick(); });
    pause.btnYse = &K::Button(root, "btnYse", "ui/button_coral", WideButton, {0.0f, -130.0f, 0.0f}, "Quit to map",
                              [&pause] { pause.YseClick(); }, 36.0f);
    pause.screens = &ui;
    pause.board = &board;
    // The board is given the behaviour and the screen manager the root node, so the two links are
    // not interchangeable.
    board.pausePanel = &pause;
    ui.pausePanel = &root;
}

// A settings row: its icon and name on the left, the toggle on the right.
cl::Node& ToggleRow(cl::Node& root, const std::string& name, const std::string& icon, const std::string& caption,
                    float y, std::function<void()> onClick) {
    // The parts are siblings under the panel root, so their names are derived from the button's:
    // btn0 comes with btn0Icon and btn0Name.
    K::Picture(root, name + "Icon", icon, {80.0f, 80.0f}, {-200.0f, y, 0.0f});
    // Left alignment starts the text at the box's left edge: 10 - 300 / 2 = -140, which is 20
    // units right of the icon's edge at -160. Changing the box width therefore shifts the name
    // too.
    K::Label(root, name + "Name", caption, 40.0f, {10.0f, y, 0.0f}, Palette::Text, cl::TextAlign::Left, {300.0f, 70.0f});
    // The caption stays empty because the toggle picture is the whole button; the row's name is
    // the label beside it.
    return K::Button(root, name, "panels/toggle", {156.0f, 80.0f}, {175.0f, y, 0.0f}, "", std::move(onClick));
}

SettingPanel& BuildSettings(cl::Node& canvas) {
    cl::Node& root = PanelRoot(canvas, "SettingPanel", "panels/card_settings", {560.0f, 700.0f});
    SettingPanel& set = root.AddBehaviour<SettingPanel>();
    K::Label(root, "Title", "Settings", 56.0f, {0.0f, 262.0f, 0.0f});
    // The rows are built before the panel is returned, so both toggle fields are set by the time a
    // caller sees it.
    set.btn0 = &ToggleRow(root, "btn0", "ui/vibrate_on", "Vibration", 130.0f, [&set] { set.Click0(); });
    set.btn1 = &ToggleRow(root, "btn1", "ui/sound_on", "Sound", 10.0f, [&set] { set.Click1(); });
    set.btn2 = &K::Button(root, "btn2", "ui/button_coral", WideButton, {0.0f, -125.0f, 0.0f}, "Quit game",
                          [&set] { set.Click2(); });
    set.btn3 = &K::Button(root, "btn3", "ui/button_mint", WideButton, {0.0f, -255.0f, 0.0f}, "Back",
                          [&set] { set.Click3(); });
    // The cross stays just inside the card's upper right corner: the button reaches x = 272 and y
    // = 342, the card 280 and 350. It has its own handler, separate from the one of Back.
    cl::Node& close = K::Button(root, "btnClose", "ui/button_round", {88.0f, 88.0f}, {228.0f, 298.0f, 0.0f}, "",
                                [&set] { set.Click4(); });
    K::Picture(close, "Cross", "ui/close", {46.0f, 46.0f});
    set.btnClose = &close;
    return set;
}

void BuildStartMenu(cl::Node& canvas, UIManager& ui) {
    cl::Node& root = canvas.AddChild("StartMenu");
    root.SetActive(false);
    root.sortOrder = Layers::Panels;
    // This screen has a backdrop in place of the veil and card of the other panels, so the tap
    // area that Overlay would have brought is added to the backdrop by hand. Without it, taps
    // beside the buttons could reach what lies below.
    SceneBuilder::AddBackdrop(root).AddPointerTarget({cl::CanvasWidth, cl::CanvasHeight});
    SceneBuilder::AddTitle(root, 300, 124);
    StartMenu& menu = root.AddBehaviour<StartMenu>();
    menu.screens = &ui;
    menu.buttonStart = &K::Button(root, "buttonStart", "ui/button_gold", WideButton, {0.0f, -160.0f, 0.0f}, "Start",
                                  [&menu] { menu.StartClick(); });
    menu.buttonExit = &K::Button(root, "buttonExit", "ui/button_coral", WideButton, {0.0f, -300.0f, 0.0f}, "Exit",
                                 [&menu] { menu.ExitClick(); });
    cl::Node& sound = K::Button(root, "buttonSound", "ui/button_round", {96.0f, 96.0f}, {-270.0f, 560.0f, 0.0f}, "",
                                [&menu] { menu.SoundClick(); });
    // The icon is a child of the round button, so it can change its picture without touching the
    // button. It starts with the first entry of the sprite pair set below, sound on.
    menu.ImageSound = &K::Picture(sound, "ImageSound", "ui/sound_on", {56.0f, 56.0f});
    menu.spriteSound = {"ui/sound_on", "ui/sound_off"};
    menu.buttonSound = &sound;
    ui.startMenu = &root;
}

void BuildExit(cl::Node& canvas, UIManager& ui) {
    cl::Node& root = PanelRoot(canvas, "ExitPanel", "panels/card_small", {560.0f, 420.0f});
    ExitPanel& exit = root.AddBehaviour<ExitPanel>();
    K::Label(root, "Title", "Leave the forest?", 46.0f, {0.0f, 90.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
             {500.0f, 80.0f});
    // Two buttons 220 wide at x = -125 and 125 leave a gap of 30 between them.
    exit.ButtonYes = &K::Button(root, "ButtonYes", "ui/button_coral", {220.0f, 96.0f}, {-125.0f, -70.0f, 0.0f}, "Yes",
                                [&exit] { exit.ButtonYesClick(); });
    exit.ButtonNo = &K::Button(root, "ButtonNo", "ui/button_mint", {220.0f, 96.0f}, {125.0f, -70.0f, 0.0f}, "No",
                               [&exit] { exit.ButtonNoClick(); });
    exit.screens = &ui;
    ui.exitPanel = &root;
}

void BuildShop(cl::Node& canvas, UIManager& ui) {
    cl::Node& root = PanelRoot(canvas, "ShopPanel", "panels/card_settings", {560.0f, 700.0f});
    ShopPanel& shop = root.AddBehaviour<ShopPanel>();
    K::Label(root, "Title", "Shop", 56.0f, {0.0f, 262.0f, 0.0f});
    shop.textCoin = &K::Label(root, "textCoin", "0", 40.0f, {0.0f, 180.0f, 0.0f}, Palette::Gold);
    const char* items[3] = {"items/item0", "items/item1", "items/item4"};
    // These are the addresses of the panel's pointer fields, so the loop can fill a different
    // field on each pass.
    cl::Node** buttons[3] = {&shop.buttonGet0, &shop.buttonGet1, &shop.buttonGet2};
    for (int i = 0; i < 3; ++i) {
        // Rows lie 120 apart: y = 80, -40 and -160.
        const float y = 80.0f - 120.0f * static_cast<float>(i);
        K::Picture(root, "item" + std::to_string(i), items[i], {84.0f, 84.0f}, {-180.0f, y, 0.0f});
        *buttons[i] = &K::Button(root, "buttonGet" + std::to_string(i), "ui/button_gold", {200.0f, 90.0f},
                                 {130.0f, y, 0.0f}, "Get", [] {});
    }
    // The two counts repeat the heights of the first two rows, 80 and -40, as fixed numbers; they
    // must follow if the row formula changes.
    shop.textItemNum0 = &K::Label(root, "textItemNum0", "0", 32.0f, {-80.0f, 80.0f, 0.0f});
    shop.textItemNum1 = &K::Label(root, "textItemNum1", "0", 32.0f, {-80.0f, -40.0f, 0.0f});
    shop.buttonBack = &K::Button(root, "buttonBack", "ui/button_mint", WideButton, {0.0f, -255.0f, 0.0f}, "Back", [] {});
    ui.shopPanel = &root;
}

ViewLoadAd& BuildLoadAd(cl::Node& canvas) {
    cl::Node& root = canvas.AddChild("ViewLoadAd");
    root.SetActive(false);
    root.sortOrder = Layers::Loading;
    cl::Node& veil = K::Dim(root, 0.8f);
    cl::Node& spinner = K::Picture(root, "Spinner", "panels/spinner", {130.0f, 130.0f}, {0.0f, 40.0f, 0.0f});
    cl::ClipPlayer& spin = spinner.AddBehaviour<cl::ClipPlayer>();
    spin.SetOnFrameTime(true);   // it spins while the game's time is held
    // The clip is started here, at build time, while the overlay is still hidden.
    spin.Play("Load-Spin");
    K::Label(root, "Text", "Loading", 40.0f, {0.0f, -80.0f, 0.0f}, Palette::SecondaryText);
    ViewLoadAd& view = root.AddBehaviour<ViewLoadAd>();
    // Dim has already given the veil a pointer target, so the lookup finds one and only the
    // handler has to be added. A veil without a target would make this a null dereference.
    veil.GetPointerTarget()->onClick = [&view](const cl::PointerEvent&) { view.ClickRect(); };
    return view;
}

// Diagnostic labels, off the canvas: the frame rate and the time since start.
void BuildDiagnostics(cl::Node& canvas) {
    cl::Node& root = K::Group(canvas, "Diagnostics", {2000.0f, 0.0f, 0.0f});
    cl::Node& fps = K::Label(root, "NewBehaviourScript", "", 28.0f, {0.0f, 40.0f, 0.0f}, Palette::SecondaryText);
    // The behaviour is handed the very label it sits on; Test_1 below gets no such pointer.
    fps.AddBehaviour<NewBehaviourScript>().text1 = &fps;
    K::Label(root, "Test_1", "00:00:00", 28.0f, {0.0f, -40.0f, 0.0f}, Palette::SecondaryText).AddBehaviour<Test_1>();
}

} // namespace

// Meant to run once per canvas: another call would add a second set of nodes and point the
// manager's and the board's links at it. The settings panel returned here is an argument of
// LevelMapScreen::Build, so this has to run before the map is built.
PanelScreens::Built PanelScreens::Build(cl::Node& canvas, UIManager& ui, Game& board) {
    Built built;
    BuildStartMenu(canvas, ui);
    BuildPause(canvas, ui, board);
    built.settings = &BuildSettings(canvas);
    BuildExit(canvas, ui);
    BuildShop(canvas, ui);
    BuildTips(canvas, ui);
    BuildCloud(canvas, ui, board);
    built.loadAd = &BuildLoadAd(canvas);
    BuildDiagnostics(canvas);
    // This behaviour goes on the screen manager's own node, not on the canvas, so it does not
    // depend on a panel being shown.
    ui.GetNode().AddBehaviour<WindowModel>();
    return built;
}
