/*
 * Fits the canvas into the output at one uniform scale, then converts points both ways using the
 * stored viewport, so Fit has to come first.
 */
#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace cl {

void Letterbox::Fit(int outputWidth, int outputHeight) {
    const float w = static_cast<float>(std::max(outputWidth, 1));
    const float h = static_cast<float>(std::max(outputHeight, 1));
    // The tighter axis decides: 1920 × 1080 gives min(2.67, 0.84), a view 607.5 wide starting at x
    // = 656.
    const float scale = std::min(w / CanvasWidth, h / CanvasHeight);
    view_.w = CanvasWidth * scale;
    view_.h = CanvasHeight * scale;
    view_.x = std::floor((w - view_.w) * 0.5f);
    view_.y = std::floor((h - view_.h) * 0.5f);
}

void Letterbox::CanvasToPixel(float cx, float cy, float& px, float& py) const {
    const float s = PixelsPerUnit();
    px = view_.x + (cx + CanvasWidth * 0.5f) * s;
    py = view_.y + (CanvasHeight * 0.5f - cy) * s;
}

void Letterbox::PixelToCanvas(float px, float py, float& cx, float& cy) const {
    const float s = PixelsPerUnit();
    // Before Fit the scale is zero, and the check avoids dividing by it.
    cx = s > 0 ? (px - view_.x) / s - CanvasWidth * 0.5f : 0.0f;
    cy = s > 0 ? CanvasHeight * 0.5f - (py - view_.y) / s : 0.0f;
}

} // namespace cl
