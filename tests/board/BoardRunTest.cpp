// Level runs played through the pointer: planning, the launch, the chain and the decision.
#include <functional>
#include <string>
#include <vector>

#include "BoardPlay.h"
#include "board/ButtonStart.h"
#include "platform/Scene.h"
#include "screens/TipsPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

constexpr float Frame = TestApp::FrameTime;

UIStep Step() { return UIManager::GetInstance()->CurrentStep(); }

}  // namespace

// Level 0: the first unit points left; one tap turns it up at the core.
TEST_F(BoardPlay, LevelZeroIsLitByOneTapAndWonPerfectly)
{
    GC().stateZhen = 1;
    Open(0, false);
    UnitCicle& first = At(3, 2);
    UnitCicle& core = At(2, 2);
    EXPECT_TRUE(first.IsJH());
    EXPECT_FALSE(core.IsJH());
    EXPECT_EQ(GC().gameCurrentJHNum, 1);

    TapUnit(3, 2);
    EXPECT_EQ(first.RotateState(), 1);
    EXPECT_EQ(first.RotateNowAngel(), 0);
    EXPECT_TRUE(core.IsJH());
    EXPECT_EQ(GC().gameCurrentJHNum, GC().gameTotalSignNum);
    ASSERT_NE(core.objZD, nullptr);
    EXPECT_TRUE(core.objZD->ActiveSelf()) << "the lit core shows its own effect";

    Launch();
    float coreStart = -1.0f, coreEnd = -1.0f;
    const bool decided = app.RunUntil([&] {
        if (runner->decided) return true;
        if (coreStart < 0 && core.CurrentUnitState() == unitCicleState::shoot) coreStart = G().GameTime();
        if (coreEnd < 0 && core.CurrentUnitState() == unitCicleState::end) coreEnd = G().GameTime();
        return false;
    }, 10.0f);
    ASSERT_TRUE(decided);
    EXPECT_TRUE(runner->won);
    EXPECT_TRUE(runner->perfect);
    EXPECT_EQ(GC().gameDestroySignNum, 2);
    EXPECT_EQ(Step(), UIStep::Win);
    EXPECT_EQ(runner->ResultLine().rfind("level 1 normal won perfect ", 0), 0u) << runner->ResultLine();
    EXPECT_NE(runner->ResultLine().find(" 1 taps"), std::string::npos) << runner->ResultLine();
    // The core fires for 1 s; the quiet timer runs from the last start, so the run is decided 3 s
    // after the core started, once the core has ended.
    EXPECT_NEAR(coreEnd - coreStart, 1.0f, 2 * Frame);
    EXPECT_NEAR(runner->runTime - coreStart, 3.0f, 2 * Frame);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundGameLose"), 0);
    // Every note token arrived before the decision: 1 from the first unit, 12 from the core fill
    // the bar (600 / 13 per token) to the full mark.
    EXPECT_EQ(G().NoteBarX(), 0.0f);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundGetSound"), 1);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundGetSoundMost"), 1);
    EXPECT_GE(app.Host().VibrateCount(), 1) << "the core's burst shakes the board";
}

// Level 1: the first unit must turn to fire left up the column at (4..2, 1); (2, 1) must turn
// right into the core. A tap on (3, 1) turns it off the path.
TEST_F(BoardPlay, LevelOneIsLostAfterAWrongTap)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> taps;
        bool won;
    };
    const Case cases[] = {
        {"solved", {{4, 2}, {2, 1}}, true},
        {"one wrong tap", {{4, 2}, {2, 1}, {3, 1}}, false},
        {"untouched", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1, false);
        for (auto [line, row] : c.taps) TapUnit(line, row);
        EXPECT_EQ(At(2, 2).IsJH(), c.won) << "the core is lit exactly when the plan reaches it";
        const int loseSounds = app.Audio().CountOneShots("sfx/SoundGameLose");
        Launch();
        ASSERT_TRUE(RunToDecision());
        EXPECT_EQ(runner->won, c.won);
        EXPECT_EQ(Step(), c.won ? UIStep::Win : UIStep::Lose);
        EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundGameLose") - loseSounds, c.won ? 0 : 1);
    }
}

