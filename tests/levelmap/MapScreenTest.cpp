// The level map's screen: its buttons' looks, the modes and chapters, the page art, the wisdom
// meter, the entry points, the strip drag, the flying star and the page marks.
#include <cmath>
#include <string>

#include "MapPlay.h"
#include "levelmap/MapPages.h"
#include "levelmap/SelectDrag.h"
#include "levelmap/StarLevel.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/headless/MemoryStore.h"
#include "platform/headless/RecordingHost.h"
#include "scene/LevelMapScreen.h"
#include "screens/SettingPanel.h"

namespace {

using MapScreenTest = MapPlay;

// A node without a sprite gives an empty name, so a comparison with a picture's name fails without
// a null access.
std::string SpriteOf(const cl::Node& node)
{
    const cl::Sprite* s = node.GetSprite();
    return s ? s->texture : "";
}

// The tolerance of 0.01 lets a channel be off by two 8-bit steps (2/255 is about 0.008) but not by
// three. Alpha is not compared.
bool SameColour(cl::Color a, cl::Color b)
{
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

constexpr cl::Color White{1.0f, 1.0f, 1.0f, 1.0f};
// The milestone labels of the wisdom meter are expected in White or Beige: at a total of 400 the
// first two are White and the rest Beige, at 30000 they are all White.
constexpr cl::Color Beige{240.0f / 255.0f, 223.0f / 255.0f, 170.0f / 255.0f, 1.0f};

} // namespace

// Walks one page through the looks a button can have. maxOpenLevel counts from 1 and the buttons
// from 0, so the value 5 makes button 4 the current one, leaves 0 to 3 passed and keeps 7 locked.
TEST_F(MapScreenTest, LevelButtonsShowTheirStateStarAndWisdom)
{
    Start([this] {
        LD().maxOpenLevel = 5;
        // The three scores sit at the borders of the colour choice: 0 is red, 99 is still cream
        // and 100 turns yellow.
        LD().zhihuiNumNormal[0] = 0;
        LD().zhihuiNumNormal[1] = 99;
        LD().zhihuiNumNormal[2] = 100;
        // The perfect mark is a record of its own beside the score, and it is what takes the star
        // off button 2.
        LD().levelWmState[2] = 1;
    });
    struct Case {
        int index;
        bool locked, current, perfect;
        cl::Color score;
    };
    const cl::Color red = cl::Color::Hex(0xff6b6b), cream = cl::Color::Hex(0xfff7e6), yellow = cl::Color::Hex(0xffd84d);
    for (const Case c : {Case{0, false, false, false, red}, Case{1, false, false, false, cream},
                         Case{2, false, false, true, yellow}, Case{4, false, true, false, red},
                         Case{7, true, false, false, red}}) {
        SCOPED_TRACE(c.index);
        ButtonLevel& b = Button(c.index);
        EXPECT_EQ(b.level, c.index);
        EXPECT_EQ(b.textUp->ActiveSelf(), !c.locked) << "no wisdom on a locked level";
        // The score's colour is left unchecked on a locked level, where the text is hidden.
        if (!c.locked) {
            EXPECT_TRUE(SameColour(b.textUp->color, c.score));
        }
        EXPECT_EQ(b.aniStar->GetNode().ActiveSelf(), !c.perfect) << "the star still to earn";
        EXPECT_EQ(b.parCicle->ActiveSelf(), c.current);
        // The black and yellow animations exclude each other: a current level shares the black one
        // with the locked levels, although it can be played.
        EXPECT_EQ(b.aniBlack->GetNode().ActiveSelf(), c.locked || c.current);
        EXPECT_EQ(b.aniYellow->GetNode().ActiveSelf(), !c.locked && !c.current);
        const std::string size = c.current ? "60" : "45";
        // The label shows the level counted from 1, so button 4 reads 5, in size 60 because it is
        // current.
        EXPECT_EQ(b.textLevel->GetText()->String(), "<size=" + size + ">" + std::to_string(c.index + 1) + "</size>");
    }
    EXPECT_TRUE(SameColour(Button(2).textBack->color, yellow));
    EXPECT_EQ(Button(4).aniBlack->Current(), "WJS-WXZ");
}

TEST_F(MapScreenTest, HardModeOpensWhereNormalPlayHasPassed)
{
    // Every level open: the map opens in hard mode on the hard frontier's page.
    Start([this] {
        // 150 is 15 pages of 10 levels. Hard level 35 has index 34, which is page 3, button 4.
        LD().maxOpenLevel = 150;
        LD().curLevelHard = 35;
    });
    SelectLevel& map = Map();
    EXPECT_EQ(GC().curModel, 1);
    EXPECT_EQ(map.CurrentPage(), 3);
    EXPECT_TRUE(map.buttonModel->ActiveSelf());
    EXPECT_TRUE(map.objBuff->ActiveSelf());
    EXPECT_TRUE(map.objModel1->ActiveSelf());
    EXPECT_TRUE(Button(4).parCicle->ActiveSelf()) << "hard level 35 is current";
    EXPECT_TRUE(Button(0).imgRed->ActiveSelf()) << "passed hard levels are red";

    // Back to normal mode: the normal frontier and looks.
    app.Tap(*map.buttonModel);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundButtonClick"), 1);
    app.RunFor(0.3f);
    EXPECT_EQ(GC().curModel, 0);
    // The frontier now comes from maxOpenLevel again, not from the 35 of hard mode.
    EXPECT_EQ(map.CurMaxLevel(), 150);
    EXPECT_FALSE(map.objBuff->ActiveSelf());
    EXPECT_TRUE(Button(0).aniYellow->GetNode().ActiveSelf());
    EXPECT_EQ(LD().GuidSelect2, 1);
    // Reads the store itself, since the value in LocalData alone would not show that anything was
    // written.
    EXPECT_EQ(app.Store().GetInt("GuidSelect2", 0), 1) << "the switch saves";
}

// With level 25 as the frontier, pages 0 and 1 are passed and page 2 is in progress. The mode
// button and the chapter pictures are both checked on the two sides of that border.
TEST_F(MapScreenTest, TheModeButtonAndChaptersFollowNormalProgress)
{
    Start([this] {
        LD().maxOpenLevel = 25;
        LD().curLevelHard = 15;
    });
    SelectLevel& map = Map();
    ASSERT_EQ(map.CurrentPage(), 2);
    EXPECT_FALSE(map.buttonModel->ActiveSelf()) << "normal play has not passed page 3";
    // Moves to a passed page, where the mode button shows; the rest of the test needs this page.
    map.ClickBig(1);
    EXPECT_TRUE(map.buttonModel->ActiveSelf());
    // In a chapter's list of pictures the tests expect entry 0 for a closed chapter, 1 for one
    // open in normal mode and 2 for one open in hard mode.
    for (int k : {0, 1, 2}) EXPECT_EQ(SpriteOf(*map.btnBig[static_cast<std::size_t>(k)]), map.sprBig[k][1]) << k;
    EXPECT_EQ(SpriteOf(*map.btnBig[3]), map.sprBig[3][0]);

    map.ClickModel();
    app.RunFor(0.3f);
    ASSERT_EQ(GC().curModel, 1);
    EXPECT_FALSE(map.objGuid->ActiveSelf()) << "hard mode was played before";
    // Hard chapters open where normal play has passed them: chapter 2 yes, chapter 3 no.
    EXPECT_EQ(SpriteOf(*map.btnBig[1]), map.sprBig[1][2]);
    EXPECT_EQ(SpriteOf(*map.btnBig[2]), map.sprBig[2][0]);
    // Hard level 15 has index 14, so it is button 4 of page 1, the page chosen before the switch.
    EXPECT_TRUE(Button(4).parCicle->ActiveSelf()) << "hard level 15 is current";
}

TEST_F(MapScreenTest, TheFirstSwitchToHardModeShowsItsGuideUntilALevelIsChosen)
{
    // Level 21 as the frontier means that pages 0 and 1 are passed, so page 0 offers the mode
    // button. No hard progress is set, which makes this the first switch.
    Start([this] { LD().maxOpenLevel = 21; });
    SelectLevel& map = Map();
    map.ClickBig(0);
    map.ClickModel();
    app.RunFor(0.3f);
    ASSERT_EQ(GC().curModel, 1);
    EXPECT_TRUE(map.objGuid->ActiveSelf());
    EXPECT_EQ(map.textGuid->GetText()->String(), "Congratulations on the higher level challenge");
    // The guide stands at a fixed offset from the page's first button, so the expected place is
    // worked out from the button and not written down as a number.
    const cl::Vec3 pointed = Button(0).GetNode().LocalPosition() + cl::Vec3{150.0f, -100.0f, 0.0f};
    EXPECT_EQ(map.objGuid->LocalPosition(), pointed);
    app.RunFor(1.0f);
    app.Tap(Button(0).GetNode());
    EXPECT_FALSE(map.objGuid->ActiveSelf());
    EXPECT_TRUE(PanelOpen());
}

// The hard frontier of 11 would by itself open button 0 of page 1. Normal play stands at 15 and
// has not passed that page, and this has to win: all ten buttons stay locked.
TEST_F(MapScreenTest, HardLevelsOfAPageNormalPlayHasNotPassedStayLocked)
{
    Start([this] {
        LD().maxOpenLevel = 15;
        LD().curLevelHard = 11;
    });
    // The mode is set by hand because page 1 offers no mode button here. InitData comes after it,
    // so that the map is set up in hard mode before the page is chosen.
    GC().curModel = 1;
    Map().InitData(0);
    Map().ClickBig(1);
    ASSERT_FALSE(Map().buttonModel->ActiveSelf());
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Button(i).IsLocked()) << i;
}

