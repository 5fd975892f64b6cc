#pragma once
// Boards of the tests' own, set on the board (Game::customGrid) in place of a catalogue level.
#include <initializer_list>

#include "board/Game.h"

struct Cell {
    int line, row, code;
};
// A grid filled with `fill` (−1 empty, as a normal board; 0 a stone, as a hard one) and the given
// cells set.
LevelGrid MakeGrid(std::initializer_list<Cell> cells, int fill = -1);

// (4, 2) fires two cells up into the core at (2, 2): won perfectly once it is turned.
LevelGrid PerfectBoard();
// The same with a unit in a corner the chain never reaches: won, never perfectly.
LevelGrid ImperfectBoard();
// A board as hard mode has them: every empty cell holds a stone.
LevelGrid HardBoard(const LevelGrid& board);
