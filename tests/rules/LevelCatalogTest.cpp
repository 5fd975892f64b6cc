/*
 * Holds the level tables to known values: grids, win-index grids, first lines, backgrounds and win
 * arrays. Some rows are compared literally, while the first-line table is also derived again from
 * every normal grid, so a changed grid with a stale entry shows up. The rest fixes what each
 * lookup returns for level numbers outside the tables. No board is built or run here.
 */
#include <gtest/gtest.h>

#include "board/rules/LevelCatalog.h"

namespace {

// An empty cell without a unit. It is not the same as 0, which is a stone slot and takes a unit
// index.
constexpr int E = -1;

// Lines 2 … 4 of a grid whose other lines are all `fill`.
LevelGrid Middle(std::array<int, 5> a, std::array<int, 5> b, std::array<int, 5> c, int fill = E)
{
    LevelGrid g{};
    for (auto& l : g) l.fill(fill);
    g[2] = a;
    g[3] = b;
    g[4] = c;
    return g;
}

// One normal level with what three lookups must return for it: its grid, its win-index grid and
// the line of its first unit.
struct FixedRow {
    int level;
    LevelGrid grid;
    LevelGrid win;
    int firstLine;
};

TEST(LevelCatalog, NormalRowsTheTutorialIsWrittenFor)
{
    const FixedRow rows[] = {
        {0, Middle({E, E, 61, E, E}, {E, E, 4, E, E}, {E, E, E, E, E}),
         Middle({E, E, 1, E, E}, {E, E, 1, E, E}, {E, E, E, E, E}), 3},
        {1, Middle({E, 1, 61, E, E}, {E, 1, E, E, E}, {E, 1, 3, E, E}),
         Middle({E, 2, 1, 1, E}, {E, 1, 1, 1, E}, {E, 1, 4, 1, E}), 4},
        {2, Middle({E, 0, 61, 0, E}, {E, 0, 0, 8, E}, {E, 0, 8, E, E}),
         Middle({E, 1, 1, 1, E}, {E, 1, 1, 4, E}, {E, 1, 1, E, E}), 4},
        {50, Middle({E, 0, 1000, 0, E}, {E, 0, 61, 0, E}, {E, 0, 101, 0, E}),
         Middle({E, 1, 1, 1, E}, {E, 1, 1, 1, E}, {E, 1, 3, 1, E}), 4},
    };
    for (const FixedRow& r : rows) {
        SCOPED_TRACE(r.level);
        const LevelGrid g = LevelCatalog::NormalGrid(r.level);
        EXPECT_EQ(g, r.grid);
        // Only cells with a unit are read from the win-index grid.
        const LevelGrid w = LevelCatalog::WinIndexGrid(r.level);
        for (int line = 0; line < 7; ++line)
            for (int row = 0; row < 5; ++row) {
                // Stone slots hold 0 and pass this test, so their win index is compared too; only
                // −1 cells are skipped.
                if (g[line][row] != -1) {
                    EXPECT_EQ(w[line][row], r.win[line][row]) << line << "," << row;
                }
            }
        EXPECT_EQ(LevelCatalog::FirstLine(r.level, false, g), r.firstLine);
    }
}

TEST(LevelCatalog, HardRowsBuiltIntoTheGame)
{
    LevelGrid h0{}, h10{};
    for (auto& l : h0) l.fill(0);
    // The copy has to be taken while h0 still holds nothing but zeros, or the units of level 0
    // would end up in h10.
    h10 = h0;
    h0[2][2] = 61;
    h0[3][2] = 1;
    h10[2][2] = 61;
    h10[4][2] = 9;
    EXPECT_EQ(LevelCatalog::HardGrid(0), h0);
    EXPECT_EQ(LevelCatalog::HardGrid(10), h10);
    const LevelGrid h1 = LevelCatalog::HardGrid(1);
    // The last argument fills the outer lines with 0, since free cells of a hard grid are 0 and
    // not −1.
    EXPECT_EQ(h1, Middle({0, 0, 6, 0, 0}, {0, 5, 61, 4, 0}, {0, 0, 8, 0, 0}, 0));
    EXPECT_EQ(LevelCatalog::FirstLine(1, true, h1), 4);
    EXPECT_EQ(LevelCatalog::FirstLine(10, true, h10), 4);
}

TEST(LevelCatalog, FirstLineTable)
{
    const int firstTen[] = {3, 4, 4, 4, 4, 4, 4, 5, 6, 4};
    for (int L = 0; L < 10; ++L) EXPECT_EQ(LevelCatalog::FirstLine(L, false, LevelCatalog::NormalGrid(L)), firstTen[L]) << L;
    // Every stored entry is the lowest line whose launch-column code is neither −1 nor 0.
    for (int L = 0; L < LevelCatalog::Count(); ++L) {
        const LevelGrid g = LevelCatalog::NormalGrid(L);
        int expected = -1;
        for (int line = 6; line >= 0 && expected < 0; --line)
            if (g[line][2] != -1 && g[line][2] != 0) expected = line;
        EXPECT_EQ(LevelCatalog::FirstLine(L, false, g), expected) << L;
    }
}

TEST(LevelCatalog, HardFirstLineScansForTheLowestNonZeroCode)
{
    LevelGrid g{};
    for (auto& l : g) l.fill(0);
    g[1][2] = 61;
    g[3][2] = 5;
    EXPECT_EQ(LevelCatalog::FirstLine(7, true, g), 3);
    // A launch column of stone slots only falls back to the normal entry.
    LevelGrid none{};
    for (auto& l : none) l.fill(0);
    EXPECT_EQ(LevelCatalog::FirstLine(7, true, none), 5);
    // Outside the table the normal rule is applied to the grid itself.
    EXPECT_EQ(LevelCatalog::FirstLine(-3, true, none), 0);
    // The bottom line of the fallback grid has code 15 in the launch column.
    EXPECT_EQ(LevelCatalog::FirstLine(200, false, LevelCatalog::NormalFallbackGrid()), 6);
}

TEST(LevelCatalog, Backgrounds)
{
    struct Span {
        int from, to, background;
    };
    // Both ends of a span are included, and together the spans cover levels 0 to 149 without a
    // gap.
    const Span spans[] = {{0, 19, 0}, {20, 39, 6}, {40, 49, 2}, {50, 59, 4},
                          {60, 79, 5}, {80, 99, 3}, {100, 109, 1}, {110, 149, 7}};
    for (const Span& s : spans)
        for (int L = s.from; L <= s.to; ++L) EXPECT_EQ(LevelCatalog::Background(L), s.background) << L;
}

TEST(LevelCatalog, WinArrays)
{
    const std::pair<int, std::vector<int>> listed[] = {
        {0, {1}},       {1, {4, 3, 2, 0}}, {2, {7, 5, 1}}, {11, {4, 2, 0}}, {12, {7, 2, 0}},
        {20, {1}},      {50, {7}},         {105, {7}},     {51, {4, 3}},    {52, {7, 8, 0}},
        {54, {9, 10, 0}}, {70, {4}},       {90, {4}},      {100, {9, 4}},
        {10, {2}},      {30, {2}},         {40, {2}},      {60, {2}},       {80, {2}},
        {150, {0}},     {-1, {0}},         {1000, {0}},
    };
    for (const auto& [level, arr] : listed) EXPECT_EQ(LevelCatalog::WinArray(level), arr) << level;
    // The levels not listed above are held only to a length of 1 to 24 entries.
    for (int L = 0; L < LevelCatalog::Count(); ++L) {
        const auto arr = LevelCatalog::WinArray(L);
        EXPECT_GE(arr.size(), 1u) << L;
        EXPECT_LE(arr.size(), 24u) << L;
    }
}

TEST(LevelCatalog, FallbacksOutsideTheTables)
{
    const LevelGrid normal{{{0, 3, 7, 1510060, 28},
                            {26, 5, 6, 19, 1400060},
                            {1610060, 28, 23, 9, 6},
                            {22, 61, 52, 9, 7},
                            {10011, 10018, 29, 16, 52},
                            {10042, 1210060, 19, 10028, 0},
                            {1310060, 10009, 15, 9, 1100060}}};
    const LevelGrid win{{{1, 2, 2, 1, 3},
                         {2, 2, 4, 1, 1},
                         {1, 3, 2, 4, 3},
                         {1, 1, 1, 3, 4},
                         {3, 2, 3, 3, 4},
                         {2, 1, 4, 4, 1},
                         {1, 1, 1, 4, 1}}};
    LevelGrid hard{};
    for (auto& l : hard) l.fill(0);
    hard[0][2] = 61;
    for (int line = 1; line < 7; ++line) hard[line][2] = 1;

    // −1 and 150 are the nearest numbers on either side of the valid range; the other two lie
    // further out.
    for (int L : {-1, 150, 151, -100}) {
        EXPECT_EQ(LevelCatalog::NormalGrid(L), normal) << L;
        EXPECT_EQ(LevelCatalog::HardGrid(L), hard) << L;
        EXPECT_EQ(LevelCatalog::WinIndexGrid(L), win) << L;
    }
    // Level 149 has a grid of its own but reads the fallback win-index grid.
    EXPECT_EQ(LevelCatalog::WinIndexGrid(149), win);
    EXPECT_NE(LevelCatalog::NormalGrid(149), normal);
    EXPECT_NE(LevelCatalog::WinIndexGrid(148), win);
    EXPECT_EQ(LevelCatalog::Count(), 150);
}

}  // namespace