TEST_F(MapScreenTest, EachPagePaintsItsBackgroundEffectAndAmbientAnimation)
{
    Start([this] { LD().maxOpenLevel = 150; });
    SelectLevel& map = Map();
    for (int p = 0; p < MapPages::PageCount; ++p) {
        SCOPED_TRACE(p);
        map.ClickBig(p);
        // Pages share their art: backIndex turns the page into the number of one of the eight
        // sets, and the same number picks background, upper layer, effect and ambient animation.
        const auto m = static_cast<std::size_t>(MapPages::backIndex[static_cast<std::size_t>(p)]);
        EXPECT_EQ(SpriteOf(*map.imgBack), map.spriteImgBack[m]);
        EXPECT_EQ(SpriteOf(*map.imgBackUp), map.spriteImgBackUp[m]);
        for (std::size_t i = 0; i < 8; ++i) {
            // Checking all eight also catches an effect left on from the page before. Page 4 is
            // the exception and shows no effect, while its ambient animation still runs.
            EXPECT_EQ(map.effectBack[i]->ActiveSelf(), i == m && p != 4) << "effect " << i;
            EXPECT_EQ(map.aniMap[i]->ActiveSelf(), i == m) << "ambient " << i;
        }
        EXPECT_EQ(map.effChuan->ActiveSelf(), p == 5);
        EXPECT_TRUE(map.panelStep[static_cast<std::size_t>(p)]->ActiveSelf());
        EXPECT_EQ(map.panelStep[static_cast<std::size_t>(p)]->ChildCount(),
                  static_cast<std::size_t>(MapPages::StepCount(p)) + 1) << "its footprints and its all-perfect mark";
        EXPECT_TRUE(map.imgChoose[static_cast<std::size_t>(p)]->ActiveSelf());
        // The same buttons serve each page and take new levels: on page 3 the first one stands for
        // level 30.
        EXPECT_EQ(Button(0).level, 10 * p);
    }
    // The loop ends on page 14, the last one, so the index 15 must leave that page in place.
    map.InitCicleImage(15, 0);
    EXPECT_EQ(map.CurrentPage(), 14) << "a page beyond the last is ignored";
}

