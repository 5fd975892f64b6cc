#include <gtest/gtest.h>

#include "board/rules/LevelCatalog.h"
#include "board/rules/Solver.h"

namespace {

TEST(Solver, FewestTapsOnTheFixedRows)
{
    const struct {
        int level;
        int taps;
    } cases[] = {{0, 1}, {1, 2}, {2, 1}, {50, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const LevelGrid g = LevelCatalog::NormalGrid(c.level);
        const Board b = MakeBoard(g, false, LevelCatalog::FirstLine(c.level, false, g));
        const SolveResult r = Solve(b, b.InitialStates());
        EXPECT_TRUE(r.perfect);
        EXPECT_EQ(r.minTaps, c.taps);
        // The states it reports really are a perfect clear.
        const PlanResult p = Plan(b, r.best);
        const RunResult run = ::Run(b, r.best, p);
        EXPECT_TRUE(run.won && run.perfect && run.GamePerfect(b));
    }
}

TEST(Solver, HardLevelFromAScrambleAndUnsolvableBoards)
{
    // Hard level 1 with every unit turned once: three taps each undo it.
    const LevelGrid h1 = LevelCatalog::HardGrid(1);
    const Board b = MakeBoard(h1, true, 4);
    BoardStates s = b.InitialStates();
    for (int cell : {CellIndex(2, 2), CellIndex(3, 1), CellIndex(3, 3), CellIndex(4, 2)}) s[cell] = s[cell] % 4 + 1;
    const SolveResult r = Solve(b, s);
    EXPECT_TRUE(r.perfect);
    EXPECT_EQ(r.minTaps, 12);

    // No state of the first unit reaches the core.
    LevelGrid far{};
    for (auto& l : far) l.fill(-1);
    far[0][0] = 61;
    far[4][2] = 1;
    const Board fb = MakeBoard(far, false, 4);
    const SolveResult none = Solve(fb, fb.InitialStates());
    EXPECT_FALSE(none.solvable);
    EXPECT_FALSE(none.perfect);
    EXPECT_EQ(none.minTaps, -1);

    // A core reached, but a second counted unit out of every reach: won, never perfect.
    LevelGrid partial = far;
    partial[3][2] = 61;
    partial[0][0] = 5;
    const Board pb = MakeBoard(partial, false, 4);
    const SolveResult part = Solve(pb, pb.InitialStates());
    EXPECT_FALSE(part.perfect);
}

TEST(Solver, TapsBetweenStates)
{
    EXPECT_EQ(TapsBetween(1, 4, 1), 1);
    EXPECT_EQ(TapsBetween(1, 1, 4), 3);
    EXPECT_EQ(TapsBetween(15, 2, 1), 1);
    EXPECT_EQ(TapsBetween(18, 1, 1), 0);
}

}  // namespace
