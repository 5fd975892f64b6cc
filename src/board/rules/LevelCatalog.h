#pragma once
#include <vector>

#include "board/rules/Rules.h"

// Lookups into the level tables with the fallbacks for indices the tables do not hold.
namespace LevelCatalog {

LevelGrid NormalGrid(int level);        // fallback grid outside 0 … 149
LevelGrid HardGrid(int level);          // fallback grid outside 0 … 149
LevelGrid WinIndexGrid(int level);      // fallback grid for 149 and outside 0 … 148
std::vector<int> WinArray(int level);   // {2} for a level without an entry, {0} out of range
int Background(int level);              // 0 outside 0 … 149
// Line of the first unit. Normal: the stored entry (outside 0 … 149 the grid is scanned the same
// way). Hard: the lowest line whose column-2 code is not 0, else the normal rule.
int FirstLine(int level, bool hard, const LevelGrid& grid);
int Count();  // 150

LevelGrid NormalFallbackGrid();
LevelGrid WinIndexFallbackGrid();
LevelGrid HardFallbackGrid();

// Lowest line whose column-2 code is neither −1 nor 0 (the normal first-line rule); 0 if none.
int LowestLaunchLine(const LevelGrid& grid);

}  // namespace LevelCatalog