// The total adds both modes: three normal levels and one hard level at 100 each make 400.
TEST_F(MapScreenTest, TheWisdomMeterShowsTheTotalAgainstItsMilestonesAndCountsUp)
{
    Start([this] {
        LD().maxOpenLevel = 8;
        LD().zhihuiNumNormal[0] = 100;
        LD().zhihuiNumNormal[1] = 100;
        LD().zhihuiNumNormal[2] = 100;
        LD().zhihuiNumHard[0] = 100;
    });
    SelectLevel& map = Map();
    for (std::size_t i = 0; i < map.textZhSmall.size(); ++i) {
        EXPECT_EQ(map.textZhSmall[i]->GetText()->String(), std::to_string(SelectLevel::zhSmallZhui[i]));
        EXPECT_TRUE(SameColour(map.textZhSmall[i]->color, i <= 1 ? White : Beige)) << i;
    }
    // The meter is 568 units high for 30000 points, so 400 points come to about 7.57 units. The
    // yellow bar is pushed down by what is missing, to about -560.43, and the marker stands at
    // about -46.43.
    const float b = 400.0f / 30000.0f * 568.0f;
    EXPECT_NEAR(map.imageRectYellow->LocalPosition().y, b - 568.0f, 0.01f);
    EXPECT_NEAR(map.objZhuiCurrent->LocalPosition().x, 528.0f, 0.01f);
    EXPECT_NEAR(map.objZhuiCurrent->LocalPosition().y, b - 54.0f, 0.01f);
    EXPECT_EQ(map.textCurrentZhihui->GetText()->String(), "400");
    // The meter's panel opens from the total.
    app.Tap("Canvas/SelectLevel/TopBar/btnZhihui");
    EXPECT_TRUE(map.panelZhihui->ActiveSelf());

    // The wisdom of the last run counts up one a frame.
    GC().zhihuiAdd = 30;
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    app.Step(1);
    EXPECT_FALSE(map.panelZhihui->ActiveSelf());
    EXPECT_EQ(map.textZhihui->GetText()->String(), "370");
    app.Step(10);
    EXPECT_EQ(map.textZhihui->GetText()->String(), "380");
    // Forty frames are more than the 20 points left, which shows that the count stops at the
    // total.
    app.Step(40);
    EXPECT_EQ(map.textZhihui->GetText()->String(), "400");

    // Full at 30000.
    for (auto& w : LD().zhihuiNumNormal) w = 100;
    for (auto& w : LD().zhihuiNumHard) w = 100;
    // The scores were changed behind the map's back, so the meter is worked out anew by hand
    // before it is read.
    map.InitRectZH();
    EXPECT_NEAR(map.imageRectYellow->LocalPosition().y, 0.0f, 0.01f);
    for (const cl::Node* label : map.textZhSmall) EXPECT_TRUE(SameColour(label->color, White));
}