// (4, 2) fires left round (4, 1) → (3, 1) and straight up into the locked (3, 2), which fires up
// into the core. A locked unit needs two reaches to light and two hits to fire.
TEST_F(BoardPlay, LockedUnitLightsOnTheSecondReachAndFiresOnTheSecondHit)
{
    const LevelGrid grid = MakeGrid({{2, 2, 61}, {3, 2, 10001}, {3, 1, 1}, {4, 1, 1}, {4, 2, 28}});
    Open(120, false, grid);
    UnitCicle& locked = At(3, 2);
    ASSERT_TRUE(locked.IsLock());
    EXPECT_FALSE(locked.IsJH()) << "reached once, by (4, 2) only";
    EXPECT_FALSE(At(2, 2).IsJH());
    EXPECT_EQ(GC().gameCurrentJHNum, 3);

    TapUnit(3, 1);   // now fires right into (3, 2): a second reach
    EXPECT_TRUE(locked.IsJH());
    EXPECT_TRUE(At(2, 2).IsJH());
    EXPECT_EQ(GC().gameCurrentJHNum, GC().gameTotalSignNum);

    Launch();
    float firstStart = -1.0f, unlockedAt = -1.0f, lockedStart = -1.0f;
    UnitCicle& first = At(4, 2);
    ASSERT_TRUE(app.RunUntil([&] {
        if (runner->decided) return true;
        if (firstStart < 0 && first.CurrentUnitState() != unitCicleState::wait) firstStart = G().GameTime();
        if (unlockedAt < 0 && !locked.IsLock()) {
            unlockedAt = G().GameTime();
            EXPECT_EQ(locked.CurrentUnitState(), unitCicleState::wait) << "the unlocking hit does not fire it";
        }
        if (lockedStart < 0 && locked.CurrentUnitState() != unitCicleState::wait) lockedStart = G().GameTime();
        return false;
    }, 15.0f));
    EXPECT_NEAR(unlockedAt - firstStart, 0.36f, 2 * Frame) << "first hit: from (4, 2)";
    EXPECT_NEAR(lockedStart - firstStart, 3 * 0.36f, 2 * Frame) << "second hit: from (3, 1), two steps later";
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundLockBoom"), 1);
    EXPECT_TRUE(runner->won);
    EXPECT_TRUE(runner->perfect);
}

// (4, 2) fires two cells up into the core over (3, 2), a stone slot.
TEST_F(BoardPlay, TwoCellShotIsBlockedByAShownStoneInHardModeOnly)
{
    struct Case {
        const char* name;
        bool hard;
        bool stoneShown;
        bool passes;
    };
    const Case cases[] = {
        {"hard, stone shown", true, true, false},
        {"hard, stone hidden", true, false, true},
        {"normal, stone shown", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelGrid grid = c.hard ? MakeGrid({{2, 2, 61}, {4, 2, 9}}, 0)
                                    : MakeGrid({{2, 2, 61}, {3, 2, 0}, {4, 2, 9}});
        Open(120, c.hard, grid);
        ASSERT_EQ(G().FirstJHLine(), 4);
        TurnTo(4, 2, G().MapDataArrayWinIndex()[4][2]);   // hard mode scrambled it
        UnitCicle& stone = At(3, 2);
        ASSERT_FALSE(stone.GetNode().ActiveSelf()) << "a stone slot starts hidden";
        if (c.stoneShown) {
            stone.StoneShow();   // as the stone hazard shows it
            G().ResetJhState();
            app.RunFor(0.6f);
        }
        EXPECT_EQ(At(2, 2).IsJH(), c.passes);
        Launch();
        ASSERT_TRUE(RunToDecision());
        EXPECT_EQ(runner->won, c.passes);
        if (c.passes) {
            EXPECT_TRUE(runner->perfect) << "the stone slot never counts";
        }
    }
}

TEST_F(BoardPlay, HoldingTheButtonThreeSecondsLaunches)
{
    GC().stateZhen = 1;
    Open(0, false);
    TapUnit(3, 2);
    const int vibrations = app.Host().VibrateCount();
    app.GetScene().PointerDown(ButtonPoint());
    app.RunFor(2.9f);
    EXPECT_EQ(G().CurrentGameState(), GameState::GameWait);
    EXPECT_TRUE(G().buttonStart->isDown);
    EXPECT_EQ(app.Host().VibrateCount() - vibrations, 5) << "a pulse every half second held";
    app.RunFor(0.2f);
    EXPECT_EQ(G().CurrentGameState(), GameState::GameShoot);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundShoot"), 1);
    app.GetScene().PointerUp(ButtonPoint());
    app.Step(2);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundShoot"), 1) << "the later release does nothing";
    ASSERT_TRUE(RunToDecision());
    EXPECT_TRUE(runner->won);
}

TEST_F(BoardPlay, SlidingOffTheButtonCancels)
{
    GC().stateZhen = 1;
    Open(0, false);
    TapUnit(3, 2);
    const cl::Vec2 button = ButtonPoint();
    const cl::Vec2 away{button.x, button.y + 400.0f};
    app.GetScene().PointerDown(button);
    app.Step(3);
    app.GetScene().PointerMove(away);
    app.Step(1);
    ButtonStart& bs = *G().buttonStart;
    EXPECT_FALSE(bs.isDown);
    EXPECT_TRUE(bs.isExit);
    EXPECT_FALSE(bs.parLine->ActiveSelf()) << "the aim line goes with the cancel";
    app.GetScene().PointerUp(away);
    app.RunFor(3.5f);   // past the hold time too
    EXPECT_EQ(G().CurrentGameState(), GameState::GameWait);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundShoot"), 0);

    // A new press launches; holding no longer vibrates in this run.
    const int vibrations = app.Host().VibrateCount();
    app.GetScene().PointerDown(button);
    app.RunFor(1.1f);
    EXPECT_EQ(app.Host().VibrateCount(), vibrations);
    app.GetScene().PointerUp(button);
    app.Step(2);
    EXPECT_EQ(G().CurrentGameState(), GameState::GameShoot);
}

TEST_F(BoardPlay, HardModeTapWithoutStepsLeftIsRefusedWithTheTip)
{
    struct Case {
        int stepsLeft;
        bool turns;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.stepsLeft);
        Open(0, true);   // the core over a kind-1 unit
        UnitCicle& unit = At(3, 2);
        const int state = unit.RotateState();
        G().SetStepsLeftForTests(c.stepsLeft);
        TapUnit(3, 2);
        EXPECT_EQ(unit.RotateState() != state, c.turns);
        UIManager& ui = *UIManager::GetInstance();
        EXPECT_EQ(Step() == UIStep::TipsPanel, !c.turns);
        if (!c.turns) {
            EXPECT_EQ(ui.tips->Text(), Game::kTipNoSteps);
        }
        app.RunFor(3.1f);   // the tip closes and gives the board its step back
        EXPECT_EQ(Step(), UIStep::Game);
    }
}

