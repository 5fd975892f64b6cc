/*
 * Builds the home view's node tree and stores its nodes, labels and clip players in ViewHome,
 * which runs the view afterwards. Build adds the ViewHome behaviour to the root first, because the
 * helpers after it write into that object and their click handlers capture it by reference. The
 * handlers stay valid because the buttons are nodes under the same root. Taps go from a button to
 * a method of ViewHome, HomeItem or HomeItemDown, and presses and drags on the pan go to HomePan.
 * Some nodes are also registered in UIManager, so the other screens can reach them.
 */
#include "scene/HomeScreen.h"

#include <string>

#include "board/SparkLooks.h"
#include "home/HomeItem.h"
#include "home/HomeItemDown.h"
#include "home/HomePan.h"
#include "home/ViewHome.h"
#include "kit/Palette.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"
#include "screens/UIManager.h"

namespace {

using K = NodeKit;

constexpr float ItemY = -425.0f;
constexpr float ItemPitch = 85.0f;
// Besides sizing the king's pictures, this is handed to HomePan as kingBody, so resizing the king
// changes both.
constexpr cl::Vec2 KingSize{300.0f, 330.0f};
// The two king-level boxes open side by side under the level bar, a gap between them.
constexpr cl::Vec2 LevelBoxSize{330.0f, 130.0f};
// 330 / 2 + 10 = 175: the left box spans -340 to -10 and the right one 10 to 340, which leaves a
// gap of 20.
constexpr float LevelBoxX = LevelBoxSize.x / 2.0f + 10.0f;

// The king: one picture per look, the Z's of his sleep, one clip player for his states.
cl::Node& BuildKing(cl::Node& root, ViewHome& home) {
    cl::Node& king = K::Group(root, "King", HomeScreen::KingAt);
    // The looks lie on top of each other and all start switched off, so no king is seen until one
    // of them is switched on.
    const char* looks[][2] = {{"Awake", "home/king_idle"}, {"Sleep", "home/king_sleep"}, {"Eat", "home/king_eat"},
                              {"Full", "home/king_full"},  {"Shy", "home/king_shy"},     {"Sleepy", "home/king_sleepy"}};
    for (const auto& [name, picture] : looks) K::Picture(king, name, picture, KingSize).SetActive(false);
    K::Picture(king, "Zzz", "home/zzz", {80.0f, 80.0f}, {140.0f, 40.0f, 0.0f}).SetActive(false);
    home.king = &king;
    home.aniKing = &king.AddBehaviour<cl::ClipPlayer>();
    return king;
}

// Sets up a single burst: no steady rate, no loop and no start of its own, so showing the node is
// not enough and the burst has to be played.
cl::Particles& Sparkles(cl::Node& node, const std::string& texture, int count, float size, float speed,
                        float lifetime, cl::Color from, cl::Color to) {
    cl::Particles& p = node.AddBehaviour<cl::Particles>();
    p.texture = texture;
    p.playOnAwake = false;
    p.looping = false;
    p.rateOverTime = 0.0f;
    p.burstCount = count;
    p.duration = 0.3f;
    p.startLifetime = lifetime;
    p.startSize = size;
    p.startSpeed = speed;
    p.startRotation = 180.0f;
    p.endSizeFactor = 0.3f;
    p.startColor = from;
    p.endColor = to;
    // Room for two bursts: with a count of 28 the limit is 56, so a second one started while the
    // first is still in the air keeps all its particles.
    p.maxParticles = count * 2;
    return p;
}

// A counter at the top: its icon and number.
cl::Node& Counter(cl::Node& root, const std::string& name, const std::string& icon, cl::Vec3 at) {
    cl::Node& group = K::Group(root, name, at);
    K::Picture(group, "Icon", icon, {58.0f, 58.0f}, {-50.0f, 0.0f, 0.0f});
    // Returns the number's label, not the group, since the number is the part that changes later.
    return K::Label(group, "text", "0", 40.0f, {40.0f, 4.0f, 0.0f}, Palette::Text, cl::TextAlign::Left, {120.0f, 56.0f});
}

// A small round button with an icon.
cl::Node& RoundButton(cl::Node& parent, const std::string& name, const std::string& icon, cl::Vec3 at, float size,
                      std::function<void()> onClick) {
    // The handler moves into the button, so whatever it captures has to live as long as the button
    // does.
    cl::Node& button = K::Button(parent, name, "ui/button_round", {size, size}, at, "", std::move(onClick));
    K::Picture(button, "Icon", icon, {size * 0.62f, size * 0.62f});
    return button;
}

// A king-level box: its card, its text (wrapped to the card), its pop-in clip.
cl::Node& LevelBox(cl::Node& root, const std::string& name, const std::string& text, cl::Vec3 at) {
    cl::Node& box = K::Group(root, name, at, false);
    box.sortOrder = Layers::HomeInfo;
    K::Picture(box, "Card", "home/info_box", LevelBoxSize);
    // The text area of 306 by 104 leaves 12 units of card on the left and right. Raised by 6, it
    // has 7 units above it and 19 below.
    K::Label(box, "Text", text, 24.0f, {0.0f, 6.0f, 0.0f}, Palette::Text, cl::TextAlign::Center, {306.0f, 104.0f})
        .GetText()->wrap = true;
    box.AddBehaviour<cl::ClipPlayer>();
    return box;
}

// Makes one dropped item: the root carries the behaviour and its clip player, while the child
// holds the pictures and takes the tap. The child's name matters, because the key navigation looks
// it up as "Body" to focus the item.
HomeItemDown& MakeItemDown(cl::Node& parent) {
    cl::Node& root = parent.AddChild("ItemDown");
    cl::Node& body = root.AddChild("Body");
    cl::Node& shadow = K::Picture(body, "Shadow", "units/shadow", {86.0f, 34.0f}, {0.0f, -36.0f, 0.0f});
    cl::Node& pic = K::Picture(body, "Pic", "items/item0", {86.0f, 86.0f});
    HomeItemDown& item = root.AddBehaviour<HomeItemDown>();
    // The tap area is 100 wide against a picture of 86, so a tap up to 7 units beside the picture
    // still counts.
    body.AddPointerTarget({100.0f, 100.0f}).onClick = [&item](const cl::PointerEvent&) { item.ClickItem(); };
    item.body = &body;
    item.pic = &pic;
    item.shadow = &shadow;
    item.ani = &root.AddBehaviour<cl::ClipPlayer>();
    // Every item's picture path is stored, indexed by item number, so one built node can show any
    // of them; Pic starts with item 0.
    for (int i = 0; i < ViewHome::ItemCount; ++i) item.sprites[static_cast<std::size_t>(i)] = "items/item" + std::to_string(i);
    return item;
}

void BuildTop(cl::Node& root, ViewHome& home, UIManager& ui) {
    // Energy, with the advert that refills it.
    cl::Node& energy = K::Group(root, "Energy", {-250.0f, 585.0f, 0.0f});
    K::Picture(energy, "Icon", "ui/energy", {58.0f, 58.0f}, {-50.0f, 0.0f, 0.0f});
    home.textATP = &K::Label(energy, "textATP", "0", 40.0f, {40.0f, 10.0f, 0.0f}, Palette::Text, cl::TextAlign::Left,
                             {120.0f, 50.0f});
    home.textATPTime = &K::Label(energy, "textATPTime", "00:60", 22.0f, {40.0f, -24.0f, 0.0f}, Palette::SecondaryText,
                                 cl::TextAlign::Left, {120.0f, 30.0f});
    // The screen manager's slot 1 gets the same two labels, not copies, so both owners refer to
    // one text.
    ui.textATP[1] = home.textATP;
    ui.textATPTime[1] = home.textATPTime;
    home.btnAD = &RoundButton(root, "btnAD", "ui/advert", {-290.0f, 495.0f, 0.0f}, 78.0f, [&home] { home.ClickAD(); });
    // A fixed caption: the amount is not read from ViewHome, so a changed reward has to be changed
    // here as well. The star advert's caption below works the same way.
    K::Label(*home.btnAD, "Plus", "+20", 22.0f, {0.0f, -52.0f, 0.0f}, Palette::Mint, cl::TextAlign::Center, {100.0f, 30.0f});

    // Stars, with their advert; the wisdom total under them.
    home.textStar = &Counter(root, "Star", "ui/star", {230.0f, 585.0f, 0.0f});
    home.btnStarAD = &RoundButton(root, "btnStarAD", "ui/advert", {290.0f, 495.0f, 0.0f}, 78.0f,
                                  [&home] { home.ClickStarAD(); });
    K::Label(*home.btnStarAD, "Plus", "+3", 22.0f, {0.0f, -52.0f, 0.0f}, Palette::Gold, cl::TextAlign::Center, {100.0f, 30.0f});
    home.textZhihui = &Counter(root, "Zhihui", "ui/wisdom", {200.0f, -585.0f, 0.0f});
    // Replaces the whole text made by Counter with a smaller one, 34 instead of 40, so the box has
    // to be set again. The label keeps its position, which belongs to the node.
    home.textZhihui->SetText(cl::Text("0", 34.0f, cl::TextAlign::Left)).box = {130.0f, 50.0f};
}

void BuildLevelRow(cl::Node& root, ViewHome& home) {
    constexpr float y = 240.0f;
    constexpr float scale = 0.6f;
    // The bar: 600 units long at scale 0.6, its fill reaching from its start to the bar's position.
    cl::Node& group = K::Group(root, "LevelBar", {ViewHome::BarLength * scale / 2.0f, y, 0.0f});
    // At scale 0.6 the 600 units become 360, so the group stands at x = 180, the bar's right end.
    // The back, at -300 inside the group, lands on 180 - 180 = 0, the middle of the screen.
    group.SetLocalScale(scale);
    K::Picture(group, "Back", "home/level_back", {640.0f, 64.0f}, {-300.0f, 0.0f, 0.0f});
    cl::Node& fill = group.AddChild("bar");
    cl::Sprite s{"home/level_fill", {0.0f, 40.0f}};
    // With the pivot on the right edge the fill lies to the left of its node. A half-full bar has
    // the node at -300 and a width of 300, covering -600 to -300. The width starts at 0, so the
    // bar is empty until both are set.
    s.pivot = {1.0f, 0.5f};
    fill.SetSprite(s);
    home.bar = &fill;
    // A child of the root and not of the bar's group, so the 0.6 scale does not shrink the words.
    home.textLevelName = &K::Label(root, "textLevelName", "Level 1", 28.0f, {0.0f, y + 2.0f, 0.0f}, Palette::Text,
                                   cl::TextAlign::Center, {300.0f, 40.0f});

    // The badges stand clear of the bar: its back ends 192 units from the middle (640 * 0.6 / 2),
    // and each badge begins at 252 - 42 = 210.
    home.btnLevel = &K::Button(root, "btnLevel", "home/level_badge", {84.0f, 84.0f}, {-252.0f, y, 0.0f}, "",
                               [&home] { home.ClickLevel(); });
    home.textLevel = &K::Label(*home.btnLevel, "textLevel", "1", 38.0f, {0.0f, 2.0f, 0.0f}, Palette::DarkText);
    home.btnLevelNext = &K::Button(root, "btnLevelNext", "home/level_badge_next", {84.0f, 84.0f}, {252.0f, y, 0.0f}, "",
                                   [&home] { home.ClickLevelNext(); });
    home.textLevelNext = &K::Label(*home.btnLevelNext, "textLevelNext", "2", 30.0f, {0.0f, 2.0f, 0.0f}, Palette::DarkText);

    // One text for each king level. Raising MaxKingLevel still compiles but leaves null entries,
    // which cannot become strings, so a new level needs its text here.
    const char* now[ViewHome::MaxKingLevel] = {
        "King level 1\nDrops power, guid, fans and lightning rods",
        "King level 2\nStep potions join the drops",
        "King level 3\nMagic wands join the drops",
        "King level 4\nHammers join the drops"};
    // One entry fewer, since the top level has no next. Entry i tells of the step from level i + 1
    // to i + 2. The star counts are plain text, so they have to be kept equal to the real
    // thresholds by hand.
    const char* next[ViewHome::MaxKingLevel - 1] = {
        "Next level: 15 stars\nStep potions will drop",
        "Next level: 45 stars\nMagic wands will drop",
        "Top level: 95 stars\nHammers drop"};
    for (int i = 0; i < ViewHome::MaxKingLevel; ++i)
        home.objTips[static_cast<std::size_t>(i)] =
            &LevelBox(root, "objTips" + std::to_string(i), now[i], {-LevelBoxX, y - 120.0f, 0.0f});
    for (int i = 0; i < ViewHome::MaxKingLevel - 1; ++i)
        home.objTipsNext[static_cast<std::size_t>(i)] =
            &LevelBox(root, "objTipsNext" + std::to_string(i), next[i], {LevelBoxX, y - 120.0f, 0.0f});
}

void BuildPan(cl::Node& root, ViewHome& home, UIManager& ui) {
    cl::Node& pan = K::Picture(root, "Pan", "home/pan", {280.0f, 130.0f}, HomeScreen::PanAt);
    // The heap pictures share one place and are all left switched on here; choosing which one
    // shows is up to the code that uses imgStarArr.
    for (int i = 0; i < ViewHome::HeapCount; ++i)
        home.imgStarArr[static_cast<std::size_t>(i)] =
            &K::Picture(pan, "Heap" + std::to_string(i), "home/heap" + std::to_string(i), {240.0f, 150.0f},
                        {0.0f, 24.0f, 0.0f});
    cl::Node& star = K::Picture(pan, "objStar", "home/star_food", {96.0f, 96.0f});
    star.sortOrder = Layers::HomeStar;
    star.SetActive(false);
    HomePan& homePan = pan.AddBehaviour<HomePan>();
    homePan.home = &home;
    homePan.screens = &ui;
    homePan.objStar = &star;
    homePan.kingBody = KingSize;
    cl::PointerTarget& target = pan.AddPointerTarget({300.0f, 220.0f});
    // The pivot sits at 0.4 of the height, so the 220 units reach 88 below the pan's centre and
    // 132 above it. That takes in the heap, whose top is at 24 + 75 = 99.
    target.pivot = {0.5f, 0.4f};
    // The press is passed on separately from the drag, so HomePan hears of it even when no drag
    // follows.
    target.onPointerDown = [&homePan](const cl::PointerEvent&) { homePan.ButtonDow(); };
    target.onBeginDrag = [&homePan](const cl::PointerEvent& e) { homePan.OnBeginDrag(e); };
    target.onDrag = [&homePan](const cl::PointerEvent& e) { homePan.OnDrag(e); };
    target.onEndDrag = [&homePan](const cl::PointerEvent& e) { homePan.OnEndDrag(e); };
    home.pan = &homePan;

    home.btnTen = &K::Button(root, "btnTen", "home/ten_button", {140.0f, 140.0f}, {252.0f, -200.0f, 0.0f}, "",
                             [&home] { home.ClickTen(); });
    K::Label(*home.btnTen, "Caption", "x10", 30.0f, {0.0f, -48.0f, 0.0f}, Palette::DarkText, cl::TextAlign::Center,
             {120.0f, 40.0f});
}

void BuildItems(cl::Node& root, ViewHome& home) {
    cl::Node& row = K::Group(root, "Items");
    K::Picture(row, "Shelf", "home/shelf", {680.0f, 150.0f}, {0.0f, ItemY - 6.0f, 0.0f});
    for (int i = 0; i < ViewHome::ItemCount; ++i) {
        // Item 3 stands at x = 0 and item 0 at -3 * 85 = -255. The pitch leaves 3 units between
        // buttons 82 wide. The row is centred only with seven items, so a changed ItemCount needs
        // another offset here.
        const cl::Vec3 at{(static_cast<float>(i) - 3.0f) * ItemPitch, ItemY, 0.0f};
        // The click handler is empty for now, because the HomeItem it should call is only added to
        // the button below; it is replaced once that exists.
        cl::Node& button = K::Button(row, "item" + std::to_string(i), "home/item_button", {82.0f, 82.0f}, at, "", [] {});
        K::Picture(button, "Pic", "items/item" + std::to_string(i), {66.0f, 66.0f});
        cl::Node& badge = K::Picture(button, "Badge", "home/count_badge", {46.0f, 34.0f}, {26.0f, -30.0f, 0.0f});
        HomeItem& item = button.AddBehaviour<HomeItem>();
        // The loop index is the item's ID, its place in home.items and the number in its picture's
        // name, so these must stay in step.
        item.ID = i;
        item.home = &home;
        item.textNum = &K::Label(badge, "textNum", "0", 22.0f, {0.0f, 1.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
                                 {46.0f, 30.0f});
        button.GetPointerTarget()->onClick = [&item](const cl::PointerEvent&) { item.ClickItem(); };
        home.items[static_cast<std::size_t>(i)] = &item;
    }

    // The description box, placed over the item pressed.
    cl::Node& info = K::Group(root, "objItemInfo", {}, false);
    info.sortOrder = Layers::HomeInfo;
    K::Picture(info, "Card", "home/info_box", {210.0f, 120.0f});
    home.objItemInfo = &info;
    home.aniItemInfo = &info.AddBehaviour<cl::ClipPlayer>();
    cl::Node& text = K::Label(info, "textItemInfo", "", 24.0f, {0.0f, 7.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
                              {190.0f, 104.0f});
    text.GetText()->wrap = true;
    home.textItemInfo = &text;
    // The words have a clip player apart from the box's, so the text can be animated without
    // replaying the box.
    home.aniItemInfoText = &text.AddBehaviour<cl::ClipPlayer>();
}

void BuildGuides(cl::Node& root, ViewHome& home) {
    cl::Node& guid = K::Group(root, "objGuid", {}, false);
    guid.sortOrder = Layers::HomeInfo;
    cl::Node& hand = K::Picture(guid, "objHand", "ui/hint_hand", {96.0f, 96.0f});
    hand.SetActive(false);
    home.objGuid = &guid;
    home.objHand = &hand;
    home.aniHand = &hand.AddBehaviour<cl::ClipPlayer>();
    // The words hang on the root, not on objGuid, so switching the hand's group on or off leaves
    // them alone.
    cl::Node& text = K::Label(root, "textGuid", "", 36.0f, {0.0f, -300.0f, 0.0f}, Palette::Gold, cl::TextAlign::Center,
                              {520.0f, 64.0f});
    text.sortOrder = Layers::HomeGuideText;
    // The plate is the label's child, so it moves and hides with the words; only its layer puts it
    // behind them.
    K::Plate(text, "Plate", {420.0f, 64.0f}, 30.0f, cl::Color::Hex(0x1c2347, 0.9f), cl::Color::Hex(0xffd98a, 0.9f))
        .sortOrder = Layers::HomeInfo;   // under the words
    text.SetActive(false);
    home.textGuid = &text;
    home.aniGuidText = &text.AddBehaviour<cl::ClipPlayer>();
}

} // namespace

ViewHome& HomeScreen::Build(cl::Node& canvas, UIManager& ui) {
    cl::Node& root = K::Group(canvas, "ViewHome", {}, false);
    root.sortOrder = Layers::Home;
    // The home's own glade; nothing under it takes a tap.
    K::Picture(root, "Back", "home/back", {cl::CanvasWidth, cl::CanvasHeight})
        .AddPointerTarget({cl::CanvasWidth, cl::CanvasHeight});
    ViewHome& home = root.AddBehaviour<ViewHome>();
    home.screens = &ui;
    // The key navigation takes this root from the screen manager and reads the pan, king and items
    // from ViewHome, so the home has to be built before it.
    ui.viewHome = &root;

    BuildTop(root, home, ui);
    BuildLevelRow(root, home);
    // The slots are pictures only, and no pointer to them is kept; the items lying on them are
    // separate nodes.
    for (std::size_t k = 0; k < SlotAt.size(); ++k)
        K::Picture(root, "Slot" + std::to_string(k), "home/drop_slot", {112.0f, 112.0f}, SlotAt[k]);

    cl::Node& king = BuildKing(root, home);
    // This and the two effects below are placed from the king's own position, so they follow a
    // change of KingAt. With the king at y = 455, objEat is at 415 and parEat at 395.
    cl::Node& eat = K::Picture(root, "objEat", "home/caihong", {340.0f, 340.0f}, king.LocalPosition() + cl::Vec3{0, -40, 0});
    eat.SetActive(false);
    home.objEat = &eat;
    home.aniEat = &eat.AddBehaviour<cl::ClipPlayer>();
    cl::Node& parEat = K::Group(root, "parEat", king.LocalPosition() + cl::Vec3{0, -60, 0}, false);
    // The end colour has alpha 0, so the sparks fade out over their 0.9 seconds instead of
    // vanishing at once.
    Sparkles(parEat, "board/spark", 28, 30.0f, 300.0f, 0.9f, cl::Color::Hex(0xff7ac8), Palette::Alpha(Palette::Mint, 0.0f));
    home.parEat = &parEat;
    cl::Node& levelUp = K::Group(root, "parLevelUp", king.LocalPosition(), false);
    cl::Particles& stars = Sparkles(levelUp, "ui/star", 36, 40.0f, 380.0f, 1.5f, cl::Color::Hex(0xffd84d),
                                    Palette::Alpha(Palette::Text, 0.0f));
    // A star thrown straight up at 380 slows by 300 a second, so it turns after about 1.27 of its
    // 1.5 seconds and is just starting to fall as it fades.
    stars.gravity = {0.0f, -300.0f};
    // Overrides the 0.3 from Sparkles: the stars shrink from 40 to 24, not to 12.
    stars.endSizeFactor = 0.6f;
    home.parLevelUp = &levelUp;

    BuildPan(root, home, ui);
    // The key navigation walks this group's children to find the dropped items, so other nodes
    // should not be put here.
    home.itemDownArea = &K::Group(root, "ItemDownArea");
    // A function instead of a hidden sample node: each call builds a new item under the given
    // parent. It captures nothing, so it can be kept after Build returns.
    home.itemDownTemplate = [](cl::Node& parent) -> HomeItemDown& { return MakeItemDown(parent); };
    BuildItems(root, home);

    cl::Node& ten = K::Picture(root, "imgTen", "home/ten_feed", {150.0f, 150.0f});
    ten.sortOrder = Layers::HomeStar;
    ten.SetActive(false);
    home.imgTen = &ten;

    home.btnBack = &K::Button(root, "btnBack", "ui/button_round", {64.0f, 64.0f}, {-300.0f, -585.0f, 0.0f}, "",
                              [&home] { home.ClickBack(); });
    // The scale applies to the icon and the tap area too: the button becomes 96 across and the
    // icon 60.
    home.btnBack->SetLocalScale(1.5f);
    K::Picture(*home.btnBack, "Icon", "ui/back", {40.0f, 40.0f});
    BuildGuides(root, home);
    return home;
}