// Begins as a new player with no progress set, then raises the progress in place to show the same
// entry points opening.
TEST_F(MapScreenTest, EntryPointsWaitForTheSecondLevelAndTheHomeExplainsItself)
{
    Start();
    SelectLevel& map = Map();
    app.RunFor(0.2f);   // the first level's own start is still 0.2 s away
    app.Tap(*map.btnHome);
    EXPECT_EQ(TipText(), "Unlock the home after completing level 2");
    EXPECT_TRUE(UI().selectLevel->ActiveSelf());
    // Book, settings and the energy advert ignore a new player.
    map.ClickBook();
    map.ShowSet();
    map.ClickAD();
    // Ten frames give a wrongly accepted press time to show itself before the checks that nothing
    // happened.
    app.Step(10);
    EXPECT_FALSE(map.panelSet->GetNode().ActiveSelf());
    EXPECT_EQ(app.Host().CountActivity("ShowRewardAd"), 0);
    EXPECT_EQ(app.Host().CountActivity("ShowViewExit"), 0);

    // Level 3 as the frontier means that level 2 is done, which lifts the block.
    LD().maxOpenLevel = 3;
    // At 200 energy the advert is refused with a tip. The count of exactly 1 after the second
    // press proves that this refusal asked the host for nothing.
    LD().ATP = 200;
    map.ClickAD();
    app.Step(1);
    EXPECT_EQ(TipText(), "Physical strength has reached its limit");
    LD().ATP = 150;
    map.ClickAD();
    ASSERT_EQ(app.Host().CountActivity("ShowRewardAd"), 1);
    EXPECT_EQ(app.Host().ActivityCalls().back().argument, "0");
    map.ShowSet();
    EXPECT_TRUE(map.panelSet->GetNode().ActiveSelf());
    EXPECT_EQ(app.Host().CountActivity("ShowViewExit"), 1);
}

