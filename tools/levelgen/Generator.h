#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/generator/Measure.h"

class WorkerPool;

// The level catalogue as the tool builds it: every level laid out in its solved states first,
// then scrambled (normal mode) and proven by the solver. The plans, the layouts and the measuring
// are the generator library's (src/board/generator), which the game links too.

inline constexpr std::uint64_t kDefaultSeed = 20261222;

struct Catalogue {
    std::uint64_t seed = kDefaultSeed;
    std::array<Level, kLevelCount> normal{};
    std::array<Level, kLevelCount> hard{};
    std::array<int, kLevelCount> background{};
};

// Builds the whole catalogue from a seed. `log` gets one line per level that needed a fallback.
// With a pool the work is spread over its threads; the catalogue is the same for any thread count.
Catalogue Generate(std::uint64_t seed, std::vector<std::string>* log = nullptr, WorkerPool* pool = nullptr);

// The catalogue as compiled into the game.
Catalogue FromTables();

// Solver figures of every level of both modes (hard: `samples` scrambles each), the searches
// spread over the pool; the figures are the same for any thread count.
void MeasureCatalogue(Catalogue& cat, int samples, WorkerPool& pool);
