#pragma once
#include <cstdint>

namespace cl {

// Makes a picture smaller by averaging the area of the source under each target pixel (a box
// filter with fractional edges), weighting colour by alpha so transparent pixels do not darken
// soft edges. Target pixels are four bytes with alpha last; source pixels the same, or three
// bytes without alpha (an opaque picture). The colour bytes may be in any order, kept as they
// come. Drawing the result at its own size shows the picture as drawing the large one scaled
// down would, without the shimmer of sampling only a few of its pixels.
class PictureShrink {
public:
    PictureShrink() = delete;

    // `to` holds toWidth × toHeight pixels, rows toPitch bytes apart; the target is not larger
    // than the source on either side; `bytesPerPixel` of the source is 3 or 4.
    // Only target rows [firstRow, endRow) are written when given (-1: to the last row), so
    // bands of one picture can be made on several threads; each row comes out the same either way.
    static void Shrink(const std::uint8_t* from, int width, int height, int pitch, int bytesPerPixel, std::uint8_t* to,
                       int toWidth, int toHeight, int toPitch, int firstRow = 0, int endRow = -1);
};

} // namespace cl
