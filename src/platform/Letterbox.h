#pragma once
#include "platform/Math.h"

#include <cstdint>

namespace cl {

// The 720 × 1280 game canvas (origin at the centre, y up) letterboxed to 9:16 inside an output of
// whole pixels, centred on whole pixels, and the mapping between canvas units and output pixels.
// The surround outside the letterbox and the canvas inside it are cleared to their own colours.
class Letterbox {
public:
    struct Rgb {
        std::uint8_t r, g, b;
    };
    static constexpr Rgb SurroundColor{0x08, 0x0a, 0x18};
    static constexpr Rgb CanvasColor{0x14, 0x1a, 0x3a};

    struct Viewport { float x = 0, y = 0, w = 0, h = 0; };   // in output pixels

    // Fits the letterbox into an output of that size (a size below one pixel counts as one).
    void Fit(int outputWidth, int outputHeight);
    const Viewport& View() const { return view_; }
    // Output pixels per canvas unit.
    float PixelsPerUnit() const { return view_.w / CanvasWidth; }

    // Canvas point → output pixel.
    void CanvasToPixel(float cx, float cy, float& px, float& py) const;
    // Output pixel → canvas point (the centre before the letterbox has a size).
    void PixelToCanvas(float px, float py, float& cx, float& cy) const;

private:
    Viewport view_;
};

} // namespace cl
