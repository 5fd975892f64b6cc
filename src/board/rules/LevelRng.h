#pragma once
#include <cstdint>

// Small deterministic generator for the level tool (splitmix64 seeding a xorshift*): the same seed
// gives the same catalogue with every compiler and standard library.
class LevelRng {
public:
    explicit LevelRng(std::uint64_t seed) : state(Mix(seed) | 1u) {}

    std::uint64_t Next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1DULL;
    }
    // Uniform in a ≤ x < b (b > a), by rejection.
    int Range(int a, int b)
    {
        const std::uint64_t span = static_cast<std::uint64_t>(b - a);
        if (span <= 1) return a;
        const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % span);
        std::uint64_t x = Next();
        while (x >= limit) x = Next();
        return a + static_cast<int>(x % span);
    }
    bool Chance(int percent) { return Range(0, 100) < percent; }

    static std::uint64_t Mix(std::uint64_t z)
    {
        z += 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state;
};