TEST_F(BoardPlay, StepBudgetIsTwiceTheCountedUnitsAndAtLeastTen)
{
    struct Case {
        int counted;
        int uncounted;   // stone slots and a teleport on the same board
        int budget;
    };
    for (const Case c : {Case{4, 2, 10}, Case{5, 0, 10}, Case{6, 1, 12}, Case{8, 2, 16}}) {
        SCOPED_TRACE(c.counted);
        LevelGrid grid = MakeGrid({{3, 2, 61}});
        int placed = 1;
        for (int cell = 0; cell < 35 && placed < c.counted; ++cell)
            if (cell / 5 != 3) grid[cell / 5][cell % 5] = 1, ++placed;
        if (c.uncounted > 0) grid[6][0] = 1000;
        if (c.uncounted > 1) grid[6][1] = 0;
        Open(120, false, grid);
        EXPECT_EQ(GC().gameTotalSignNum, c.counted);
        EXPECT_EQ(G().NumBushuClick(), c.budget);
    }
}

TEST_F(BoardPlay, HardLevelTenFirstPlayHasTwoSteps)
{
    Open(10, true);
    EXPECT_EQ(G().NumBushuClick(), 2);
    LocalData::GetInstance().zhihuiNumHard[10] = 70;
    Open(10, true);
    EXPECT_EQ(G().NumBushuClick(), 10);
}

namespace {

std::size_t CountNodes(const cl::Node& n)
{
    std::size_t count = 1;
    for (std::size_t i = 0; i < n.ChildCount(); ++i) count += CountNodes(n.GetChild(i));
    return count;
}

std::size_t CountNodes(const cl::Scene& scene)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) count += CountNodes(scene.GetRoot(i));
    return count;
}

}  // namespace

