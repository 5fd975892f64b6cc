/*
 * Builds the daily challenge's part of the scene: the behaviour on a node of its own, its button
 * in the map's bottom row and its panel over the canvas. The clicks of both go to DailyChallenge,
 * which also receives pointers to the button's parts, while DailyPanel holds the pointers to the
 * panel's labels and groups. The map must already have its btnPin, whose place the new button is
 * measured from. The panel has to be built before it can be entered in the map's list of other
 * panels.
 */
#include "scene/DailyScreen.h"

#include "daily/DailyChallenge.h"
#include "daily/DailyPanel.h"
#include "kit/Palette.h"
#include "levelmap/SelectLevel.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "scene/Layers.h"
#include "scene/NodeKit.h"

namespace {

using K = NodeKit;

// The gap between the buttons of the map's bottom row: the daily board's follows the gallery's.
constexpr float RowGap = 114.0f;
// Half the card is 280 by 360. The close button, 80 wide at (224, 304), ends at 264 and 344 and so
// stays inside the corner; the title's box ends at 185, where the button begins.
constexpr cl::Vec2 CardSize{560.0f, 720.0f};

void BuildButton(SelectLevel& map, DailyChallenge& daily)
{
    // Read once, so moving btnPin later does not move this button. The place is relative to
    // btnPin's parent and is reused under the map node, which lines the two up only while btnPin
    // hangs there too.
    const cl::Vec3 at = map.btnPin->LocalPosition() + cl::Vec3{RowGap, 0.0f, 0.0f};
    cl::Node& button = K::Button(map.GetNode(), "btnDaily", "ui/button_round", {86.0f, 86.0f}, at, "",
                                 [&daily] { daily.ClickButton(); });
    K::Picture(button, "Icon", "ui/daily", {56.0f, 56.0f}, {0.0f, 2.0f, 0.0f});
    // The streak on a badge at the top corner (up to 999 days at full size), the day's play done
    // as a check mark at the foot.
    cl::Node& streak = K::Picture(button, "Badge", "map/count_badge", {46.0f, 46.0f}, {32.0f, 32.0f, 0.0f});
    daily.textButtonStreak = &K::Label(streak, "Number", "0", 22.0f, {0.0f, 1.0f, 0.0f}, Palette::DarkText,
                                       cl::TextAlign::Center, {46.0f, 36.0f});
    // The badge is kept besides its number, so that hiding it takes the number along.
    daily.buttonStreak = &streak;
    daily.buttonDone = &K::Picture(button, "Check", "ui/daily_done", {34.0f, 34.0f}, {30.0f, -30.0f, 0.0f});
    daily.buttonDone->SetActive(false);
    // The whole button starts hidden, and showing it is left to the holder of daily.button.
    button.SetActive(false);
    daily.button = &button;
}

void BuildPanel(cl::Node& canvas, DailyChallenge& daily)
{
    cl::Node& root = K::Overlay(canvas, "panelDaily");
    root.sortOrder = Layers::DailyPanel;
    DailyPanel& panel = root.AddBehaviour<DailyPanel>();
    cl::Node& body = K::Group(root, "objRect", {0.0f, 10.0f, 0.0f});
    panel.body = &body;
    K::Picture(body, "Card", "panels/card_settings", CardSize);
    K::Label(body, "Title", "Daily board", 52.0f, {0.0f, 296.0f, 0.0f}, Palette::Gold, cl::TextAlign::Center, {370.0f, 70.0f});
    panel.textDay = &K::Label(body, "textDay", "", 26.0f, {0.0f, 246.0f, 0.0f}, Palette::SecondaryText, cl::TextAlign::Center,
                              {480.0f, 40.0f});
    cl::Node& streak = K::Plate(body, "StreakPlate", {300.0f, 62.0f}, 31.0f, cl::Color::Hex(0x141a3a, 0.85f),
                                cl::Color::Hex(0xffd98a, 0.8f), {0.0f, 186.0f, 0.0f});
    K::Picture(streak, "Star", "ui/star", {44.0f, 44.0f}, {-112.0f, 1.0f, 0.0f});
    panel.textStreak = &K::Label(streak, "textStreak", "", 30.0f, {18.0f, 1.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
                                 {230.0f, 50.0f});

    // While the board is made.
    cl::Node& making = K::Group(body, "making", {}, false);
    // Takes the same place as the page picture of the ready group, (0, 50), so the two groups are
    // meant to take turns.
    K::Picture(making, "Spinner", "panels/spinner", {110.0f, 110.0f}, {0.0f, 50.0f, 0.0f})
        .AddBehaviour<cl::ClipPlayer>()
        .Play("Load-Spin");
    panel.making = &making;
    // Before the day's play.
    cl::Node& ready = K::Group(body, "ready", {}, false);
    K::Picture(ready, "Page", "ui/daily", {150.0f, 150.0f}, {0.0f, 50.0f, 0.0f});
    panel.ready = &ready;
    // After it: the result, the stars the run paid, the line to share.
    cl::Node& played = K::Group(body, "played", {}, false);
    panel.textResult = &K::Label(played, "textResult", "", 32.0f, {0.0f, 118.0f, 0.0f}, Palette::Text, cl::TextAlign::Center,
                                 {500.0f, 50.0f});
    // A group of its own inside "played", so the stars can be hidden while the result stays. The
    // star ends at x = -3 and the left-aligned number starts at -1, growing to the right.
    cl::Node& stars = K::Group(played, "starBadge", {0.0f, 68.0f, 0.0f}, false);
    K::Picture(stars, "Star", "ui/star", {42.0f, 42.0f}, {-24.0f, 0.0f, 0.0f});
    panel.textStars = &K::Label(stars, "textStars", "", 32.0f, {44.0f, 1.0f, 0.0f}, Palette::Gold, cl::TextAlign::Left,
                                {90.0f, 44.0f});
    panel.starBadge = &stars;
    cl::Node& share = K::Plate(played, "SharePlate", {480.0f, 104.0f}, 16.0f, cl::Color::Hex(0x0b0f24, 0.8f),
                               cl::Color::Hex(0x5ee3c1, 0.6f), {0.0f, -12.0f, 0.0f});
    panel.textShare = &K::Label(share, "textShare", "", 23.0f, {}, Palette::Text, cl::TextAlign::Center, {450.0f, 90.0f});
    // The line to share may be longer than its box, so it breaks within 450 units, inside the
    // 480-unit plate.
    panel.textShare->GetText()->wrap = true;
    panel.textCopied = &K::Label(played, "textCopied", "Copied to the clipboard", 24.0f, {0.0f, -86.0f, 0.0f}, Palette::Mint,
                                 cl::TextAlign::Center, {460.0f, 36.0f});
    panel.textCopied->SetActive(false);
    panel.btnCopy = &K::Button(played, "btnCopy", "ui/button_mint", {210.0f, 86.0f},
                               {-DailyPanel::PlayBesideX, DailyPanel::ButtonsY, 0.0f}, "Copy",
                               [&daily] { daily.ClickCopy(); }, 38.0f);
    panel.played = &played;

    panel.textNote = &K::Label(body, "textNote", "", 24.0f, {0.0f, -142.0f, 0.0f}, Palette::SecondaryText,
                               cl::TextAlign::Center, {480.0f, 70.0f});
    // Hangs on the body, not in one of the three groups, so it does not vanish with them. It is
    // built in the centre, on the same row as Copy.
    panel.btnPlay = &K::Button(body, "btnPlay", "ui/button_gold", {236.0f, 92.0f}, {0.0f, DailyPanel::ButtonsY, 0.0f},
                               "Play", [&daily] { daily.ClickPlay(); }, 40.0f);
    // Found by name, so it depends on K::Button calling its label "Caption".
    panel.btnPlayCaption = panel.btnPlay->Find("Caption");

    cl::Node& close = K::Button(body, "btnClose", "ui/button_round", {80.0f, 80.0f}, {224.0f, 304.0f, 0.0f}, "",
                                [&daily] { daily.ClickClose(); });
    K::Picture(close, "Cross", "ui/close", {40.0f, 40.0f});
    daily.panel = &panel;
}

} // namespace

DailyChallenge& DailyScreen::Build(cl::Node& canvas, UIManager& ui, Game& game, SelectLevel& map)
{
    // On its own node, outside the map and the panel, so hiding either does not switch the
    // behaviour off. The click handlers hold references to it, so it must live as long as they do.
    cl::Node& node = canvas.AddChild("DailyChallenge");
    DailyChallenge& daily = node.AddBehaviour<DailyChallenge>();
    daily.ui = &ui;
    daily.game = &game;
    daily.map = &map;
    BuildButton(map, daily);
    BuildPanel(canvas, daily);
    // Reads daily.panel, which BuildPanel sets in its last line, so the order of these calls
    // matters. The entry is appended, and a second Build on the same map would add another.
    map.otherPanels.push_back(&daily.panel->GetNode());
    return daily;
}
