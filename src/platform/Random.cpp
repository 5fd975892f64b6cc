/*
 * Stretches one 64-bit seed into four 32-bit state words and draws numbers from them. Value and
 * both Range calls go through NextU32, so they share one sequence; a Range with b <= a draws
 * nothing.
 */
#include "Random.h"

namespace cl {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// k must be 1 to 31: at 0 the right shift would be by 32, which is undefined.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

} // namespace

void Random::Seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix(x);
    const std::uint64_t b = SplitMix(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would stay zero and give 0 for every draw.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextU32() {
    const std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Reject the top sliver of the 32-bit range so every value is equally likely.
    const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span + 1) % span;
    // For Range(0, 10) limit is 4294967289, which leaves 4294967290 values, a multiple of 10.
    std::uint32_t r;
    do { r = NextU32(); } while (r > limit);
    return static_cast<int>(static_cast<std::int64_t>(a) + r % span);
}

float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float a, float b) {
    if (b <= a) return a;
    const float v = a + (b - a) * Value();
    // Rounding can lift v to b itself; a is returned then, keeping b out.
    return v < b ? v : a;
}

} // namespace cl
