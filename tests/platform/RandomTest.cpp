// The game's random source: bounds, determinism, fairness.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "platform/Random.h"

namespace {

// Checks the generator through its integer and float ranges and its raw 32-bit output. Ranges
// include the lower bound and exclude the upper one. Each test seeds its own generator with a
// fixed number, so the random draws are the same on every run and a failure can be repeated.
TEST(Random, IntegerRangesStayInsideAndReachBothEnds) {
    struct Case { int a, b; };
    // {5, 6} holds a single value. The last case is wider than an int can express, so the width
    // needs a larger or unsigned type.
    const Case cases[] = {{0, 2}, {-3, 4}, {5, 6}, {0, 35}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    cl::Random r(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        bool low = false, high = false;
        for (int i = 0; i < 4000; ++i) {
            const int v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            low |= v == c.a;
            high |= v == c.b - 1;
        }
        // Only narrow ranges can be expected to hit both ends in 4000 draws. The cast comes before
        // the subtraction because the widest case would overflow an int.
        if (static_cast<long long>(c.b) - c.a < 100) {
            EXPECT_TRUE(low);
            EXPECT_TRUE(high);
        }
    }
    EXPECT_EQ(r.Range(4, 4), 4) << "empty range gives a";
    EXPECT_EQ(r.Range(9, 2), 9);
}

TEST(Random, FloatRangesAreHalfOpen) {
    cl::Random r(11);
    for (int i = 0; i < 20000; ++i) {
        // Only two floats lie in this range, 0.5 and the next one up. Scaling a value near 1 into
        // it can round up to the excluded bound, which is what this catches.
        const float v = r.Range(0.5f, 0.5000001f);
        ASSERT_GE(v, 0.5f);
        ASSERT_LT(v, 0.5000001f);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_EQ(r.Range(2.0f, 1.0f), 2.0f);
}

TEST(Random, ASeedGivesTheSameSequenceAndOtherSeedsOthers) {
    cl::Random a(42), b(42), c(43);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 64; ++i) {
        sa.push_back(a.Range(0, 1000));
        sb.push_back(b.Range(0, 1000));
        sc.push_back(c.Range(0, 1000));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // 64 numbers have been drawn by now, so Seed has to replace the whole state.
    a.Seed(42);
    EXPECT_EQ(a.Range(0, 1000), sa[0]) << "reseeding starts over";
}

// Fixed output for a fixed seed: the same on every compiler and standard library.
TEST(Random, SequenceIsPinned) {
    cl::Random r(1);
    // Elements in a braced list are evaluated left to right, so the three draws land in sequence
    // order.
    std::array<std::uint32_t, 3> got{r.NextU32(), r.NextU32(), r.NextU32()};
    cl::Random again(1);
    EXPECT_EQ(got[0], again.NextU32());
    // Recorded once from this generator; a change here breaks saved replays.
    static constexpr std::array<std::uint32_t, 3> pinned{1695105466u, 1423115009u, 634581793u};
    EXPECT_EQ(got, pinned);
}

TEST(Random, SmallRangesAreFair) {
    cl::Random r(3);
    std::array<int, 7> counts{};
    constexpr int n = 70000;
    for (int i = 0; i < n; ++i) ++counts[static_cast<std::size_t>(r.Range(0, 7))];
    // Each value is expected 10000 times. The standard deviation is about 93, so 400 leaves more
    // than four of them.
    for (int c : counts) EXPECT_NEAR(c, n / 7, 400);
}

} // namespace
