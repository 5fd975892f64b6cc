#pragma once
#include <array>
#include <cstdint>

#include "board/rules/Rules.h"

// The compiled-in level tables. LevelTables.cpp is written by tools/levelgen from its seed; read
// them through LevelCatalog, which adds the fallbacks.
namespace LevelTables {

inline constexpr int kLevels = 150;

extern const std::uint64_t seed;  // seed the tool built these tables from

extern const std::array<LevelGrid, kLevels> normalGrids;
extern const std::array<LevelGrid, kLevels> hardGrids;
extern const std::array<LevelGrid, kLevels - 1> winIndexGrids;  // level 149 uses the fallback
extern const std::array<int, kLevels> firstLine;
extern const std::array<int, kLevels> background;
// Win arrays, flattened: level L owns winData[winOffset[L]] … winData[winOffset[L + 1] − 1]; an
// empty range means the level has no entry of its own.
extern const std::array<int, kLevels + 1> winOffset;
extern const int winData[];
extern const int winDataSize;

}  // namespace LevelTables
