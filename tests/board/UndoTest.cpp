// The undo while planning: turns taken back through the button and the keys, the exact state it
// returns to, what it leaves alone (the perfect clear, hard mode's step limit) and when it waits.
#include <cmath>
#include <cstdint>
#include <vector>

#include "BoardPlay.h"
#include "board/rules/BoardEval.h"
#include "board/rules/LevelCatalog.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

// Everything the undo must give back: every unit's state, angle and picture, the lit set and the
// lit count.
struct BoardState {
    std::vector<int> states, angles;
    std::vector<bool> lit;
    int litCount = 0;
    bool operator==(const BoardState&) const = default;
};

BoardState Snapshot(const Game& g)
{
    BoardState s;
    for (int i = 0; i < g.UnitCount(); ++i) {
        const UnitCicle& u = *g.UnitAtChild(i);
        s.states.push_back(u.RotateState());
        s.angles.push_back(u.RotateNowAngel());
        s.lit.push_back(u.IsJH());
    }
    s.litCount = GameController::GetInstance().gameCurrentJHNum;
    return s;
}

// The pictures stand at the units' angles (once their tweens are over).
void ExpectPicturesAtTheirAngles(const Game& g)
{
    for (int i = 0; i < g.UnitCount(); ++i) {
        const UnitCicle& u = *g.UnitAtChild(i);
        const float turned = u.GetNode().RotationZ() - static_cast<float>(u.RotateNowAngel());
        const float off = std::fmod(std::fabs(turned), 360.0f);
        EXPECT_TRUE(off < 0.01f || off > 359.99f) << "unit " << i << " shows " << u.GetNode().RotationZ()
                                                  << " at angle " << u.RotateNowAngel();
    }
}

bool HasLauncher(int level)
{
    for (const auto& line : LevelCatalog::NormalGrid(level))
        for (int code : line)
            if (DecodeCell(code).kind == kKindLauncher) return true;
    return false;
}

} // namespace

class Undo : public BoardPlay {
protected:
    // The units a tap turns.
    std::vector<UnitCicle*> Turnable()
    {
        std::vector<UnitCicle*> units;
        for (int i = 0; i < G().UnitCount(); ++i) {
            UnitCicle* u = G().UnitAtChild(i);
            if (IsTurnableKind(u->ImageID()) && !u->IsLock()) units.push_back(u);
        }
        return units;
    }
    void Tap(UnitCicle& u)
    {
        app.TapCanvas(TestApp::TapPoint(u.GetNode()));
        app.RunFor(0.25f);
    }
    // The undo by its button or one of its keys, in turn.
    void TakeBack(int way)
    {
        switch (way % 4) {
        case 0: app.Tap(*G().buttonUndo); break;
        case 1: app.Press(cl::Key::Z); break;
        case 2: app.Press(cl::Key::Backspace); break;
        default: app.Press(cl::Key::PadY); break;
        }
        app.RunFor(0.25f);
    }
};

// Random taps and undos on catalogue boards: every undo gives back exactly the board as it stood
// before the tap it takes back. (Boards with a random launcher are left out: its aim hops by
// chance, so its lit set is not a function of the states alone.)
TEST_F(Undo, GivesBackTheExactBoardAfterAnySequenceOfTurnsAndUndos)
{
    cl::Random rng(2027);
    int undos = 0;
    for (int level : {4, 17, 23, 38, 45, 56, 63, 77, 84, 99, 112, 128, 141}) {
        if (HasLauncher(level)) continue;
        SCOPED_TRACE(level);
        Open(level, false);
        const std::vector<UnitCicle*> units = Turnable();
        ASSERT_FALSE(units.empty());
        std::vector<BoardState> before;
        for (int op = 0; op < 36; ++op) {
            const bool undo = !before.empty() && rng.Range(0, 3) == 0;
            if (undo) {
                TakeBack(undos++);
                EXPECT_EQ(Snapshot(G()), before.back()) << "after undo " << undos;
                before.pop_back();
            } else {
                before.push_back(Snapshot(G()));
                Tap(*units[static_cast<std::size_t>(rng.Range(0, static_cast<int>(units.size())))]);
            }
            ASSERT_EQ(G().UndoSteps(), static_cast<int>(before.size()));
        }
        // Back to the board as it opened, and no further.
        while (!before.empty()) {
            TakeBack(undos++);
            EXPECT_EQ(Snapshot(G()), before.back());
            before.pop_back();
        }
        const BoardState opened = Snapshot(G());
        TakeBack(0);
        EXPECT_EQ(Snapshot(G()), opened) << "nothing left to take back";
        ExpectPicturesAtTheirAngles(G());
    }
    EXPECT_GT(undos, 100);
}

