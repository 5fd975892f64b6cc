// Pictures made smaller by area averaging: a flat picture stays flat, fine detail averages out
// rather than picking a few source pixels, and transparent pixels do not darken the colour of
// what they border.
#include <gtest/gtest.h>

#include "platform/PictureShrink.h"

#include <array>
#include <vector>

namespace {

using Pixel = std::array<int, 4>;

std::vector<Pixel> Shrink(const std::vector<std::uint8_t>& from, int w, int h, int bytes, int tw, int th) {
    std::vector<std::uint8_t> to(static_cast<std::size_t>(tw * th * 4), 7);
    cl::PictureShrink::Shrink(from.data(), w, h, w * bytes, bytes, to.data(), tw, th, tw * 4);
    std::vector<Pixel> out;
    for (std::size_t i = 0; i < to.size(); i += 4) out.push_back({to[i], to[i + 1], to[i + 2], to[i + 3]});
    return out;
}

TEST(PictureShrink, AveragesTheAreaUnderEachPixel) {
    struct Case {
        const char* what;
        int w, h, bytes, tw, th;
        std::vector<std::uint8_t> from;
        Pixel expected;   // every target pixel
    };
    std::vector<std::uint8_t> flat, checker, rgb;
    for (int i = 0; i < 6 * 4; ++i) flat.insert(flat.end(), {40, 90, 200, 255});
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t v = (x + y) % 2 ? 255 : 0;
            checker.insert(checker.end(), {v, v, v, 255});
        }
    for (int i = 0; i < 9; ++i) rgb.insert(rgb.end(), {10, 20, 30});
    const Case cases[] = {
        {"a flat picture at an uneven ratio", 6, 4, 4, 4, 3, flat, {40, 90, 200, 255}},
        {"a checkerboard turns grey", 4, 4, 4, 2, 2, checker, {128, 128, 128, 255}},
        {"red beside transparent black keeps its colour", 2, 1, 4, 1, 1, {255, 0, 0, 255, 0, 0, 0, 0}, {255, 0, 0, 128}},
        {"all transparent stays transparent", 2, 2, 4, 1, 1, std::vector<std::uint8_t>(16, 0), {0, 0, 0, 0}},
        {"three bytes a pixel are opaque", 3, 3, 3, 2, 2, rgb, {10, 20, 30, 255}},
    };
    for (const Case& c : cases)
        for (const Pixel& p : Shrink(c.from, c.w, c.h, c.bytes, c.tw, c.th))
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[static_cast<std::size_t>(k)], c.expected[static_cast<std::size_t>(k)], 1) << c.what;
}

TEST(PictureShrink, KeepsWhereThingsAre) {
    // Left half white, right half black, 8 → 3 wide: the middle pixel straddles the edge.
    std::vector<std::uint8_t> from;
    for (int x = 0; x < 8; ++x) {
        const std::uint8_t v = x < 4 ? 255 : 0;
        from.insert(from.end(), {v, v, v, 255});
    }
    const std::vector<Pixel> out = Shrink(from, 8, 1, 4, 3, 1);
    EXPECT_EQ(out[0][0], 255);
    EXPECT_NEAR(out[1][0], 128, 1);
    EXPECT_EQ(out[2][0], 0);
}

} // namespace

TEST(PictureShrink, BandsOfRowsMatchOnePass) {
    // A noisy picture with soft alpha, 37 × 53 → 20 × 29, made whole and in three uneven bands
    // (as a large picture is made on several threads): every byte the same, nothing outside a
    // band written.
    const int w = 37, h = 53, tw = 20, th = 29;
    std::vector<std::uint8_t> from;
    for (int i = 0; i < w * h; ++i)
        from.insert(from.end(), {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(i * 11), static_cast<std::uint8_t>(i * 5),
                                 static_cast<std::uint8_t>(i % 7 == 0 ? 0 : 100 + i % 150)});
    std::vector<std::uint8_t> whole(static_cast<std::size_t>(tw * th * 4), 7), banded(whole.size(), 7);
    cl::PictureShrink::Shrink(from.data(), w, h, w * 4, 4, whole.data(), tw, th, tw * 4);
    cl::PictureShrink::Shrink(from.data(), w, h, w * 4, 4, banded.data(), tw, th, tw * 4, 0, 5);
    EXPECT_EQ(banded[static_cast<std::size_t>(5 * tw * 4)], 7) << "a row past the band is left alone";
    cl::PictureShrink::Shrink(from.data(), w, h, w * 4, 4, banded.data(), tw, th, tw * 4, 5, 18);
    cl::PictureShrink::Shrink(from.data(), w, h, w * 4, 4, banded.data(), tw, th, tw * 4, 18, -1);
    EXPECT_EQ(banded, whole);
}