// The reward is 20 energy and the cap 200. From 195 it leads to 215, above the cap, so the
// countdowns go; from 180 it lands exactly on 200, where they stay.
TEST_F(MapScreenTest, TheEnergyAdvertsRewardHidesTheCountdownsAboveTheCap)
{
    Start([this] { LD().maxOpenLevel = 5; });
    struct Case {
        int energy, after;
        bool countdowns;
    };
    for (const Case c : {Case{195, 215, false}, Case{180, 200, true}}) {
        SCOPED_TRACE(c.energy);
        // Countdowns and timer are set again for each case, so the outcome of the first cannot
        // pass for that of the second.
        for (cl::Node* n : UI().textATPTime) n->SetActive(true);
        UI().atpCurTime = 20.0f;
        LD().ATP = c.energy;
        // Plays the host's part: this is the answer that reports a watched advert, with the same
        // "0" the map sends when it asks for one.
        app.Host().Answer("SuccessRewardAd", "0");
        app.Step(1);
        EXPECT_EQ(LD().ATP, c.after);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(UI().textATPTime[i]->ActiveSelf(), c.countdowns);
            EXPECT_EQ(UI().textATP[i]->GetText()->String(), std::to_string(c.after));
        }
        // Below the cap the frame's tick has run on (one frame).
        EXPECT_NEAR(UI().atpCurTime, c.countdowns ? 20.0f : 60.0f, 0.02f);
    }
}

// Drag limits and strip positions are in world units, finger positions in canvas units, 100 to a
// world unit: the margin of 324 is the 3.24 of DragMax.
TEST_F(MapScreenTest, TheStripDragIsClampedAtBothEndsAndFlings)
{
    Start([this] { LD().maxOpenLevel = 75; });
    SelectLevel& map = Map();
    // The canvas's left edge is 3.6 world units out: the strip gets 324 units of margin.
    EXPECT_NEAR(map.StripMargin(), 324.0f, 0.01f);
    EXPECT_NEAR(map.DragMax(), 3.24f, 1e-4f);
    EXPECT_NEAR(map.DragMin(), -38.74f, 1e-4f);
    auto stripX = [&] { return map.bigBtnPanel->WorldPosition().x; };

    // Far to the right, a few sweeps: the drag stops at the end, and so does the fling.
    for (int i = 0; i < 4; ++i) {
        app.Drag({-340.0f, -100.0f}, {340.0f, -100.0f}, 12);
        // Checked once straight after the release and again after the fling, because either could
        // carry the strip past its end.
        EXPECT_LE(stripX(), map.DragMax() + 1e-4f);
        app.RunFor(0.5f);
    }
    EXPECT_NEAR(stripX(), map.DragMax(), 0.01f);
    // Far to the left.
    for (int i = 0; i < 4; ++i) {
        app.Drag({340.0f, -100.0f}, {-340.0f, -100.0f}, 12);
        EXPECT_GE(stripX(), map.DragMin() - 1e-4f);
        app.RunFor(0.5f);
    }
    EXPECT_NEAR(stripX(), map.DragMin(), 0.01f);
    // A short drag moves the strip 1.8 times the finger's way once it counts as a drag (past the
    // threshold: from the second 10-unit step on), and the release flings it 4 units on in its
    // direction.
    const float before = stripX();
    app.Drag({0.0f, -100.0f}, {50.0f, -100.0f}, 5);
    EXPECT_FALSE(map.DragWentLeft());
    app.RunFor(0.5f);
    // 0.3 is the part of the finger's 0.5 world units that moves the strip; with the factor and
    // the fling the strip goes 0.54 + 4 = 4.54 units.
    EXPECT_NEAR(stripX(), before + 0.3f * 1.8f + 4.0f, 0.02f);

    // While taps are held (a star waiting to fly), a drag leaves the strip where it is.
    map.StarWaits();
    const float held = stripX();
    app.Drag({0.0f, -100.0f}, {200.0f, -100.0f}, 8);
    app.RunFor(0.5f);
    EXPECT_NEAR(stripX(), held, 0.001f);
    // Ends the hold that StarWaits began, so the steps below run with taps free again.
    map.StarFlies();

    // Each time the map shows, the strip shows the chapter of the page.
    for (int page : {0, 1, 7, 12, 14}) {
        SCOPED_TRACE(page);
        // playPage is how the map learns which page to open when it is shown again.
        GC().playPage = page;
        UI().ShowOrHideUI(UIStep::SelectLevel, true);
        app.Step(1);
        const float x = map.imgChoose[static_cast<std::size_t>(page)]->CanvasPosition().x;
        EXPECT_GT(x, -cl::CanvasWidth / 2.0f);
        EXPECT_LT(x, cl::CanvasWidth / 2.0f);
    }

    // The handle at its right end puts the strip at its last chapters.
    map.btnDrag->ChangePositon(5.2f);
    // The argument is not the handle's final place: 5.2 leaves the handle at world x 2.6.
    EXPECT_NEAR(map.bigBtnPanel->LocalPosition().x, -4320.0f, 0.01f);
    EXPECT_NEAR(map.btnDrag->GetNode().WorldPosition().x, 2.6f, 1e-4f);
}