TEST_F(BoardPlay, ClearLeavesNoNodeBehind)
{
    // Note tokens still in flight and a board torn down both by a win and by a loss.
    G().Clear();
    app.Step(1);
    const std::size_t empty = CountNodes(app.GetScene());
    for (bool solve : {true, false}) {
        SCOPED_TRACE(solve ? "won" : "lost");
        Open(12, false);
        EXPECT_GT(CountNodes(app.GetScene()), empty);
        if (solve) {
            for (int line = 0; line < 7; ++line)
                for (int row = 0; row < 5; ++row)
                    if (G().MapDataArray()[line][row] != -1) TurnTo(line, row, G().MapDataArrayWinIndex()[line][row]);
        }
        Launch();
        ASSERT_TRUE(RunToDecision());
        EXPECT_EQ(runner->won, solve);
        app.Step(1);
        EXPECT_EQ(G().unitCiclePanel->ChildCount(), 0u);
        EXPECT_EQ(G().RewardPanel->ChildCount(), 0u);
        EXPECT_EQ(CountNodes(app.GetScene()), empty);
    }
}

// One tap turns a unit one state clockwise: the angle steps by the kind's turn and wraps past a
// full turn to 0 (kinds 5 and 6 have four states over half a turn, kind 15 two over 45 degrees).
TEST_F(BoardPlay, TapTurnsOneStateClockwise)
{
    struct Case {
        int code;
        std::vector<std::pair<int, int>> afterTaps;   // (state, angle) after each tap
    };
    const Case cases[] = {
        {4, {{1, 0}, {2, -90}, {3, -180}, {4, -270}, {1, 0}}},
        {20, {{1, -180}, {2, -225}, {3, -270}, {4, -315}, {1, 0}}},
        {57, {{2, -45}, {1, -90}, {2, -135}, {1, -180}, {2, -225}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Open(120, false, MakeGrid({{2, 2, 61}, {4, 2, c.code}}));
        UnitCicle& u = At(4, 2);
        for (auto [state, angle] : c.afterTaps) {
            TapUnit(4, 2);
            EXPECT_EQ(u.RotateState(), state);
            EXPECT_EQ(u.RotateNowAngel(), angle);
            EXPECT_NEAR(u.GetNode().RotationZ(), static_cast<float>(angle), 0.01f) << "the turn tween has ended";
        }
    }
}

// Taps the gates refuse: the first second of a run, a unit still bouncing, a locked unit.
TEST_F(BoardPlay, RefusedTapsTurnNothing)
{
    Open(120, false, MakeGrid({{2, 2, 61}, {3, 2, 10001}, {4, 2, 1}}));
    runner->Open();   // a fresh run: its first second refuses taps
    UnitCicle* first = &At(4, 2);
    app.TapCanvas(TestApp::TapPoint(first->GetNode()));
    EXPECT_EQ(first->RotateState(), 1) << "first second";
    app.RunFor(1.05f);

    app.TapCanvas(TestApp::TapPoint(first->GetNode()));
    EXPECT_EQ(first->RotateState(), 2);
    app.RunFor(0.12f);   // debounce over, bounce still running
    app.TapCanvas(TestApp::TapPoint(first->GetNode()));
    EXPECT_EQ(first->RotateState(), 2) << "still bouncing";

    const int lockClicks = app.Audio().CountOneShots("sfx/SoundLockClick");
    TapUnit(3, 2);
    EXPECT_EQ(At(3, 2).RotateState(), 1) << "locked";
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundLockClick") - lockClicks, 1);
}

// (4, 2) fires up into the core, right into a hidden stone slot and left into a teleport. Both
// start (the stone plays its hit) but neither is a counted unit, so neither counts as fired: the
// perfect check compares the fired count with the counted total. Nor does a unit started again
// after it ended (as a random launcher's star does) count twice.
TEST_F(BoardPlay, HitStoneSlotTeleportAndRestartDoNotCountAsFired)
{
    Open(120, false, MakeGrid({{3, 2, 61}, {4, 1, 1000}, {4, 2, 41}, {4, 3, 0}}));
    ASSERT_EQ(GC().gameTotalSignNum, 2);
    UnitCicle& teleport = At(4, 1);
    UnitCicle& stone = At(4, 3);
    UnitCicle& first = At(4, 2);
    Launch();
    bool teleportHit = false, stoneHit = false, restarted = false;
    ASSERT_TRUE(app.RunUntil([&] {
        if (runner->decided) return true;
        teleportHit = teleportHit || teleport.CurrentUnitState() != unitCicleState::wait;
        stoneHit = stoneHit || stone.CurrentUnitState() != unitCicleState::wait;
        if (!restarted && first.CurrentUnitState() == unitCicleState::end) {
            first.SetUnitState(unitCicleState::shoot);
            restarted = first.CurrentUnitState() == unitCicleState::shoot;
        }
        return false;
    }, 10.0f));
    EXPECT_TRUE(teleportHit);
    EXPECT_TRUE(stoneHit);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundStoneClickHit"), 1);
    EXPECT_EQ(GC().gameDestroySignNum, 2);
    EXPECT_TRUE(runner->won);
    EXPECT_TRUE(runner->perfect);
}

// The heartbeat of a low step budget beats at once and then every 5 s, while the board waits.
TEST_F(BoardPlay, HeartbeatBeatsEveryFiveSecondsWhilePlanning)
{
    Open(0, true);
    const std::string beat = "sfx/BuffSnakeEnd";
    app.RunFor(6.0f);
    EXPECT_EQ(app.Audio().CountOneShots(beat), 0) << "off until the step hazard starts it";
    G().StartHeartbeat(0.0f);
    app.RunFor(5.5f);
    EXPECT_EQ(app.Audio().CountOneShots(beat), 2);
    G().PauseGame();
    app.RunFor(6.0f);
    EXPECT_EQ(app.Audio().CountOneShots(beat), 2) << "only while planning";
}

// A new player's first level: the launch button is dead until the tutorial's tap on the first unit
// (unit index 2) has moved the tutorial to its step 2.
TEST_F(BoardPlay, FirstLevelTutorialLocksTheButtonUntilItsTap)
{
    LocalData& data = LocalData::GetInstance();
    data.maxOpenLevel = 1;
    Open(0, false);
    EXPECT_EQ(data.guidCurrentStep, 0);
    Launch();
    app.Step(2);
    EXPECT_EQ(G().CurrentGameState(), GameState::GameWait) << "locked before the tutorial tap";

    TapUnit(3, 2);
    EXPECT_EQ(At(3, 2).RotateState(), 1);
    app.RunFor(0.1f);   // the tutorial moves on 0.3 s after the tap
    EXPECT_EQ(data.guidCurrentStep, 2);
    app.RunFor(1.0f);   // its guide takes no taps in its first second
    Launch();
    app.Step(2);
    EXPECT_EQ(G().CurrentGameState(), GameState::GameShoot);
}

// The pause button pauses a waiting board, except on the first level; a paused board stands still.
TEST_F(BoardPlay, PauseButtonPausesPlanningBeyondTheFirstLevel)
{
    for (int level : {0, 1}) {
        SCOPED_TRACE(level);
        Open(level, false);
        app.TapCanvas(TestApp::TapPoint(*G().buttonHelp));
        const bool pauses = level != 0;
        EXPECT_EQ(G().CurrentGameState(), pauses ? GameState::GamePause : GameState::GameWait);
        EXPECT_EQ(Step(), pauses ? UIStep::Pause : UIStep::Game);
        if (!pauses) continue;
        // Paused: the panel covers the board, and the units and the launch ignore the player.
        UnitCicle& first = At(4, 2);
        const int state = first.RotateState();
        first.ClickUnit();
        G().ClickShoot();
        app.RunFor(4.0f);
        EXPECT_EQ(first.RotateState(), state);
        EXPECT_EQ(G().CurrentGameState(), GameState::GamePause);
        // Resume gives the board its planning back.
        app.Tap("Canvas/PausePanel/btnNo");
        EXPECT_EQ(G().CurrentGameState(), GameState::GameWait);
        EXPECT_EQ(Step(), UIStep::Game);
    }
}

// A tip over the board when the chain has gone quiet holds the decision: decided under the tip,
// the run ended with no panel and the board stayed frozen for good.
TEST_F(BoardPlay, ADecisionDueUnderATipWaitsForTheBoard)
{
    Open(1, false);
    Launch();
    app.RunFor(0.5f);
    app.Screens()->ShowOrHideUI(UIStep::TipsPanel, true, "level is lock");
    app.RunFor(2.9f);   // the chain has been quiet for over 3 s while the tip is up
    EXPECT_EQ(Step(), UIStep::TipsPanel);
    EXPECT_EQ(G().CurrentGameState(), GameState::GameShoot);
    EXPECT_FALSE(runner->decided);
    EXPECT_GT(G().UnitCount(), 0) << "the board stays until it is decided";
    ASSERT_TRUE(RunToDecision(5.0f)) << "the run is decided once the tip has gone";
    EXPECT_EQ(Step(), UIStep::Lose);
    app.Step(1);
    EXPECT_EQ(G().UnitCount(), 0);
}
