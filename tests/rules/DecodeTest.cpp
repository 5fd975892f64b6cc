/*
 * Pins down how a cell code becomes a unit and how the board built from such units behaves. A
 * table checks single codes field by field, and a round trip checks small ids against kind and
 * state. Two small boards then check index numbering, counting and teleport origins, the second
 * also by planning and running it. The last test probes fire patterns and shot geometry at their
 * limits.
 */
#include <gtest/gtest.h>

#include "board/rules/BoardEval.h"
#include "board/rules/Rules.h"

namespace {

struct DecodeCase {
    int code;
    bool hasUnit;
    int createID;
    bool locked;
    int badge;
    int teleport;
    int linked;
    bool counted;
    int kind;
    int state;
    int angle;
};

TEST(Decode, CellCodes)
{
    // Offsets stack on a small id. 10118 is 10000 for the lock plus 118, which is link 1 and small
    // id 18, so kind 5 in state 2; createID drops the lock but keeps the link. In the badge
    // families each further 100000 raises the badge by one: 1800060 lies 700000 above 1100060,
    // giving badge 7.
    const DecodeCase cases[] = {
        // code      unit  id       lock   badge tele link count kind st angle
        {-1, false, 0, false, -1, 0, 0, false, -1, 1, 0},
        {0, true, 0, false, -1, 0, 0, false, 0, 1, 0},
        {4, true, 4, false, -1, 0, 0, true, 1, 4, -270},
        {8, true, 8, false, -1, 0, 0, true, 2, 4, -270},
        {20, true, 20, false, -1, 0, 0, true, 5, 4, -135},
        {58, true, 58, false, -1, 0, 0, true, 15, 2, -45},
        {59, true, 59, false, -1, 0, 0, true, 16, 1, 0},
        {61, true, 61, false, -1, 0, 0, true, 18, 1, 0},
        {101, true, 101, false, -1, 0, 1, true, 1, 1, 0},      // blue-linked kind 1, state 1
        {430, true, 430, false, -1, 0, 4, true, 8, 2, -90},    // purple-linked code 30
        {1000, true, 1000, false, -1, 1, 0, false, -1, 1, 0},
        {4000, true, 4000, false, -1, 4, 0, false, -1, 1, 0},
        {10061, true, 61, true, -1, 0, 0, true, 18, 1, 0},     // a locked core
        {10001, true, 1, true, -1, 0, 0, true, 1, 1, 0},
        {10118, true, 118, true, -1, 0, 1, true, 5, 2, -45},   // locked and linked
        {1100060, true, 60, false, 0, 0, 0, true, 17, 1, 0},
        {1800060, true, 60, false, 7, 0, 0, true, 17, 1, 0},
        {1110060, true, 60, true, 0, 0, 0, true, 17, 1, 0},    // locked, badge 0
        {1910060, true, 60, true, 8, 0, 0, true, 17, 1, 0},
        {1100061, true, 1100061, false, -1, 0, 0, true, -1, 1, 0},  // outside both families
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        const DecodedCell d = DecodeCell(c.code);
        EXPECT_EQ(d.hasUnit, c.hasUnit);
        // For a code without a unit the remaining columns are not compared, so their values in
        // that row carry no expectation.
        if (!c.hasUnit) continue;
        EXPECT_EQ(d.createID, c.createID);
        EXPECT_EQ(d.locked, c.locked);
        EXPECT_EQ(d.badge, c.badge);
        EXPECT_EQ(d.teleportColour, c.teleport);
        EXPECT_EQ(d.linkedColour, c.linked);
        EXPECT_EQ(d.counted, c.counted);
        EXPECT_EQ(d.kind, c.kind);
        EXPECT_EQ(d.initialState, c.state);
        EXPECT_EQ(d.initialAngle, c.angle);
    }
}

TEST(Decode, SmallIdsRoundTrip)
{
    for (int s = 0; s <= 61; ++s) {
        const KindState ks = KindOfSmallId(s);
        // An id without a kind ends the test here, before -1 is passed on to SmallIdOf.
        ASSERT_GE(ks.kind, 0) << s;
        EXPECT_EQ(SmallIdOf(ks.kind, ks.state), s) << s;
    }
    EXPECT_EQ(KindOfSmallId(62).kind, -1);
    EXPECT_EQ(KindOfSmallId(99).kind, -1);
}

LevelGrid EmptyGrid()
{
    // Value-initialising leaves zeros, and code 0 decodes to a unit, so an empty board needs the
    // -1 fill.
    LevelGrid g{};
    for (auto& l : g) l.fill(-1);
    return g;
}

TEST(Decode, StoneSlotTakesAnIndexWithoutCounting)
{
    LevelGrid g = EmptyGrid();
    g[2][2] = 61;
    g[3][1] = 0;
    g[3][2] = 1;
    const Board b = MakeBoard(g, false, 3);
    // Code 0 takes part in the numbering but not in the counted total, hence three units and two
    // counted.
    EXPECT_EQ(b.unitCount, 3);
    EXPECT_EQ(b.countedTotal, 2);
    // Reading order: the core 0, the stone slot 1, the first unit 2.
    EXPECT_EQ(b.child[CellIndex(3, 1)], 1);
    EXPECT_EQ(b.child[CellIndex(3, 2)], 2);
}

TEST(Decode, TeleportBoardCountsTwo)
{
    LevelGrid g = EmptyGrid();
    g[2][2] = 1000;
    g[3][2] = 61;
    g[4][2] = 103;  // blue-linked, fires down from the teleport
    const Board b = MakeBoard(g, false, 4);
    EXPECT_EQ(b.unitCount, 3);
    // The teleport itself is not counted; the core and the linked unit are.
    EXPECT_EQ(b.countedTotal, 2);
    // The linked unit sits at (4, 2) but fires from the teleport at (2, 2). Its state 3 shoots
    // down from there into the core at (3, 2).
    EXPECT_EQ(b.origin[CellIndex(4, 2)], CellIndex(2, 2));
    const BoardStates s = b.InitialStates();
    const PlanResult p = Plan(b, s);
    EXPECT_TRUE(p.allLit);
    const RunResult r = ::Run(b, s, p);
    EXPECT_TRUE(r.won);
    EXPECT_TRUE(r.GamePerfect(b));
}

TEST(Decode, FirePatternEdges)
{
    // Kinds 5 and 6 read their state modulo 4; states outside the table give no targets.
    EXPECT_EQ(FirePatternOf(5, 5).count, 2);
    // State 5 wraps to state 1 for kind 5, while kind 1 in the next check gets no targets for the
    // same state.
    EXPECT_EQ(FirePatternOf(5, 5).targets[0].dLine, FirePatternOf(5, 1).targets[0].dLine);
    EXPECT_EQ(FirePatternOf(1, 5).count, 0);
    EXPECT_EQ(FirePatternOf(15, 3).count, 0);
    EXPECT_EQ(FirePatternOf(16, 1).count, 0);
    EXPECT_EQ(FirePatternOf(12, 3).targets[2].dLine, -1);  // down-left, down-right, up-left
    EXPECT_EQ(FirePatternOf(12, 3).targets[2].dColumn, -1);
    int ml = 0, mr = 0;
    EXPECT_FALSE(MiddleCell(0, 0, 0, 2, true, ml, mr));  // the top-left origin is never tested
    // Must hold before ml and mr are read. From (4, 2) to (2, 4) the cell halfway is (3, 3).
    ASSERT_TRUE(MiddleCell(4, 2, 2, 4, true, ml, mr));
    EXPECT_EQ(ml, 3);
    EXPECT_EQ(mr, 3);
    EXPECT_EQ(DirectionCode(-2, 2), 7);
    EXPECT_EQ(DirectionCode(2, -2), 3);
}

}  // namespace
