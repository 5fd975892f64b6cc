#pragma once
#include "Wav.h"

#include <cstdio>

namespace sfx {

// One line per sound: length, channels, peak and RMS level, and the pitch heard at its start
// (when it has a clear one). For checking the set by eye, as nobody can listen in CI.
void PrintReport(std::FILE* out, const std::vector<Sound>& sounds);

} // namespace sfx