// The rules count the state: turns taken back cost nothing of the perfect clear. The taps stay
// counted (the run's tap count and turns include the undone ones).
TEST_F(Undo, PerfectClearAfterUndosIsPerfect)
{
    Open(6, false);
    std::vector<UnitCicle*> units = Turnable();
    for (UnitCicle* u : units) Tap(*u);
    for (std::size_t i = 0; i < units.size(); ++i) TakeBack(static_cast<int>(i));
    EXPECT_EQ(G().UndoSteps(), 0);
    EXPECT_EQ(G().UndoCount(), static_cast<int>(units.size()));
    const int turnsBefore = GC().clickRight;
    app.TurnBoardToWin();
    const int solvingTurns = GC().clickRight - turnsBefore;
    EXPECT_EQ(GC().gameCurrentJHNum, GC().gameTotalSignNum);
    Launch();
    ASSERT_TRUE(RunToDecision());
    EXPECT_TRUE(runner->won);
    EXPECT_TRUE(runner->perfect);
    EXPECT_EQ(GC().clickRight, static_cast<int>(units.size()) + solvingTurns);
    EXPECT_EQ(runner->taps, static_cast<int>(units.size()) + solvingTurns);
}

// Hard mode has no undo: no button, the keys do nothing, and the step limit counts every turn.
TEST_F(Undo, HardModeHasNoneAndItsStepLimitIsUntouched)
{
    Open(24, true);   // page 3: the step limit
    ASSERT_TRUE(InRun(G().BuffList(), Hazard::StepLimit));
    EXPECT_FALSE(G().buttonUndo->ActiveSelf());
    UnitCicle* unit = nullptr;
    for (int i = 0; i < G().UnitCount() && !unit; ++i)
        if (IsTurnableKind(G().UnitAtChild(i)->ImageID()) && !G().UnitAtChild(i)->IsLock()) unit = G().UnitAtChild(i);
    ASSERT_NE(unit, nullptr);
    const int steps = G().NumBushuClick();
    Tap(*unit);
    const int state = unit->RotateState();
    EXPECT_EQ(G().NumBushuClick(), steps - 1);
    for (int way = 1; way < 4; ++way) TakeBack(way);
    G().ClickUndo();
    EXPECT_EQ(unit->RotateState(), state);
    EXPECT_EQ(G().NumBushuClick(), steps - 1);
    EXPECT_EQ(G().NumBushu(), 1);
    EXPECT_FALSE(G().CanUndo());
}

// The undo waits while something else decides the next tap, and forgets what the launch or a new
// board leaves behind.
TEST_F(Undo, WaitsForTheWinHelpAndForgetsAtTheLaunch)
{
    Open(12, false);
    UnitCicle& unit = *Turnable().front();
    Tap(unit);
    ASSERT_TRUE(G().CanUndo());
    EXPECT_EQ(G().buttonUndo->color.a, 1.0f);

    G().GuidShow();   // a hint leads the taps
    app.Step(1);
    EXPECT_FALSE(G().CanUndo());
    EXPECT_LT(G().buttonUndo->color.a, 1.0f) << "the button dims while it cannot act";
    const BoardState hinted = Snapshot(G());
    TakeBack(1);
    EXPECT_EQ(Snapshot(G()), hinted);
    app.RunFor(3.1f);   // the hint times out
    EXPECT_TRUE(G().CanUndo());

    Open(12, false);
    EXPECT_EQ(G().UndoSteps(), 0) << "a new board starts with nothing to take back";
    Tap(*Turnable().front());
    Launch();
    app.RunFor(0.5f);
    EXPECT_EQ(G().UndoSteps(), 0);
    EXPECT_FALSE(G().CanUndo());
}

// A new player's first level: the tutorial's guide points at the one elf to turn, and the undo
// cannot take its turn back while the guide leads on to the launch.
TEST(UndoTutorial, WaitsWhileTheFirstLevelsGuideShows)
{
    TestApp app;
    UIManager& ui = *app.Screens();
    app.RunFor(UIManager::HideLogoDelay + 0.1f);
    ASSERT_TRUE(app.RunUntil([&] { return ui.CurrentStep() == UIStep::Game; }, 6.0f));
    app.RunUntil([&] { return !ui.panelCloud->ActiveSelf(); }, 5.0f);
    app.RunFor(1.05f);
    Game& g = *app.Board();
    ASSERT_TRUE(g.IsShowGuid());
    app.TurnBoardToWin();
    app.RunUntil([&] { return !ui.objClickNotRect->ActiveSelf(); }, 3.0f);
    ASSERT_TRUE(g.IsShowGuid()) << "the guide points at the launch";
    EXPECT_EQ(g.UndoSteps(), 1);
    EXPECT_FALSE(g.CanUndo());
    const int state = g.UnitAtChild(1)->RotateState();
    app.Press(cl::Key::Z);
    app.RunFor(0.25f);
    EXPECT_EQ(g.UnitAtChild(1)->RotateState(), state);
}
