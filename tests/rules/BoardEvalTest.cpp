#include <gtest/gtest.h>

#include "board/rules/BoardEval.h"
#include "board/rules/LevelCatalog.h"

namespace {

LevelGrid Grid(int fill, std::initializer_list<std::array<int, 3>> cells)
{
    LevelGrid g{};
    for (auto& l : g) l.fill(fill);
    for (const auto& c : cells) g[c[0]][c[1]] = c[2];
    return g;
}

struct Outcome {
    bool allLit;
    bool won;
    bool perfect;
    int destroyed;
};

Outcome Evaluate(const LevelGrid& g, bool hard, const Hazards& hz = {}, const BoardStates* states = nullptr)
{
    const Board b = MakeBoard(g, hard, hard ? LevelCatalog::FirstLine(-1, true, g) : LevelCatalog::LowestLaunchLine(g));
    const BoardStates s = states ? *states : b.InitialStates();
    const PlanResult p = Plan(b, s, hz);
    const RunResult r = ::Run(b, s, p, hz);
    return {p.allLit, r.won, r.GamePerfect(b) && r.perfect, r.destroyCount};
}

TEST(BoardEval, LevelZeroNeedsOneTap)
{
    const LevelGrid g = LevelCatalog::NormalGrid(0);
    const Board b = MakeBoard(g, false, 3);
    BoardStates s = b.InitialStates();
    PlanResult p = Plan(b, s);
    EXPECT_EQ(p.litCount, 1);
    EXPECT_FALSE(::Run(b, s, p).won);
    s[CellIndex(3, 2)] = 1;  // one tap: state 4 → 1, up into the core
    p = Plan(b, s);
    EXPECT_TRUE(p.allLit);
    const RunResult r = ::Run(b, s, p);
    EXPECT_TRUE(r.won);
    EXPECT_TRUE(r.perfect);
    EXPECT_EQ(r.coreStep, 1);
}

// A locked unit at (2, 2) in front of the core, reached from (3, 2) and, over a detour, from (2, 1).
LevelGrid LockedBoard(bool secondPath)
{
    LevelGrid g = Grid(-1, {{1, 2, 61}, {2, 2, 10001}, {3, 2, 1}, {4, 2, 28}, {4, 1, 1}, {3, 1, 1}});
    if (secondPath) g[2][1] = 2;
    return g;
}

TEST(BoardEval, LockedUnitNeedsTwoReachesAndTwoHits)
{
    const Outcome twice = Evaluate(LockedBoard(true), false);
    EXPECT_TRUE(twice.allLit);
    EXPECT_TRUE(twice.won);
    EXPECT_TRUE(twice.perfect);
    EXPECT_EQ(twice.destroyed, 7);  // the unlocking hit does not count
    const Outcome once = Evaluate(LockedBoard(false), false);
    EXPECT_FALSE(once.allLit);
    EXPECT_FALSE(once.won);
}

TEST(BoardEval, NothingStartsOnceTheCoreHasEnded)
{
    // The first unit fires left into the core and right into a chain; the chain's units start
    // 1, 2 and 3 steps after the core: the last comes too late.
    const LevelGrid base = Grid(-1, {{4, 2, 19}, {4, 1, 61}, {4, 3, 2}, {4, 4, 1}, {3, 4, 1}});
    LevelGrid late = base;
    late[2][4] = 1;
    const struct {
        const LevelGrid* grid;
        bool perfect;
        int destroyed;
    } cases[] = {{&base, true, 5}, {&late, false, 5}};
    for (const auto& c : cases) {
        const Outcome o = Evaluate(*c.grid, false);
        EXPECT_TRUE(o.allLit);
        EXPECT_TRUE(o.won);
        EXPECT_EQ(o.perfect, c.perfect);
        EXPECT_EQ(o.destroyed, c.destroyed);
    }
}

TEST(BoardEval, ShownStoneBlocksTwoCellShotsInHardModeOnly)
{
    // Kind 3 jumps from (4, 2) over (3, 2) into the core at (2, 2).
    const LevelGrid hard = Grid(0, {{2, 2, 61}, {4, 2, 9}});
    Hazards stone;
    stone.stonesShown = std::uint64_t{1} << CellIndex(3, 2);
    EXPECT_TRUE(Evaluate(hard, true).won);
    EXPECT_FALSE(Evaluate(hard, true, stone).allLit);
    EXPECT_FALSE(Evaluate(hard, true, stone).won);
    const LevelGrid normal = Grid(-1, {{2, 2, 61}, {3, 2, 0}, {4, 2, 9}});
    EXPECT_TRUE(Evaluate(normal, false, stone).won);

    // A jump from the top-left cell is never tested.
    const LevelGrid corner = Grid(0, {{0, 2, 61}, {0, 0, 10}, {1, 0, 1}, {2, 1, 8}, {3, 2, 8}});
    Hazards topStone;
    topStone.stonesShown = std::uint64_t{1} << CellIndex(0, 1);
    const Outcome o = Evaluate(corner, true, topStone);
    EXPECT_TRUE(o.won);
    EXPECT_TRUE(o.perfect);
}

TEST(BoardEval, ShownStoneBelowTheFirstUnitCutsTheLaunch)
{
    const LevelGrid hard = LevelCatalog::HardGrid(0);
    Hazards stone;
    stone.stonesShown = std::uint64_t{1} << CellIndex(5, 2);
    const Outcome o = Evaluate(hard, true, stone);
    EXPECT_FALSE(o.allLit);
    EXPECT_FALSE(o.won);
    EXPECT_EQ(o.destroyed, 1);  // the stone takes the launch shot
}

TEST(BoardEval, ShotIntoAStoneSlotCountsAsFired)
{
    // Kind 5 up/down: the core above and the free cell below, a hidden stone slot in hard mode.
    const LevelGrid g = Grid(0, {{2, 2, 61}, {3, 2, 17}});
    const Outcome o = Evaluate(g, true);
    EXPECT_TRUE(o.won);
    EXPECT_EQ(o.destroyed, 3);
    EXPECT_FALSE(o.perfect);
}

TEST(BoardEval, LightningStopsAUnit)
{
    const LevelGrid g = LevelCatalog::HardGrid(0);
    Hazards strike;
    strike.struck = std::uint64_t{1} << CellIndex(2, 2);
    const Outcome o = Evaluate(g, true, strike);
    EXPECT_FALSE(o.allLit);
    EXPECT_FALSE(o.won);
}

TEST(BoardEval, RandomLauncherSettlesOnTheLastDarkUnit)
{
    // The launcher at (3, 2) lights; the core at (1, 0) is reachable only by its star.
    const LevelGrid one = Grid(-1, {{4, 2, 25}, {3, 2, 59}, {4, 3, 1}, {1, 0, 61}});
    const Board b = MakeBoard(one, false, 4);
    const BoardStates s = b.InitialStates();
    const PlanResult p = Plan(b, s);
    EXPECT_EQ(p.aim, AimState::Settled);
    EXPECT_EQ(p.aimChild, b.child[CellIndex(1, 0)]);
    EXPECT_TRUE(p.allLit);
    const RunResult r = ::Run(b, s, p);
    EXPECT_TRUE(r.won);
    EXPECT_FALSE(r.uncertain);
    EXPECT_EQ(r.coreStep, 2);  // launcher at step 1, its star lands a step later
    EXPECT_TRUE(r.GamePerfect(b));

    // Two dark units: the sight keeps hopping and the outcome is left to chance.
    LevelGrid two = one;
    two[0][4] = 1;
    const Board b2 = MakeBoard(two, false, 4);
    const PlanResult p2 = Plan(b2, b2.InitialStates());
    EXPECT_EQ(p2.aim, AimState::Hopping);
    EXPECT_FALSE(p2.allLit);
    EXPECT_TRUE(::Run(b2, b2.InitialStates(), p2).uncertain);
}

}  // namespace
