#pragma once
#include <cstdint>

namespace cl {

// The game's random source: our own generator (xoshiro128**) with rejection sampling, so that a
// seed gives the same sequence with every compiler and standard library.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed1234u) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();

    // Uniform integer a <= x < b; returns a when b <= a.
    int Range(int a, int b);
    // Uniform float a <= x < b.
    float Range(float a, float b);
    // Uniform float 0 <= x < 1.
    float Value();

private:
    std::uint32_t s_[4]{};
};

} // namespace cl