// Where the strip stands at a page's end: that page's chapter and the next one whole on the screen.
TEST_F(MapScreenTest, AtAPagesEndTheStripShowsItsChapterAndTheNextWhole)
{
    Start();
    SelectLevel& map = Map();
    // Half a card's width as it appears on the canvas, with the strip's scale applied to the
    // sprite's own size.
    const float half = map.btnBig[0]->GetSprite()->size.x * LevelMapScreen::StripScale / 2.0f;
    // Stops one page early, since the last chapter has no next one to show.
    for (int p = 0; p + 1 < MapPages::PageCount; ++p) {
        // The strip is placed directly and no frame is run before measuring, so nothing can move
        // it in between.
        map.bigBtnPanel->SetLocalPosition({MapPages::StripXBetween(p, map.StripMargin()), 0.0f, 0.0f});
        for (int k : {p, p + 1}) {
            const float x = TestApp::TapPoint(*map.btnBig[static_cast<std::size_t>(k)]).x;
            // The distance of the card's centre from the middle plus half its width must fit into
            // half the canvas, which means that neither edge is cut off.
            EXPECT_LE(std::abs(x) + half, cl::CanvasWidth / 2.0f) << "chapter " << k + 1 << " at the end of page " << p + 1;
        }
    }
}

// A press and a release over the same card look like a tap on it, and the distance moved has to
// tell the two apart. The last part makes sure that real taps still work after a drag.
TEST_F(MapScreenTest, ADragThatStartsOnAChapterCardSlidesTheStripAndOpensNoChapter)
{
    Start([this] { LD().maxOpenLevel = 45; });
    SelectLevel& map = Map();
    const int page = map.CurrentPage();
    ASSERT_EQ(page, 4);
    // The strip lowered, its cards on screen.
    const cl::Node& card = *map.btnBig[static_cast<std::size_t>(page + 1)];
    // The strip counts as lowered when the card's centre is more than 100 units below the canvas's
    // top edge.
    auto onScreen = [&] { return card.CanvasPosition().y < cl::CanvasHeight / 2.0f - 100.0f; };
    if (!onScreen()) {
        ASSERT_TRUE(app.Tap(*map.buttonPage));
        app.RunFor(0.6f);
    }
    ASSERT_TRUE(onScreen());
    // Pressed on the next chapter's card where it shows, moved 40 units over 0.4 s, released
    // over the same card.
    const cl::Vec2 from{std::fmin(card.CanvasPosition().x, cl::CanvasWidth / 2.0f - 40.0f), card.CanvasPosition().y};
    // Makes sure that the card is what the finger hits; with something else on top the test would
    // pass without trying the case.
    ASSERT_EQ(app.GetScene().Raycast(from), &card);
    const float before = map.bigBtnPanel->WorldPosition().x;
    app.Drag(from, {from.x + 40.0f, from.y}, 24);
    EXPECT_EQ(app.GetScene().Raycast({from.x + 40.0f, from.y}), &card) << "released over the card it was pressed on";
    EXPECT_GT(map.bigBtnPanel->WorldPosition().x, before) << "the strip slides with the finger";
    app.RunFor(0.6f);
    EXPECT_EQ(map.CurrentPage(), page) << "the drag opened the chapter it started on";
    // More than 4 units in all: the fling alone accounts for 4, and the drag before it adds its
    // share.
    EXPECT_GT(map.bigBtnPanel->WorldPosition().x, before + 4.0f) << "and the strip was flung on";
    // A tap on another chapter's card where the strip now shows still opens that chapter.
    int shown = -1;
    for (int k = 0; k < MapPages::PageCount; ++k) {
        const float x = map.btnBig[static_cast<std::size_t>(k)]->CanvasPosition().x;
        if (k != page && std::fabs(x) < 150.0f) shown = k;
    }
    ASSERT_GE(shown, 0);
    ASSERT_TRUE(app.Tap(*map.btnBig[static_cast<std::size_t>(shown)]));
    app.RunFor(0.6f);
    EXPECT_EQ(map.CurrentPage(), shown);
}

