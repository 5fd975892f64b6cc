/*
 * Fills a grid with one code and then overwrites the listed cells, so a cell listed twice keeps
 * its last code.
 */
#include "TestBoards.h"

Grid7x5 MakeGrid(std::initializer_list<Cell> cells, int fill)
{
    Grid7x5 g;
    for (auto& line : g) line.fill(fill);
    for (const Cell& c : cells) g[static_cast<std::size_t>(c.line)][static_cast<std::size_t>(c.row)] = c.code;
    return g;
}

Grid7x5 PerfectBoard() { return MakeGrid({{2, 2, 61}, {4, 2, 9}}); }

Grid7x5 ImperfectBoard() { return MakeGrid({{2, 2, 61}, {4, 2, 9}, {6, 0, 1}}); }

Grid7x5 HardBoard(const Grid7x5& board)
{
    Grid7x5 hard = board;
    // Works on a copy, so the caller's normal board stays unchanged.
    for (auto& line : hard)
        for (int& code : line)
            if (code == -1) code = 0;
    return hard;
}
