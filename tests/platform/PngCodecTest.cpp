// PNG files to and from pictures: what is written reads back the same, and what is no PNG (or a
// picture too large to hold) is refused rather than read.
#include <gtest/gtest.h>

#include "platform/Image.h"
#include "platform/PngCodec.h"

namespace {

// Sends pictures through the codec and back in memory, and gives it input it has to turn down.
// This function makes the test pictures, with a different formula for each channel so that swapped
// channels, rows or columns would show. Decode reports failure by returning false, Encode by
// returning no bytes.
cl::Image Gradient(int w, int h) {
    cl::Image img;
    img.width = w;
    img.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c : {x * 7, y * 11, x + y, 255 - x})
                img.rgba.push_back(static_cast<std::uint8_t>(c & 0xff));
    return img;
}

TEST(PngCodec, WhatIsWrittenReadsBackPixelForPixel) {
    const cl::Image img = Gradient(37, 19);
    const std::vector<std::uint8_t> png = cl::PngCodec::Encode(img);
    // Stops the test here if the output is no longer than the 8-byte PNG signature, which also
    // makes the index below valid.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    cl::Image back;
    ASSERT_TRUE(cl::PngCodec::Decode(png, back));
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 19);
    // Alpha varies across the picture as well, so dropping it or multiplying the colours by it
    // would fail.
    EXPECT_TRUE(back.rgba == img.rgba);
}

TEST(PngCodec, RefusesWhatItCannotHold) {
    cl::Image out;
    EXPECT_FALSE(cl::PngCodec::Decode({}, out));
    EXPECT_FALSE(cl::PngCodec::Decode({0x89, 'P', 'N', 'G', 1, 2, 3}, out));
    std::vector<std::uint8_t> cut = cl::PngCodec::Encode(Gradient(8, 8));
    cut.resize(cut.size() / 2);
    EXPECT_FALSE(cl::PngCodec::Decode(cut, out));
    // The same image was passed to each failed call, so none of them may leave a size or pixels
    // behind.
    EXPECT_TRUE(out.Empty());
    EXPECT_FALSE(cl::PngCodec::DecodeFile("/nonexistent/picture.png", out));

    cl::Image uneven = Gradient(4, 4);
    // 63 bytes where 4 × 4 pixels need 64: the buffer must match the stated size.
    uneven.rgba.pop_back();
    EXPECT_TRUE(cl::PngCodec::Encode(uneven).empty());
    EXPECT_TRUE(cl::PngCodec::Encode(cl::Image{}).empty());
    cl::Image wide;
    wide.width = cl::PngCodec::MaxSide + 1;
    wide.height = 1;
    // The buffer fits the stated size, leaving the side limit as the only reason to refuse.
    wide.rgba.assign(static_cast<std::size_t>(wide.width) * 4u, 0);
    EXPECT_TRUE(cl::PngCodec::Encode(wide).empty());
}

} // namespace