// The star's wait is 1 second and must not run down while the cloud covers the map, or the player
// would miss the flight.
TEST_F(MapScreenTest, AFirstPerfectClearSendsAStarThatWaitsForTheCloud)
{
    Start([this] {
        LD().maxOpenLevel = 6;
        LD().starNum = 4;
    });
    SelectLevel& map = Map();
    GC().currentLevel = 3;
    // hasWan asks for the star; showing the map uses it up, so the star is sent once.
    GC().hasWan = true;
    UI().ShowCloud(1.0f);
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    app.Step(1);
    StarLevel* star = map.panelStar->GetBehaviourInChildren<StarLevel>();
    ASSERT_NE(star, nullptr);
    EXPECT_FALSE(GC().hasWan);
    EXPECT_FALSE(star->img->ActiveSelf());
    app.RunFor(2.0f);
    EXPECT_NEAR(star->timeDelay, 1.0f, 0.001f) << "the cloud is still up";
    ASSERT_TRUE(app.RunUntil([this] { return !CloudShown(); }, 1.0f));
    // 0.7 s into the wait the star sparkles with its picture still hidden; 0.4 s later, at about
    // 1.1 s, the wait is over and the picture shows.
    app.RunFor(0.7f);
    EXPECT_TRUE(star->par->ActiveSelf()) << "it sparkles";
    EXPECT_FALSE(star->img->ActiveSelf());
    app.RunFor(0.4f);
    EXPECT_TRUE(star->img->ActiveSelf()) << "and flies";
    // The star is counted on arrival and not at the start of the flight, so the total is still 4
    // here.
    EXPECT_EQ(LD().starNum, 4);
    app.RunFor(1.0f);
    EXPECT_EQ(LD().starNum, 5);
    EXPECT_EQ(app.Store().GetInt("starNum", -1), 5);
    EXPECT_EQ(map.textStarNum->GetText()->String(), "5");
    EXPECT_EQ(map.text1->GetText()->String(), "5");
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundStarUI"), 1);
    app.Step(1);
    // The star is gone by now, so the pointer `star` must not be used from here on.
    EXPECT_EQ(map.panelStar->GetBehaviourInChildren<StarLevel>(), nullptr) << "the star removes itself";
}

