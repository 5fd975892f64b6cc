/*
 * Builds the screens that follow a run, for a win, a loss and the whole game cleared, each hidden
 * under its own veil on the results layer. Children are added from back to front, so the order of
 * calls decides what covers what. The builders fill the panels' fields with the nodes and clip
 * players they are to drive. The win and lose panels are registered with the screen manager; the
 * last one is only returned, for the caller to pass on.
 */
#include "scene/ResultScreens.h"

#include <string>

#include "board/Game.h"
#include "kit/Palette.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "results/LosePanel.h"
#include "results/WinLastPanel.h"
#include "results/WinPanel.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"
#include "screens/UIManager.h"

namespace {

using K = NodeKit;

// Shared by the win panel's glow, star burst and both banners, so they stay centred on one
// another. A ribbon 180 high here spans 400 to 580, clear of the card's top edge at 360.
constexpr float BannerY = 490.0f;
constexpr cl::Vec2 WideButton{320.0f, 110.0f};

// A banner: its ribbon and word, animated by its own clip player.
cl::ClipPlayer& Banner(cl::Node& parent, const std::string& name, const std::string& ribbon, const std::string& word,
                       cl::Vec3 at) {
    // The clip player sits on the group, so ribbon and word move as one; the word is placed 18
    // units above the ribbon's centre.
    cl::Node& banner = K::Group(parent, name, at);
    K::Picture(banner, "Ribbon", ribbon, {600.0f, 180.0f});
    K::Label(banner, "Word", word, 58.0f, {0.0f, 18.0f, 0.0f}, Palette::DarkText, cl::TextAlign::Center, {460.0f, 90.0f});
    return banner.AddBehaviour<cl::ClipPlayer>();
}

cl::ClipPlayer& Glow(cl::Node& parent, cl::Vec3 at, float size) {
    cl::Node& glow = K::Picture(parent, "aniYellow", "panels/glow", {size, size}, at);
    return glow.AddBehaviour<cl::ClipPlayer>();
}

// Stars thrown up and falling; each restart adds one burst to those in the air.
cl::Node& StarBurst(cl::Node& parent, cl::Vec3 at) {
    // The node starts inactive, and with playOnAwake off, activating it is not meant to throw
    // stars by itself.
    cl::Node& node = K::Group(parent, "parStar", at, false);
    cl::Particles& p = node.AddBehaviour<cl::Particles>();
    p.texture = "ui/star";
    p.startSize = 30.0f;
    p.startSpeed = 420.0f;
    p.startRotation = 180.0f;
    p.startLifetime = 1.6f;
    // No steady stream: stars come from bursts alone.
    p.rateOverTime = 0.0f;
    p.burstCount = 2;
    p.looping = false;
    p.playOnAwake = false;
    // With these numbers a star thrown straight up slows from 420 to zero in about 0.65 s, some
    // 136 units up, and ends its 1.6 s life about 160 units below its start. Speed, gravity and
    // lifetime have to be tuned together.
    p.gravity = {0.0f, -650.0f};
    p.direction = 90.0f;
    p.spread = 220.0f;
    p.endSizeFactor = 0.5f;
    p.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
    // The end colour differs from the start in alpha alone, so stars fade out while they shrink to
    // half size.
    p.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    // Room for 48 bursts of two within one lifetime, since repeated restarts pile up.
    p.maxParticles = 96;
    return node;
}

// One result row: icon, name above, number below.
void Row(cl::Node& root, WinPanel& win, std::size_t index, const std::string& icon, const std::string& name, float y) {
    // Name and number share a left edge at -103 - 125 = -228. The icon is a child of the name, so
    // its offset is relative: -103 - 159 = -262 across, and y + 24 - 24 = y, which centres it on
    // the row. The index selects the slot in both of the panel's arrays and must lie within them.
    cl::Node& label = K::Label(root, "textName" + std::to_string(index), name, 28.0f, {-103.0f, y + 24.0f, 0.0f},
                               Palette::SecondaryText, cl::TextAlign::Left, {250.0f, 44.0f});
    win.textName[index] = &label;
    // The icon comes with its row's name.
    cl::Node& pic = K::Picture(label, "icon", icon, {68.0f, 68.0f}, {-159.0f, -24.0f, 0.0f});
    // The third row's icon is also kept by itself, so the panel can reach it apart from the name
    // it hangs on.
    if (index == 2) win.img4 = &pic;
    win.textNum[index] = &K::Label(root, "textNum" + std::to_string(index), "0", 46.0f, {-103.0f, y - 20.0f, 0.0f},
                                   Palette::Text, cl::TextAlign::Left, {250.0f, 60.0f});
}

// The milestone bar: track, fill (from the bottom), marker, and the ten milestones with the stars
// each pays.
void MilestoneBar(cl::Node& root, WinPanel& win) {
    // The group starts hidden and carries everything added to it below, so switching this one node
    // shows or hides the whole bar.
    cl::Node& bar = K::Group(root, "objRectZH", {ResultScreens::BarX, ResultScreens::BarY, 0.0f}, false);
    win.objRectZH = &bar;
    // The foot of the bar is the marker's rest position; fill, ticks and labels are measured from
    // it, so they stay aligned if that constant changes.
    const float bottom = WinPanel::MarkerRest;
    const float middle = bottom + WinPanel::BarHeight / 2.0f;
    K::Picture(bar, "Track", "panels/bar_back", {44.0f, WinPanel::BarHeight + 24.0f}, {0.0f, middle, 0.0f});
    cl::Node& fill = K::Picture(bar, "fillView", "panels/bar_fill", {26.0f, WinPanel::BarHeight}, {0.0f, bottom, 0.0f});
    // With the pivot at the bottom centre, the fill's y is its foot, and a change of height grows
    // it upwards. A centred pivot would make it grow both ways from the foot.
    fill.GetSprite()->pivot = {0.5f, 0.0f};
    win.fillView = &fill;
    // These two groups draw nothing and only hold a position; fillView and markerView are the
    // visible parts.
    win.imageRectYellow = &K::Group(bar, "imageRectYellow", {0.0f, WinPanel::FillRest, 0.0f});
    win.img6 = &K::Group(bar, "img6", {WinPanel::MarkerX, WinPanel::MarkerRest, 0.0f});
    win.markerView = &K::Picture(bar, "markerView", "panels/bar_marker", {54.0f, 54.0f}, {-44.0f, bottom, 0.0f});
    // The entries include both ends, so there is one gap fewer than entries: five would give four
    // steps, with the first tick at the foot and the last at the top. At least two entries are
    // needed, or this divides by zero.
    const float step = WinPanel::BarHeight / static_cast<float>(WinPanel::zhSmallZhui.size() - 1);
    for (std::size_t i = 0; i < WinPanel::zhSmallZhui.size(); ++i) {
        const float y = bottom + step * static_cast<float>(i);
        K::Picture(bar, "tick" + std::to_string(i), "panels/bar_tick", {30.0f, 6.0f}, {0.0f, y, 0.0f});
        win.textZhSmall[i] = &K::Label(bar, "textZhSmall" + std::to_string(i), "0", 24.0f, {89.0f, y, 0.0f}, Palette::Text,
                                       cl::TextAlign::Left, {110.0f, 36.0f});
        // The entry at the foot pays nothing, so it gets a tick and a label but no stars. Reward
        // labels are therefore numbered one lower than their milestone: milestone 1 uses
        // textStarNum[0].
        if (i == 0) continue;
        // The stars milestone i pays; its star icon is the label's child, so both show together.
        cl::Node& reward = K::Label(bar, "textStarNum" + std::to_string(i - 1), "0", 22.0f, {165.0f, y, 0.0f}, Palette::Gold,
                                    cl::TextAlign::Left, {34.0f, 30.0f});
        K::Picture(reward, "Star", "ui/star", {26.0f, 26.0f}, {-32.0f, 0.0f, 0.0f});
        win.textStarNum[i - 1] = &reward;
    }
}

WinPanel& BuildWin(cl::Node& canvas, UIManager& ui, Game& board) {
    cl::Node& root = K::Overlay(canvas, "WinPanel");
    root.sortOrder = Layers::Results;
    WinPanel& win = root.AddBehaviour<WinPanel>();
    win.screens = &ui;
    win.board = &board;
    // Added before the card, so the glow shines from behind it.
    win.aniYellow = &Glow(root, {0.0f, BannerY, 0.0f}, 760.0f);
    K::Picture(root, "Card", "panels/card_result", {640.0f, 800.0f}, {0.0f, -40.0f, 0.0f});
    // The stars burst from behind the banner, over the card.
    win.parStar = &StarBurst(root, {0.0f, BannerY, 0.0f});
    // Both banners are built active at the same spot, each with its own clip player.
    win.ani0 = &Banner(root, "ani0", "panels/ribbon_gold", "PERFECT!", {0.0f, BannerY, 0.0f});
    win.ani1 = &Banner(root, "ani1", "panels/ribbon_mint", "LEVEL CLEAR", {0.0f, BannerY, 0.0f});
    win.ani00 = &K::Group(root, "ani00", {}, false);
    win.ani11 = &K::Group(root, "ani11", {}, false);

    win.textLevel = &K::Label(root, "textLevel", "1", 66.0f, {0.0f, 274.0f, 0.0f}, Palette::Gold);
    // A child of the number, so the caption moves and hides with it.
    K::Label(*win.textLevel, "Caption", "LEVEL", 26.0f, {0.0f, 48.0f, 0.0f}, Palette::SecondaryText);

    Row(root, win, 0, "ui/wisdom", "Wisdom", 170.0f);
    Row(root, win, 1, "ui/page_end", "To next reward", 50.0f);
    Row(root, win, 2, "ui/energy", "Energy", -70.0f);
    // Star and amount share the energy row's number line, -70 - 20 = -90, to the right of where
    // that number starts. They hang on the root, not on the row, so they can be shown separately.
    win.img5 = &K::Picture(root, "img5", "ui/star", {44.0f, 44.0f}, {-128.0f, -90.0f, 0.0f});
    win.textStarRewardNum = &K::Label(root, "textStarRewardNum", "X0", 46.0f, {-1.0f, -90.0f, 0.0f}, Palette::Gold,
                                      cl::TextAlign::Left, {160.0f, 60.0f});

    // This must come before the next lines, which hang the total on the objRectZH it sets.
    MilestoneBar(root, win);
    // The wisdom total comes with the bar; its share of the whole follows with the tally.
    cl::Node& bar = *win.objRectZH;
    // Positions under the bar count from the bar. Subtracting its own place turns them back into
    // panel coordinates, so the caption lands at (-150, -180) and the total at (-150, -236)
    // wherever the bar stands.
    const cl::Vec3 at{-150.0f - ResultScreens::BarX, -ResultScreens::BarY, 0.0f};
    K::Label(bar, "TotalCaption", "Total wisdom", 28.0f, at + cl::Vec3{0.0f, -180.0f, 0.0f}, Palette::SecondaryText);
    cl::Node& total = K::Label(bar, "textZhihui", "0", 64.0f, at + cl::Vec3{0.0f, -236.0f, 0.0f}, Palette::Gold);
    win.textZhihui = &total;
    // The player sits on the number itself, so its clips leave the caption alone.
    win.textZhihuiClips = &total.AddBehaviour<cl::ClipPlayer>();
    // Hung on the root instead of the bar, so showing the bar does not bring these two lines with
    // it.
    win.textHan = &K::Label(root, "textHan", "0.00%", 36.0f, {-150.0f, -306.0f, 0.0f});
    win.textHan1 = &K::Label(root, "textHan1", "of all the forest's wisdom", 22.0f, {-150.0f, -346.0f, 0.0f},
                             Palette::SecondaryText, cl::TextAlign::Center, {300.0f, 36.0f});

    win.btnOK = &K::Button(root, "btnOK", "ui/button_gold", WideButton, {0.0f, -530.0f, 0.0f}, "Continue",
                           [&win] { win.ClickOK(); });
    ui.winPanel = &root;
    ui.win = &win;
    return win;
}

LosePanel& BuildLose(cl::Node& canvas, UIManager& ui) {
    cl::Node& root = K::Overlay(canvas, "LosePanel");
    root.sortOrder = Layers::Results;
    LosePanel& lose = root.AddBehaviour<LosePanel>();
    lose.screens = &ui;
    K::Picture(root, "Card", "panels/card_lose", {600.0f, 520.0f}, {0.0f, -20.0f, 0.0f});
    // The ribbon spans 210 to 390 and so overlaps the card's top edge, at 240, by 30 units.
    lose.ani = &Banner(root, "ani", "panels/ribbon_coral", "OUT OF LIGHT", {0.0f, 300.0f, 0.0f});
    K::Label(root, "LevelCaption", "LEVEL", 26.0f, {0.0f, 168.0f, 0.0f}, Palette::SecondaryText);
    lose.textLevel = &K::Label(root, "textLevel", "1", 66.0f, {0.0f, 118.0f, 0.0f}, Palette::Gold);
    K::Label(root, "Hint", "The chain never reached the core", 28.0f, {0.0f, 36.0f, 0.0f}, Palette::SecondaryText,
             cl::TextAlign::Center, {540.0f, 44.0f});
    lose.btnRestart = &K::Button(root, "btnRestart", "ui/button_gold", {250.0f, 100.0f}, {-136.0f, -110.0f, 0.0f},
                                 "Retry", [&lose] { lose.RestartClick(); });
    lose.btnGoon = &K::Button(root, "btnGoon", "ui/button_mint", {250.0f, 100.0f}, {136.0f, -110.0f, 0.0f}, "Map",
                              [&lose] { lose.GoonClick(); });
    ui.losePanel = &root;
    ui.lose = &lose;
    return lose;
}

WinLastPanel& BuildWinLast(cl::Node& canvas) {
    cl::Node& root = K::Overlay(canvas, "WinLastPanel", 0.7f);
    root.sortOrder = Layers::Results;
    WinLastPanel& last = root.AddBehaviour<WinLastPanel>();
    last.aniBack = &Glow(root, {0.0f, 180.0f, 0.0f}, 900.0f);
    K::Picture(root, "Card", "panels/card_lose", {600.0f, 520.0f}, {0.0f, -160.0f, 0.0f});
    cl::Node& head = K::Picture(root, "aniHead", "home/king_full", {300.0f, 300.0f}, {0.0f, 220.0f, 0.0f});
    // Head and stars start their clips at build time, and the panel keeps only their nodes; for
    // the glow it keeps the player.
    head.AddBehaviour<cl::ClipPlayer>().Play("WinLast-Head");
    last.aniHead = &head;
    cl::Node& stars = K::Group(root, "objStar", {0.0f, 220.0f, 0.0f});
    for (int i = 0; i < 5; ++i) {
        const float x = -220.0f + 110.0f * static_cast<float>(i);
        // The five stars form an arch: x runs from -220 to 220 in steps of 110, and y is 90, 160,
        // 200, 160, 90. The test i % 4 == 0 picks the two outer ones, 0 and 4. Heights count from
        // the group, which itself stands at 220.
        const float y = (i == 2 ? 200.0f : i % 4 == 0 ? 90.0f : 160.0f);
        cl::Node& star = K::Picture(stars, "star" + std::to_string(i), "ui/star", {64.0f, 64.0f}, {x, y, 0.0f});
        // Even and odd stars play different clips, so neighbours do not move alike.
        star.AddBehaviour<cl::ClipPlayer>().Play(i % 2 == 0 ? "WinLast-Star0" : "WinLast-Star1");
    }
    last.objStar = &stars;
    K::Label(root, "Title", "Every light is lit!", 48.0f, {0.0f, -40.0f, 0.0f}, Palette::Gold, cl::TextAlign::Center,
             {560.0f, 70.0f});
    K::Label(root, "Text", "All 150 levels are clear.", 30.0f, {0.0f, -110.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
             {560.0f, 50.0f});
    K::Label(root, "Text2", "The king thanks you.", 30.0f, {0.0f, -160.0f, 0.0f}, Palette::SecondaryText,
             cl::TextAlign::Center, {560.0f, 50.0f});
    last.btnGrad = &K::Button(root, "btnGrad", "ui/button_gold", WideButton, {0.0f, -300.0f, 0.0f}, "Wonderful",
                              [&last] { last.ClickGrad(); });
    return last;
}

} // namespace

// The final panel is returned because LevelMapScreen::Build takes it as an argument, so this has
// to run before the map is built. The other two are reached through the screen manager.
WinLastPanel& ResultScreens::Build(cl::Node& canvas, UIManager& ui, Game& board) {
    BuildWin(canvas, ui, board);
    BuildLose(canvas, ui);
    return BuildWinLast(canvas);
}
