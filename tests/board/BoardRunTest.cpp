// Level runs played through the pointer: planning, the launch, the chain and the decision.
#include <functional>
#include <string>
#include <vector>

#include "BoardPlay.h"
#include "board/ButtonStart.h"
#include "platform/Scene.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

constexpr float Frame = TestApp::FrameTime;

UIStep Step() { return UIManager::GetInstance()->currentUIStep; }

}  // namespace

// Level 0: the first unit points left; one tap turns it up at the core.
TEST_F(BoardPlay, LevelZeroIsLitByOneTapAndWonPerfectly)
{
    Open(0, false);
    UnitCicle& first = At(3, 2);
    UnitCicle& core = At(2, 2);
    EXPECT_TRUE(first.isJH);
    EXPECT_FALSE(core.isJH);
    EXPECT_EQ(GC().gameCurrentJHNum, 1);

    TapUnit(3, 2);
    EXPECT_EQ(first.rotateState, 1);
    EXPECT_EQ(first.rotateNowAngel, 0);
    EXPECT_TRUE(core.isJH);
    EXPECT_EQ(GC().gameCurrentJHNum, GC().gameTotalSignNum);
    ASSERT_NE(core.objZD, nullptr);
    EXPECT_TRUE(core.objZD->ActiveSelf()) << "the lit core shows its own effect";

    Launch();
    float coreStart = -1.0f, coreEnd = -1.0f;
    const bool decided = app.RunUntil([&] {
        if (runner->decided) return true;
        if (coreStart < 0 && core.currentUnitState == unitCicleState::shoot) coreStart = G().gameTime;
        if (coreEnd < 0 && core.currentUnitState == unitCicleState::end) coreEnd = G().gameTime;
        return false;
    }, 10.0f);
    ASSERT_TRUE(decided);
    EXPECT_TRUE(runner->won);
    EXPECT_TRUE(runner->perfect);
    EXPECT_EQ(GC().gameDestroySignNum, 2);
    EXPECT_EQ(Step(), UIStep::Win);
    // The core fires for 1 s; the quiet timer runs from the last start, so the run is decided 3 s
    // after the core started, once the core has ended.
    EXPECT_NEAR(coreEnd - coreStart, 1.0f, 2 * Frame);
    EXPECT_NEAR(runner->runTime - coreStart, 3.0f, 2 * Frame);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundGameLose"), 0);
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
        EXPECT_EQ(At(2, 2).isJH, c.won) << "the core is lit exactly when the plan reaches it";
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
    const Grid7x5 grid = MakeGrid({{2, 2, 61}, {3, 2, 10001}, {3, 1, 1}, {4, 1, 1}, {4, 2, 28}});
    Open(120, false, grid);
    UnitCicle& locked = At(3, 2);
    ASSERT_TRUE(locked.isLock);
    EXPECT_FALSE(locked.isJH) << "reached once, by (4, 2) only";
    EXPECT_FALSE(At(2, 2).isJH);
    EXPECT_EQ(GC().gameCurrentJHNum, 3);

    TapUnit(3, 1);   // now fires right into (3, 2): a second reach
    EXPECT_TRUE(locked.isJH);
    EXPECT_TRUE(At(2, 2).isJH);
    EXPECT_EQ(GC().gameCurrentJHNum, GC().gameTotalSignNum);

    Launch();
    float firstStart = -1.0f, unlockedAt = -1.0f, lockedStart = -1.0f;
    UnitCicle& first = At(4, 2);
    ASSERT_TRUE(app.RunUntil([&] {
        if (runner->decided) return true;
        if (firstStart < 0 && first.currentUnitState != unitCicleState::wait) firstStart = G().gameTime;
        if (unlockedAt < 0 && !locked.isLock) {
            unlockedAt = G().gameTime;
            EXPECT_EQ(locked.currentUnitState, unitCicleState::wait) << "the unlocking hit does not fire it";
        }
        if (lockedStart < 0 && locked.currentUnitState != unitCicleState::wait) lockedStart = G().gameTime;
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
        const Grid7x5 grid = c.hard ? MakeGrid({{2, 2, 61}, {4, 2, 9}}, 0)
                                    : MakeGrid({{2, 2, 61}, {3, 2, 0}, {4, 2, 9}});
        Open(120, c.hard, grid);
        ASSERT_EQ(G().firstJH_Line, 4);
        TurnTo(4, 2, G().mapDataArrayWinIndex[4][2]);   // hard mode scrambled it
        UnitCicle& stone = At(3, 2);
        ASSERT_FALSE(stone.GetNode().ActiveSelf()) << "a stone slot starts hidden";
        if (c.stoneShown) {
            stone.StoneShow();   // as the stone hazard shows it
            G().ResetJhState();
            app.RunFor(0.6f);
        }
        EXPECT_EQ(At(2, 2).isJH, c.passes);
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
    EXPECT_EQ(G().currentGameState, GameState::GameWait);
    EXPECT_TRUE(G().buttonStart->isDown);
    EXPECT_EQ(app.Host().VibrateCount() - vibrations, 5) << "a pulse every half second held";
    app.RunFor(0.2f);
    EXPECT_EQ(G().currentGameState, GameState::GameShoot);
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
    EXPECT_EQ(G().currentGameState, GameState::GameWait);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundShoot"), 0);

    // A new press launches; holding no longer vibrates in this run.
    const int vibrations = app.Host().VibrateCount();
    app.GetScene().PointerDown(button);
    app.RunFor(1.1f);
    EXPECT_EQ(app.Host().VibrateCount(), vibrations);
    app.GetScene().PointerUp(button);
    app.Step(2);
    EXPECT_EQ(G().currentGameState, GameState::GameShoot);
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
        const int state = unit.rotateState;
        G().numBushuClick = c.stepsLeft;
        TapUnit(3, 2);
        EXPECT_EQ(unit.rotateState != state, c.turns);
        UIManager& ui = *UIManager::GetInstance();
        EXPECT_EQ(Step() == UIStep::TipsPanel, !c.turns);
        EXPECT_EQ(ui.tipText, c.turns ? "" : Game::kTipNoSteps);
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
        Grid7x5 grid = MakeGrid({{3, 2, 61}});
        int placed = 1;
        for (int cell = 0; cell < 35 && placed < c.counted; ++cell)
            if (cell / 5 != 3) grid[cell / 5][cell % 5] = 1, ++placed;
        if (c.uncounted > 0) grid[6][0] = 1000;
        if (c.uncounted > 1) grid[6][1] = 0;
        Open(120, false, grid);
        EXPECT_EQ(GC().gameTotalSignNum, c.counted);
        EXPECT_EQ(G().numBushuClick, c.budget);
    }
}

TEST_F(BoardPlay, HardLevelTenFirstPlayHasTwoSteps)
{
    Open(10, true);
    EXPECT_EQ(G().numBushuClick, 2);
    LocalData::GetInstance().zhihuiNumHard[10] = 70;
    Open(10, true);
    EXPECT_EQ(G().numBushuClick, 10);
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
                    if (G().mapDataArray[line][row] != -1) TurnTo(line, row, G().mapDataArrayWinIndex[line][row]);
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
