#pragma once
#include <cstdint>
#include <functional>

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
    // The same from source rows handed out one at a time by `rowAt(k)`, so a picture decoded row
    // by row never needs its whole source in memory. Rows are asked for from the top down; a row
    // is asked for again only while fewer than RowsHeld(height, toHeight) later rows have been.
    static void Shrink(const std::function<const std::uint8_t*(int)>& rowAt, int width, int height, int bytesPerPixel,
                       std::uint8_t* to, int toWidth, int toHeight, int toPitch, int firstRow = 0, int endRow = -1);
    static int RowsHeld(int height, int toHeight);
};

} // namespace cl
