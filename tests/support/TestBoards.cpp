/*
 * Builds small test boards from an even fill plus single cells.
 */
#include "TestBoards.h"

LevelGrid MakeGrid(std::initializer_list<Cell> cells, int fill)
{
    LevelGrid g;
    for (auto& line : g) line.fill(fill);
    // Line and row must lie inside the grid; a later cell replaces an earlier one at the same
    // place.
    for (const Cell& c : cells) g[static_cast<std::size_t>(c.line)][static_cast<std::size_t>(c.row)] = c.code;
    return g;
}

LevelGrid PerfectBoard() { return MakeGrid({{2, 2, 61}, {4, 2, 9}}); }

LevelGrid ImperfectBoard() { return MakeGrid({{2, 2, 61}, {4, 2, 9}, {6, 0, 1}}); }

LevelGrid HardBoard(const LevelGrid& board)
{
    LevelGrid hard = board;
    for (auto& line : hard)
        for (int& code : line)
            if (code == -1) code = 0;
    return hard;
}
