#pragma once
#include <string>

#include "Generator.h"

// The catalogue's content rules, judged on measured figures (Measure must have run).
struct CheckSummary {
    int failures = 0;
    std::string text;  // failures, then the per-mode summary
};
CheckSummary CheckCatalogue(const Catalogue& cat);
