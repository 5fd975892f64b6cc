#pragma once
// The hazards a hard run of a map page may draw, by hazard id (lightning, stones, step limit, fog).
#include <cstddef>
#include <vector>

#include "board/HardMode.h"

inline std::vector<HazardList> PageDraws(int page)
{
    if (page <= 3) {
        HazardList l{};
        l[static_cast<std::size_t>(page)] = 1;
        return {l};
    }
    if (page <= 5) return {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    if (page <= 9) return {{1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}};
    if (page <= 12) return {{1, 1, 1, 0}, {0, 1, 1, 1}};
    return {{1, 1, 1, 1}};
}
