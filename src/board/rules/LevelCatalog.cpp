/*
 * Answers level lookups from the compiled tables and gives a fixed fallback for an index they do
 * not hold, so callers need no range check of their own. First lines come from the grid in hard
 * mode and from a stored entry otherwise.
 */
#include "board/rules/LevelCatalog.h"

#include "board/levels/LevelTables.h"

namespace LevelCatalog {

namespace {
bool InTable(int level) { return level >= 0 && level < LevelTables::kLevels; }
}  // namespace

LevelGrid NormalFallbackGrid()
{
    return LevelGrid{{{0, 3, 7, 1510060, 28},
                      {26, 5, 6, 19, 1400060},
                      {1610060, 28, 23, 9, 6},
                      {22, 61, 52, 9, 7},
                      {10011, 10018, 29, 16, 52},
                      {10042, 1210060, 19, 10028, 0},
                      {1310060, 10009, 15, 9, 1100060}}};
}

LevelGrid WinIndexFallbackGrid()
{
    return LevelGrid{{{1, 2, 2, 1, 3},
                      {2, 2, 4, 1, 1},
                      {1, 3, 2, 4, 3},
                      {1, 1, 1, 3, 4},
                      {3, 2, 3, 3, 4},
                      {2, 1, 4, 4, 1},
                      {1, 1, 1, 4, 1}}};
}

LevelGrid HardFallbackGrid()
{
    LevelGrid g{};
    for (auto& line : g) line.fill(0);
    g[0][kLaunchColumn] = 61;
    for (int line = 1; line < kBoardLines; ++line) g[line][kLaunchColumn] = 1;
    return g;
}

LevelGrid NormalGrid(int level)
{
    return InTable(level) ? LevelTables::normalGrids[static_cast<std::size_t>(level)] : NormalFallbackGrid();
}

LevelGrid HardGrid(int level)
{
    return InTable(level) ? LevelTables::hardGrids[static_cast<std::size_t>(level)] : HardFallbackGrid();
}

LevelGrid WinIndexGrid(int level)
{
    // This table is one entry shorter than the others, so InTable would let level 149 read past
    // its end.
    if (level >= 0 && level < LevelTables::kLevels - 1)
        return LevelTables::winIndexGrids[static_cast<std::size_t>(level)];
    return WinIndexFallbackGrid();
}

std::vector<int> WinArray(int level)
{
    if (!InTable(level)) return {0};
    const int from = LevelTables::winOffset[static_cast<std::size_t>(level)];
    // The offsets hold one entry more than there are levels, so level 149 can read index 150.
    // Offsets 5 and 8 would give the three values winData[5] to winData[7].
    const int to = LevelTables::winOffset[static_cast<std::size_t>(level) + 1];
    if (to <= from) return {2};
    return std::vector<int>(LevelTables::winData + from, LevelTables::winData + to);
}

int Background(int level)
{
    return InTable(level) ? LevelTables::background[static_cast<std::size_t>(level)] : 0;
}

int LowestLaunchLine(const LevelGrid& grid)
{
    for (int line = kBoardLines - 1; line >= 0; --line) {
        const int c = grid[static_cast<std::size_t>(line)][kLaunchColumn];
        if (c != -1 && c != 0) return line;
    }
    return 0;
}

int FirstLine(int level, bool hard, const LevelGrid& grid)
{
    // Only 0 is skipped here, so a −1 ends the scan as well. A column of zeros falls through to
    // the normal rule.
    if (hard) {
        for (int line = kBoardLines - 1; line >= 0; --line)
            if (grid[static_cast<std::size_t>(line)][kLaunchColumn] != 0) return line;
    }
    if (InTable(level)) return LevelTables::firstLine[static_cast<std::size_t>(level)];
    return LowestLaunchLine(grid);
}

int Count() { return LevelTables::kLevels; }

}  // namespace LevelCatalog