// Level 10 is the last of page 0, and the way on depends on stars. The requirement is lowered to 1
// so that a single star meets it.
TEST_F(MapScreenTest, AStarThatMeetsThePagesRequirementOpensTheNextPage)
{
    Start([this] {
        LD().maxOpenLevel = 10;
        LD().starNum = 0;
    });
    SelectLevel& map = Map();
    GC().starNum[0] = 1;
    // Refreshes the page after the requirement was changed by hand; the red text shows 0 stars
    // against 1.
    map.Refrush(0);
    EXPECT_TRUE(SameColour(map.text1->color, cl::Color::Hex(0xff6b6b))) << "short of the page's requirement";
    // Reports the arrival directly, without a flight. The total becomes 1, which meets the
    // requirement and moves the frontier from 10 to 11.
    map.StarArrived();
    EXPECT_EQ(LD().maxOpenLevel, 11);
    EXPECT_TRUE(GC().hasNew);
    EXPECT_TRUE(GC().hasNewLast);
    // Index 9 is the page's last level, the one the sequence has to start from.
    EXPECT_EQ(GC().currentLevel, 9);
    ASSERT_TRUE(app.RunUntil([&] { return map.objPanelBtnBig->ActiveSelf(); }, 4.0f)) << "the page end plays";
}

// The mark has two ways to appear: at once when a finished page is opened, and after a delay when
// the win that finished it has just been played.
TEST_F(MapScreenTest, APageFullyPerfectShowsItsMarkAndTheWinThatCompletesItPlaysIt)
{
    Start([this] {
        LD().maxOpenLevel = 15;
        for (int i = 0; i < 10; ++i) LD().levelWmState[static_cast<std::size_t>(i)] = 1;
    });
    SelectLevel& map = Map();
    map.ClickBig(0);
    EXPECT_TRUE(map.aniClear[0]->GetNode().ActiveInHierarchy());
    map.ClickBig(1);
    EXPECT_FALSE(map.aniClear[1]->GetNode().ActiveSelf());

    // Sets the state a perfect win of level index 9 leaves behind. All ten marks are already
    // recorded, so this win counts as the one that completed the page.
    GC().playPage = 0;
    GC().currentLevel = 9;
    GC().hasWan = true;
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    app.Step(1);
    ASSERT_EQ(map.CurrentPage(), 0);
    EXPECT_FALSE(map.aniClear[0]->GetNode().ActiveSelf());
    // With the frame before it this comes to just under 1 second, and the next 0.1 s crosses it;
    // the two checks hold the delay between these times.
    app.RunFor(0.95f);
    EXPECT_FALSE(map.aniClear[0]->GetNode().ActiveSelf());
    app.RunFor(0.1f);
    EXPECT_TRUE(map.aniClear[0]->GetNode().ActiveSelf());
    EXPECT_TRUE(map.aniClear[0]->IsPlaying("Clear"));
}

// Footprints are lit in time windows, and a slow device can skip several of them in one frame. The
// footprints of skipped windows must still be lit.
TEST_F(MapScreenTest, ALongFrameStillLightsEveryFootprintOfTheWalk)
{
    Start([this] { LD().maxOpenLevel = 3; });
    SelectLevel& map = Map();
    GC().currentLevel = 1;
    // hasNew together with the level just played makes the map play the walk when it is shown
    // again.
    GC().hasNew = true;
    GC().playPage = 0;
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    app.Step(1);
    ASSERT_EQ(map.LitBeforeWalk(), 3);
    ASSERT_EQ(map.StepsToWalk(), 6);
    app.Step(15);   // past T0
    ASSERT_EQ(map.SequenceState(), SelectLevel::PlayState::Walk);
    // A stall of a second: windows 1 … 4 are passed without a frame inside them.
    app.GetScene().Step(1.0f);
    app.Step(1);
    // Three were lit before the walk. Windows 0 to 4 have passed by now and add five, which leaves
    // the sixth footprint for the end.
    EXPECT_EQ(Lit(), 3 + 5);
    app.GetScene().Step(1.0f);
    EXPECT_EQ(Lit(), 3 + 6) << "the walk's last frame lights what is left";
    EXPECT_EQ(map.SequenceState(), SelectLevel::PlayState::Arrive);
    // Chapter buttons ignore presses until the sequence is done.
    map.ClickBig(1);
    EXPECT_EQ(map.CurrentPage(), 0);
}
