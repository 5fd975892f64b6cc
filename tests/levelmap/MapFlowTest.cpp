// The level map as a player meets it: the new player's first level, the way from one level to the
// next through the unlock walk, the page ends, the last page, and hard mode's closed chapters.
#include <cmath>
#include <functional>
#include <string>

#include "MapPlay.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "gallery/ViewPin.h"
#include "levelmap/StarLevel.h"
#include "results/WinLastPanel.h"
#include "screens/SettingPanel.h"

namespace {

using MapFlow = MapPlay;

// Follows the map through taps, won boards and simulated time, and checks what is shown and at
// which moment. Start can be handed the saved progress a test needs; after a won level BackToMap
// returns to the map, where GC().hasNew stays set until the unlock sequence has ended. One float
// is passed through successive RunCounting calls and keeps adding up, so the expected times run
// from the return to the map and the waits must keep their order. SpriteOf gives a node's texture
// name, or an empty string without a sprite, to compare chapter buttons with their closed and open
// pictures.
std::string SpriteOf(const cl::Node& node)
{
    const cl::Sprite* s = node.GetSprite();
    return s ? s->texture : "";
}

// The sparkles of `sparkles` are drawn, all of them before the word `word` (so they never hide
// its letters).
::testing::AssertionResult DrawnUnder(const cl::Scene& scene, const cl::Node& sparkles, const cl::Node& word)
{
    cl::DrawList list;
    scene.BuildDrawList(list);
    int lastSpark = -1, firstWord = -1;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const cl::Node* n = list[static_cast<std::size_t>(i)].node;
        if (n == &sparkles) lastSpark = i;
        if (n == &word && firstWord < 0) firstWord = i;
    }
    if (lastSpark < 0 || firstWord < 0)
        return ::testing::AssertionFailure() << sparkles.Name() << " or " << word.Name() << " not drawn";
    if (lastSpark > firstWord)
        return ::testing::AssertionFailure() << sparkles.Name() << " drawn over " << word.Name();
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(MapFlow, ANewPlayersFirstLevelStartsByItselfFourSecondsAfterEveryMapDisplay)
{
    Start();
    // The map was shown at the first frame; the logo has gone, the first level has not started.
    EXPECT_EQ(LD().ATP, 100);
    EXPECT_FALSE(CloudShown());
    // Start ends shortly before the four seconds are over, and this wait carries the map past
    // them. The energy is taken as the cloud appears, before the step changes to Game.
    app.RunFor(0.45f);
    EXPECT_EQ(LD().ATP, 80) << "the first level costs 20";
    EXPECT_TRUE(CloudShown());
    EXPECT_FALSE(UI().selectLevel->ActiveSelf());
    EXPECT_FALSE(PanelOpen()) << "no start panel";
    app.RunFor(0.8f);
    EXPECT_EQ(Step(), UIStep::Game);
    EXPECT_EQ(GC().currentLevel, 0);

    // Level 1 still not won: the next display of the map starts it again, and the charge stops at 0.
    app.RunFor(2.0f);
    UI().ShowOrHideUI(UIStep::Game, false);
    app.Board()->Clear();
    // Less than the cost of 20, so an unchecked subtraction would end at -10.
    LD().ATP = 10;
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    // The four seconds count anew from this display, so at 3.9 s nothing may have been started or
    // charged.
    app.RunFor(3.9f);
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    EXPECT_EQ(LD().ATP, 10);
    app.RunFor(1.0f);
    EXPECT_EQ(LD().ATP, 0);
    EXPECT_EQ(Step(), UIStep::Game);
}

TEST_F(MapFlow, FirstLevelWonWalksToTheSecondWhosePanelStartsIt)
{
    Start();
    ASSERT_TRUE(app.RunUntil([this] { return Step() == UIStep::Game; }, 2.0f));
    ASSERT_TRUE(app.RunUntil([this] { return !CloudShown(); }, 3.0f));
    app.RunFor(1.05f);
    WinBoard();
    BackToMap();
    EXPECT_EQ(LD().maxOpenLevel, 2);
    EXPECT_EQ(Map().CurrentPage(), 0);
    EXPECT_EQ(Lit(), 0) << "the walk to level 2 is still to come";
    EXPECT_FALSE(PanelOpen());
    ASSERT_TRUE(app.RunUntil([this] { return PanelOpen(); }, 3.0f));
    EXPECT_EQ(Lit(), 3) << "the three footprints from level 1 to level 2";
    EXPECT_TRUE(Button(1).parCicle->ActiveSelf()) << "level 2 is the current level now";
    EXPECT_EQ(Panel().textLevel->GetText()->String(), "Level 2");
    EXPECT_EQ(GC().currentLevel, 1);

    const int energy = LD().ATP;
    app.RunFor(0.2f);
    app.Tap(*Panel().btn1);
    ASSERT_TRUE(app.RunUntil([this] { return Step() == UIStep::Game; }, 2.0f));
    EXPECT_EQ(LD().ATP, energy - 10);
    EXPECT_EQ(GC().currentLevel, 1);
    EXPECT_EQ(app.Board()->CurrentGameState(), GameState::GameWait);
    EXPECT_EQ(GC().playPage, 0);
}

TEST_F(MapFlow, WinningTheFrontierMidPageWalksItsFootprintsThenOpensTheNextLevel)
{
    Start([this] { LD().maxOpenLevel = 12; });
    const LevelGrid board = ImperfectBoard();
    StartFromMap(11, &board);
    WinBoard();
    BackToMap();
    ASSERT_EQ(LD().maxOpenLevel, 13);
    ASSERT_EQ(Map().CurrentPage(), 1);
    // The segment from level 11 to 12 is lit at once; the one from 12 to 13 is walked.
    EXPECT_EQ(Lit(), 4);
    float t = 0.0f;
    for (int lit : {5, 6, 7}) {
        ASSERT_TRUE(RunCounting([&] { return Lit() == lit; }, 2.0f, t));
        EXPECT_NEAR(t, 0.4f + 0.2f * static_cast<float>(lit - 5), 0.035f) << lit << " footprints";
    }
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundStep"), 3);
    ASSERT_TRUE(RunCounting([&] { return Button(2).parCicle->ActiveSelf(); }, 2.0f, t));
    EXPECT_NEAR(t, 1.0f, 0.035f) << "level 13 lights";
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundSmallLevel"), 1);
    EXPECT_FALSE(PanelOpen());
    ASSERT_TRUE(RunCounting([&] { return PanelOpen(); }, 2.0f, t));
    EXPECT_NEAR(t, 1.1f, 0.035f) << "its panel opens";
    EXPECT_EQ(Panel().textLevel->GetText()->String(), "Level 13");
    EXPECT_FALSE(GC().hasNew);
}

// After a first perfect clear the star flies to its counter while the walk plays: the next
// level's start panel opens once both are over, in the frame after the star lands.
TEST_F(MapFlow, AfterAFirstPerfectClearTheStartPanelOpensOnceTheStarHasLanded)
{
    Start([this] { LD().maxOpenLevel = 12; });
    const LevelGrid board = PerfectBoard();
    StartFromMap(11, &board);
    WinBoard();
    BackToMap();
    ASSERT_TRUE(GC().hasNew);
    const int stars = LD().starNum;
    float t = 0.0f, landed = -1.0f;
    ASSERT_TRUE(RunCounting(
        [&] {
            if (landed < 0.0f && LD().starNum > stars) landed = t;
            return PanelOpen();
        },
        4.0f, t));
    EXPECT_EQ(Lit(), 7) << "the walk is done";
    ASSERT_GE(landed, 0.0f) << "the panel opened at " << t << " s, before the star landed";
    EXPECT_NEAR(landed, StarLevel::Delay + StarLevel::FlyTime, 0.05f);
    EXPECT_LE(t - landed, 2.5f * TestApp::FrameTime) << "and no later than it had to";
    EXPECT_EQ(Panel().textLevel->GetText()->String(), "Level 13");
}

// While the unlock sequence plays (a walk to a chapter's end, a star flying on its own) every
// button of the map refuses its tap; the moment the sequence ends they take taps again.
TEST_F(MapFlow, TheMapsButtonsRefuseTapsWhileTheUnlockSequencePlays)
{
    struct Press {
        const char* name;
        std::function<cl::Node&()> button;
        std::function<bool()> state;   // what the tap would change
    };
    const Press presses[] = {
        {"level 3", [this]() -> cl::Node& { return Button(2).GetNode(); }, [this] { return PanelOpen(); }},
        {"home", [this]() -> cl::Node& { return *Map().btnHome; }, [this] { return UI().Shows(*UI().viewHome); }},
        {"book", [this]() -> cl::Node& { return *Map().btnBook; }, [this] { return UI().Shows(*UI().viewBook); }},
        {"gallery", [this]() -> cl::Node& { return *Map().btnPin; }, [this] { return UI().Shows(*UI().viewPin); }},
        {"settings", [this]() -> cl::Node& { return *Map().btnSet; }, [this] { return Map().panelSet->GetNode().ActiveSelf(); }},
        {"energy advert", [this]() -> cl::Node& { return *Map().buttonAD; },
         [this] { return app.Host().CountActivity("ShowRewardAd") > 0; }},
        {"wisdom meter", [this]() -> cl::Node& { return *Map().textZhihui->Parent(); }, [this] { return Map().panelZhihui->ActiveSelf(); }},
        {"chapter strip", [this]() -> cl::Node& { return *Map().buttonPage; }, [this] { return Map().imgR0->ActiveSelf(); }},
    };
    const auto playing = [this] { return GC().hasNew || Map().panelStar->ChildCount() > 0; };
    const auto tapsRefused = [&](const std::string& during) {
        for (const Press& p : presses) {
            ASSERT_TRUE(playing()) << during << ": the sequence ended before the " << p.name << " tap";
            const bool before = p.state();
            app.Tap(p.button());
            app.RunFor(0.12f);
            EXPECT_EQ(p.state(), before) << during << ": the " << p.name << " button took a tap";
        }
    };

    // The last level of chapter 1 won perfectly: the walk, the star and the chapter's end.
    Start([this] { LD().maxOpenLevel = 10; });
    const LevelGrid perfect = PerfectBoard();
    StartFromMap(9, &perfect);
    WinBoard();
    BackToMap();
    app.RunFor(0.2f);
    tapsRefused("the chapter's end");
    ASSERT_TRUE(app.RunUntil([this] { return Map().buttonModel->ActiveInHierarchy(); }, 3.0f));
    app.Tap(*Map().buttonModel);
    app.RunFor(0.3f);
    EXPECT_EQ(GC().curModel, 0) << "the mode button took a tap";
    ASSERT_TRUE(app.RunUntil([&] { return !playing(); }, 6.0f));
    app.Tap(*Map().btnHome);
    EXPECT_TRUE(UI().Shows(*UI().viewHome)) << "the home takes the first tap after the sequence";
    app.RunFor(1.0f);
    app.Tap("Canvas/ViewHome/btnBack");
    ASSERT_TRUE(app.RunUntil([&] { return UI().selectLevel->ActiveSelf() && !CloudShown(); }, 2.0f));

    // Level 2 played again, perfectly for the first time: a star flies, nothing opens.
    Map().ClickBig(0);
    StartFromMap(1, &perfect);
    WinBoard();
    BackToMap();
    ASSERT_FALSE(GC().hasNew);
    tapsRefused("a star on its way");
    ASSERT_TRUE(app.RunUntil([&] { return !playing(); }, 3.0f));
    app.Tap(Button(2).GetNode());
    EXPECT_TRUE(PanelOpen()) << "the level takes the first tap after the star landed";
}

TEST_F(MapFlow, WinningAPagesLastLevelOpensItsMarkerTheNextChapterAndTheModeButton)
{
    Start([this] { LD().maxOpenLevel = 10; });
    const LevelGrid board = ImperfectBoard();
    StartFromMap(9, &board);
    WinBoard();
    BackToMap();
    ASSERT_EQ(LD().maxOpenLevel, 11);
    SelectLevel& map = Map();
    ASSERT_EQ(map.CurrentPage(), 0);
    EXPECT_TRUE(map.btnBigLevel->ActiveSelf()) << "the marker waits closed";
    EXPECT_EQ(SpriteOf(*map.btnBig[1]), map.sprBig[1][0]) << "and so does chapter 2";
    EXPECT_TRUE(map.imgLockBig[1]->ActiveSelf()) << "under its padlock";
    EXPECT_FALSE(map.buttonModel->ActiveSelf());

    float t = 0.0f;
    ASSERT_TRUE(RunCounting([&] { return map.mask0->ActiveSelf(); }, 3.0f, t));
    EXPECT_NEAR(t, 1.1f, 0.035f) << "T2: the page-end particles";
    EXPECT_EQ(Lit(), MapPages::StepCount(0)) << "the walk reached the marker";
    EXPECT_TRUE(map.mask0->GetBehaviour<cl::Particles>()->IsPlaying());
    EXPECT_TRUE(map.objModelPar->ActiveSelf());
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundSmallLevel"), 0) << "no level button lights";
    ASSERT_TRUE(RunCounting([&] { return map.buttonModel->ActiveSelf(); }, 3.0f, t));
    EXPECT_NEAR(t, 2.1f, 0.035f) << "the mode button 1 s later";
    EXPECT_TRUE(map.objGuidPar2->ActiveSelf());
    EXPECT_TRUE(map.objGuidParModel->ActiveSelf());
    // The button's and the tab's sparkles stay under their words.
    const float sparkled = t + 0.2f;
    RunCounting([&] { return t >= sparkled; }, 3.0f, t);
    const cl::Node& modeWord = *map.buttonModel->Find("objModel0/Word");
    EXPECT_TRUE(DrawnUnder(app.GetScene(), *map.objModelPar, modeWord));
    EXPECT_TRUE(DrawnUnder(app.GetScene(), *map.objGuidParModel, modeWord));
    EXPECT_TRUE(DrawnUnder(app.GetScene(), *map.objGuidPar2, *map.buttonPage->Find("Word")));
    ASSERT_TRUE(RunCounting([&] { return map.objPanelBtnBig->ActiveSelf(); }, 3.0f, t));
    EXPECT_NEAR(t, 2.6f, 0.035f) << "T3: the marker opens";
    EXPECT_FALSE(map.btnBigLevel->ActiveSelf());
    EXPECT_TRUE(map.aniBtnBig[0]->ActiveSelf());
    EXPECT_FALSE(map.imgR0->ActiveSelf()) << "the strip stays up while the marker opens";
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundBigLevel"), 1);
    ASSERT_TRUE(RunCounting([&] { return SpriteOf(*map.btnBig[1]) == map.sprBig[1][1]; }, 5.0f, t));
    EXPECT_NEAR(t, 4.1f, 0.035f) << "T4: chapter 2 opens";
    EXPECT_FALSE(map.imgLockBig[1]->ActiveSelf()) << "its padlock gone";
    // In sight: the strip has dropped under the top bar with chapter 2's card whole on the screen.
    EXPECT_TRUE(map.imgR0->ActiveSelf()) << "the strip is lowered";
    const cl::Vec2 card = TestApp::TapPoint(*map.btnBig[1]);
    EXPECT_LT(std::abs(card.x), 360.0f - 0.82f * 175.0f);
    EXPECT_LT(card.y, 640.0f - 100.0f);
    EXPECT_TRUE(map.mask2->ActiveSelf());
    EXPECT_EQ(map.mask2->WorldPosition(), map.btnBig[1]->WorldPosition()) << "its sparkles on the card";
    ASSERT_TRUE(RunCounting([&] { return !GC().hasNew; }, 6.0f, t));
    EXPECT_NEAR(t, 5.3f, 0.035f) << "T5: the sequence ends";
    EXPECT_FALSE(GC().hasNewLast);
    EXPECT_TRUE(map.CanClick());
    EXPECT_EQ(GC().currentLevel, 10);
    // The map stays on its page and no start panel opens: the player goes on with chapter 2's card,
    // in sight on the lowered strip, where level 11 waits.
    app.RunFor(0.5f);
    EXPECT_EQ(map.CurrentPage(), 0);
    EXPECT_FALSE(PanelOpen()) << "no start panel at a page end";
    app.Tap(*map.btnBig[1]);
    app.RunFor(0.5f);
    EXPECT_EQ(map.CurrentPage(), 1);
    EXPECT_TRUE(map.imgChoose[1]->ActiveSelf());
    EXPECT_TRUE(Button(0).parCicle->ActiveSelf()) << "level 11 is the current level";
}

// The chapter's last level won perfectly completes its rosette; once the page end has played, the
// rosette follows the mode it was earned in, and the mode button's sparkles follow the button
// off the chapter that does not offer it and back.
TEST_F(MapFlow, AfterAPerfectChapterTheRosetteFollowsTheModeAndTheSparklesTheModeButton)
{
    Start([this] {
        LD().maxOpenLevel = 10;
        for (int i = 0; i < 9; ++i) LD().levelWmState[static_cast<std::size_t>(i)] = 1;
    });
    const LevelGrid board = PerfectBoard();
    StartFromMap(9, &board);
    WinBoard();
    BackToMap();
    SelectLevel& map = Map();
    const cl::Node& rosette = map.aniClear[0]->GetNode();
    float t = 0.0f;
    ASSERT_TRUE(RunCounting([&] { return map.buttonModel->ActiveSelf(); }, 4.0f, t));
    EXPECT_TRUE(rosette.ActiveInHierarchy());
    EXPECT_TRUE(map.objGuidParModel->ActiveSelf());
    EXPECT_TRUE(map.objModelPar->ActiveSelf());
    ASSERT_TRUE(RunCounting([&] { return !GC().hasNew; }, 7.0f, t));
    ASSERT_NE(map.SequenceState(), SelectLevel::PlayState::Wait) << "the page end has played";

    // Chapter 2 does not offer hard mode yet: the button goes, and its sparkles with it.
    EXPECT_TRUE(rosette.ActiveInHierarchy());
    map.ClickBig(1);
    ASSERT_EQ(map.CurrentPage(), 1);
    EXPECT_FALSE(map.buttonModel->ActiveSelf());
    EXPECT_FALSE(map.objGuidParModel->ActiveSelf());
    EXPECT_FALSE(map.objModelPar->ActiveSelf());
    map.ClickBig(0);
    EXPECT_TRUE(rosette.ActiveInHierarchy());
    EXPECT_TRUE(map.buttonModel->ActiveSelf());
    EXPECT_TRUE(map.objGuidParModel->ActiveSelf()) << "the button still waits for its first press";
    EXPECT_FALSE(map.objModelPar->ActiveSelf()) << "the reveal's burst is over";

    app.Tap(*map.buttonModel);
    app.RunFor(0.3f);
    ASSERT_EQ(GC().curModel, 1);
    EXPECT_FALSE(rosette.ActiveSelf()) << "no hard level of chapter 1 is perfect";
    EXPECT_FALSE(map.objGuidParModel->ActiveSelf());
    app.RunFor(1.0f);   // hard mode's first guide takes no taps in its first second
    app.Tap(*map.buttonModel);
    app.RunFor(0.3f);
    ASSERT_EQ(GC().curModel, 0);
    EXPECT_TRUE(rosette.ActiveSelf());
}

TEST_F(MapFlow, WinningTheLastLevelEndsOnTheFinalVictoryPanel)
{
    // All open: the map opens in hard mode, on the hard frontier's page; the player switches to
    // normal mode there.
    Start([this] {
        LD().maxOpenLevel = 150;
        LD().curLevelHard = 141;
    });
    SelectLevel& map = Map();
    ASSERT_EQ(GC().curModel, 1);
    ASSERT_EQ(map.CurrentPage(), 14);
    ASSERT_TRUE(map.buttonModel->ActiveInHierarchy());
    app.Tap(*map.buttonModel);
    app.RunFor(0.3f);
    ASSERT_EQ(GC().curModel, 0);

    const LevelGrid board = ImperfectBoard();
    StartFromMap(149, &board);
    WinBoard();
    BackToMap();
    EXPECT_EQ(LD().maxOpenLevel, 150) << "there is no level after 150";
    EXPECT_TRUE(GC().hasNewLast);
    WinLastPanel& last = *map.winLast;
    float t = 0.0f;
    ASSERT_TRUE(RunCounting([&] { return last.GetNode().ActiveSelf(); }, 6.0f, t));
    EXPECT_NEAR(t, 4.1f, 0.035f);
    EXPECT_FALSE(GC().hasNew);
    EXPECT_TRUE(map.objPanelBtnBig->ActiveSelf()) << "the crown opened first";
    ASSERT_TRUE(app.RunUntil([&] { return last.btnGrad->ActiveInHierarchy(); }, 2.0f));
    app.Tap(*last.btnGrad);
    EXPECT_FALSE(last.GetNode().ActiveSelf());
    EXPECT_TRUE(map.CanClick());
}

TEST_F(MapFlow, HardPageEndKeepsTheNextChapterClosedWhereNormalPlayHasNotPassed)
{
    Start([this] {
        LD().maxOpenLevel = 25;
        LD().curLevelHard = 20;
    });
    SelectLevel& map = Map();
    // To page 2's left neighbour through the strip, then hard mode.
    app.Tap(*map.buttonPage);
    app.RunFor(0.2f);
    app.Tap(*map.btnBig[1]);
    ASSERT_EQ(map.CurrentPage(), 1);
    app.Tap(*map.buttonPage);
    app.RunFor(0.2f);
    ASSERT_TRUE(map.buttonModel->ActiveInHierarchy()) << "normal play passed page 2";
    app.Tap(*map.buttonModel);
    app.RunFor(0.3f);
    ASSERT_EQ(GC().curModel, 1);

    const LevelGrid board = HardBoard(ImperfectBoard());
    StartFromMap(19, &board);
    WinBoard();
    BackToMap();
    ASSERT_EQ(LD().curLevelHard, 21);
    ASSERT_TRUE(GC().hasNewLast);
    float t = 0.0f;
    ASSERT_TRUE(RunCounting([&] { return map.objPanelBtnBig->ActiveSelf(); }, 4.0f, t));
    EXPECT_NEAR(t, 2.6f, 0.035f) << "the hard marker opens";
    ASSERT_TRUE(RunCounting([&] { return !GC().hasNew; }, 6.0f, t));
    EXPECT_FALSE(map.mask2->ActiveSelf()) << "no particles at chapter 3";
    EXPECT_EQ(SpriteOf(*map.btnBig[2]), map.sprBig[2][0]) << "chapter 3 stays closed";
    EXPECT_FALSE(map.imgR0->ActiveSelf()) << "the strip stays up";
    EXPECT_EQ(map.CurrentPage(), 1) << "the map stays on its page";
}

// Hard mode's last chapter opens once normal play has reached level 150: the end of hard chapter
// 14 opens it on the strip.
TEST_F(MapFlow, TheEndOfHardChapterFourteenOpensTheLastChapter)
{
    Start([this] {
        LD().maxOpenLevel = 150;
        LD().curLevelHard = 140;
    });
    SelectLevel& map = Map();
    ASSERT_EQ(GC().curModel, 1);
    ASSERT_EQ(map.CurrentPage(), 13);
    const LevelGrid board = HardBoard(ImperfectBoard());
    StartFromMap(139, &board);
    WinBoard();
    BackToMap();
    float t = 0.0f;
    ASSERT_TRUE(RunCounting([&] { return SpriteOf(*map.btnBig[14]) == map.sprBig[14][2]; }, 5.0f, t))
        << "chapter 15 opens in hard mode";
    EXPECT_TRUE(map.mask2->ActiveSelf());
    ASSERT_TRUE(RunCounting([&] { return !GC().hasNew; }, 6.0f, t));
    EXPECT_EQ(map.CurrentPage(), 13) << "the map stays on its page";
    app.Tap(*map.btnBig[14]);
    app.RunFor(0.5f);
    EXPECT_EQ(map.CurrentPage(), 14);
    EXPECT_TRUE(Button(0).parCicle->ActiveSelf()) << "hard level 141 is the current level";
}

TEST_F(MapFlow, TheSecondLevelWonFirstShowsTheHomeGuideInsteadOfAPanel)
{
    // As the win panel leaves it after level 2 opened level 3.
    Start([this] { LD().maxOpenLevel = 3; });
    // The map is hidden first because it looks at currentLevel and hasNew when it is shown; set on
    // a visible map, they would not start the walk.
    UI().ShowOrHideUI(UIStep::SelectLevel, false);
    GC().currentLevel = 1;
    GC().hasNew = true;
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    SelectLevel& map = Map();
    ASSERT_TRUE(app.RunUntil([&] { return !GC().hasNew; }, 3.0f));
    // The walk moves the choice from index 1 to index 2, level 3, even though the guide takes the
    // place of its panel.
    EXPECT_EQ(GC().currentLevel, 2);
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(map.objGuid->ActiveSelf());
    EXPECT_EQ(map.textGuid->GetText()->String(), "Home function is enabled, click to enter home");
    // Marked as soon as the guide shows, not when the home is opened.
    EXPECT_EQ(LD().GuidSelect0, 1);
    EXPECT_TRUE(UI().objClickNotRect->ActiveSelf()) << "the tap that brought the guide presses nothing";

    // The home opens in the map's place; its way back shows the map again.
    app.RunFor(1.0f);
    app.Tap(*map.btnHome);
    EXPECT_FALSE(map.objGuid->ActiveSelf());
    EXPECT_FALSE(UI().selectLevel->ActiveSelf());
    EXPECT_TRUE(UI().viewHome->ActiveSelf());
    // The home is no step of its own: the step stays SelectLevel while the home covers the map.
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    app.RunFor(1.0f);
    app.Tap("Canvas/ViewHome/btnBack");
    // The home closes a moment after the tap, so the check waits for it.
    ASSERT_TRUE(app.RunUntil([&] { return !UI().viewHome->ActiveSelf(); }, 1.0f));
    EXPECT_TRUE(UI().selectLevel->ActiveSelf());
}

// A hard run gets the hazards of its own level's page however it starts: from the start panel
// after a run on another page, from the start panel's advert when energy is short, and again
// after a loss.
TEST_F(MapFlow, AHardRunDrawsTheHazardsOfItsOwnLevelsPage)
{
    Start([this] {
        LD().maxOpenLevel = 150;
        LD().curLevelHard = 31;
        // The fan's guide has been shown: the fog page opens without it.
        LD().GuidHard4 = 1;
    });
    ASSERT_EQ(GC().curModel, 1);
    ASSERT_EQ(Map().CurrentPage(), 3);
    const HazardList fog{0, 0, 0, 1};

    StartFromMap(30);
    EXPECT_EQ(app.Board()->BuffList(), fog) << "from the start panel";

    // Lost (a board that cannot be won), retried from the lose panel.
    app.Tap(*app.Board()->buttonShoot);
    ASSERT_TRUE(app.RunUntil([this] { return Step() == UIStep::Lose; }, 30.0f));
    cl::Node* retry = app.Find("Canvas/LosePanel/btnRestart");
    ASSERT_TRUE(app.RunUntil([retry] { return retry->ActiveInHierarchy(); }, 3.0f));
    app.Tap(*retry);
    ASSERT_TRUE(app.RunUntil([this] { return Step() == UIStep::Game; }, 3.0f));
    EXPECT_EQ(app.Board()->BuffList(), fog) << "retried";
}

TEST_F(MapFlow, AHardRunStartedByTheStartPanelsAdvertDrawsItsOwnPagesHazards)
{
    Start([this] {
        LD().maxOpenLevel = 150;
        LD().curLevelHard = 31;
        LD().GuidHard4 = 1;
        LD().ATP = 0;
    });
    app.Host().UseStandIn(true);
    app.Tap(Button(0).GetNode());
    app.RunFor(0.2f);
    app.Tap(*Panel().btn1);
    ASSERT_TRUE(app.RunUntil([this] { return Step() == UIStep::Game; }, 12.0f)) << "the advert's reward starts it";
    EXPECT_EQ(app.Board()->BuffList(), (HazardList{0, 0, 0, 1}));
}

// A win that passes a wisdom milestone unlocks a gallery picture: the unlock walk plays in full,
// then the gallery opens by itself to reveal it, and the next level's start panel waits until the
// player has closed the gallery.
TEST_F(MapFlow, TheGalleryRevealFollowsTheWalkAndTheStartPanelFollowsTheGallery)
{
    Start([this] {
        LD().maxOpenLevel = 5;
        for (int i = 0; i < 4; ++i) LD().zhihuiNumNormal[static_cast<std::size_t>(i)] = 95;
    });
    const LevelGrid board = ImperfectBoard();
    StartFromMap(4, &board);
    WinBoard();
    BackToMap();
    ASSERT_TRUE(GC().hasNew);
    ViewPin& gallery = *UI().viewPin->GetBehaviour<ViewPin>();
    ASSERT_TRUE(app.RunUntil([this] { return !GC().hasNew; }, 3.0f)) << "the walk to level 6";
    EXPECT_TRUE(Button(5).parCicle->ActiveSelf());
    EXPECT_FALSE(PanelOpen()) << "the start panel waits for the gallery";
    ASSERT_TRUE(app.RunUntil([&] { return gallery.GetNode().ActiveSelf(); }, 1.0f));
    EXPECT_FALSE(PanelOpen());
    app.RunFor(2.0f);
    EXPECT_FALSE(PanelOpen()) << "nothing opens over the gallery";
    app.Tap(*gallery.btnClose);
    EXPECT_FALSE(gallery.GetNode().ActiveSelf()) << "its close button works";
    app.Step(2);
    ASSERT_TRUE(PanelOpen());
    EXPECT_EQ(Panel().textLevel->GetText()->String(), "Level 6");
}

// At a chapter's end the whole sequence plays in sight (marker, next chapter, mode switch) before
// the gallery opens.
TEST_F(MapFlow, AtAChaptersEndTheGalleryOpensOnceTheSequenceHasPlayed)
{
    Start([this] {
        LD().maxOpenLevel = 10;
        for (int i = 0; i < 9; ++i) LD().zhihuiNumNormal[static_cast<std::size_t>(i)] = 99;
        LD().stateStarReward[1] = 1;   // 400 was passed before
    });
    const LevelGrid board = ImperfectBoard();
    StartFromMap(9, &board);
    WinBoard();
    BackToMap();
    ASSERT_GE(LD().GetZhihuiNum(), 900);
    ViewPin& gallery = *UI().viewPin->GetBehaviour<ViewPin>();
    float t = 0.0f;
    bool markerOpened = false, modeCame = false;
    ASSERT_TRUE(RunCounting(
        [&] {
            markerOpened = markerOpened || Map().objPanelBtnBig->ActiveSelf();
            modeCame = modeCame || Map().buttonModel->ActiveSelf();
            return gallery.GetNode().ActiveSelf();
        },
        8.0f, t));
    EXPECT_NEAR(t, 5.3f + SelectLevel::GalleryRevealDelay, 0.05f) << "after the sequence's end";
    EXPECT_TRUE(markerOpened) << "the marker opened in sight";
    EXPECT_TRUE(modeCame) << "and the mode switch came";
    EXPECT_EQ(Map().CurrentPage(), 0) << "over the chapter's own page";
}
