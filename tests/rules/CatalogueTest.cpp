/*
 * Runs the catalogue's normal and hard grids through planning and a simulated run, with no search
 * involved. Normal levels must not be won as stored, but must become a perfect clear once the
 * listed hint units take their win-index states. Hard grids must already be a perfect clear in
 * their initial states. Both tests loop over the same level count and share two helpers, one for
 * the verdict and one for the launch unit.
 */
#include <gtest/gtest.h>

#include "board/rules/BoardEval.h"
#include "board/rules/LevelCatalog.h"

// Every stored level, judged with the fast evaluation alone (no search).

namespace {

bool CleanPerfect(const Board& b, const BoardStates& s)
{
    const PlanResult p = Plan(b, s);
    const RunResult r = ::Run(b, s, p);
    return p.allLit && r.won && !r.uncertain && r.perfect && r.GamePerfect(b);
}

void ExpectSoundFirstUnit(const Board& b)
{
    // Stops this helper before a negative index reaches b.cells; the calling test still goes on.
    ASSERT_GE(b.firstCell, 0);
    const DecodedCell& d = b.cells[b.firstCell];
    EXPECT_EQ(d.teleportColour, 0);
    EXPECT_NE(d.createID, 0);
    EXPECT_NE(d.kind, kKindCore);
}

TEST(Catalogue, WinArraysAreRealHints)
{
    for (int L = 0; L < LevelCatalog::Count(); ++L) {
        SCOPED_TRACE(L);
        const LevelGrid g = LevelCatalog::NormalGrid(L);
        const LevelGrid win = LevelCatalog::WinIndexGrid(L);
        const std::vector<int> hint = LevelCatalog::WinArray(L);
        const Board b = MakeBoard(g, false, LevelCatalog::FirstLine(L, false, g));
        ExpectSoundFirstUnit(b);
        const BoardStates initial = b.InitialStates();
        EXPECT_FALSE(::Run(b, initial, Plan(b, initial)).won) << "won by the launch alone";
        BoardStates s = initial;
        std::uint64_t listed = 0;
        for (int ch : hint) {
            ASSERT_GE(ch, 0);
            ASSERT_LT(ch, b.unitCount);
            const int cell = b.cellOfChild[ch];
            // One bit per cell, so the loop further down can tell hinted units from the rest.
            listed |= std::uint64_t{1} << cell;
            const DecodedCell& d = b.cells[cell];
            // Locked or non-turnable hint units keep their initial state. Cells run row by row,
            // five to a row: cell 13 reads win[2][3].
            if (IsTurnableKind(d.kind) && !d.locked) s[cell] = static_cast<std::int8_t>(win[cell / 5][cell % 5]);
        }
        EXPECT_NE(s, initial) << "the hint turns nothing";
        EXPECT_TRUE(CleanPerfect(b, s));
        // No unit outside the hint needs a turn: the whole win-index grid agrees with it.
        for (int cell = 0; cell < kBoardCells; ++cell) {
            const DecodedCell& d = b.cells[cell];
            if (!d.hasUnit || (listed >> cell & 1) || !IsTurnableKind(d.kind)) continue;
            EXPECT_EQ(win[cell / 5][cell % 5], initial[cell]) << "cell " << cell;
        }
    }
}

TEST(Catalogue, HardGridsAreStoredSolved)
{
    for (int L = 0; L < LevelCatalog::Count(); ++L) {
        SCOPED_TRACE(L);
        const LevelGrid g = LevelCatalog::HardGrid(L);
        const int first = LevelCatalog::FirstLine(L, true, g);
        const Board b = MakeBoard(g, true, first);
        ExpectSoundFirstUnit(b);
        EXPECT_EQ(b.unitCount, kBoardCells);  // free cells are stone slots
        // Below the first unit, the launch column may hold only code 0, so no other unit sits
        // there.
        for (int line = first + 1; line < kBoardLines; ++line) EXPECT_EQ(g[line][kLaunchColumn], 0);
        EXPECT_TRUE(CleanPerfect(b, b.InitialStates()));
    }
}

}  // namespace
