#pragma once
#include "platform/Letterbox.h"

#include <string>

namespace cl {

// The page's canvas and its WebGL context. The 720 × 1280 game canvas (origin at the centre,
// y up) is letterboxed to 9:16 inside the element's size on the page times the device pixel
// ratio, over a dark surround, so it is drawn at the screen's real pixel size (up to the
// density of the page's pictures).
class WebCanvas {
public:
    // The letterbox is drawn at most this many pixels across (1080 × 1920), the density of the
    // page's pictures.
    static constexpr double MaxViewWidth = 1080.0;

    using Viewport = Letterbox::Viewport;   // in drawing-buffer pixels

    WebCanvas() = default;
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Opens a WebGL 1 context on the element; false with the reason.
    bool Open(const std::string& selector, std::string& error);

    // Follows the element's size and the pixel ratio; call once per frame.
    void UpdateSize();
    const Viewport& View() const { return box_.View(); }
    int OutputWidth() const { return outputW_; }
    int OutputHeight() const { return outputH_; }
    float PixelsPerUnit() const { return box_.PixelsPerUnit(); }

    // Canvas point → drawing-buffer pixel.
    void CanvasToPixel(float cx, float cy, float& px, float& py) const { box_.CanvasToPixel(cx, cy, px, py); }
    // Point in the page's CSS pixels, relative to the element's top left corner → canvas.
    void CssPointToCanvas(float x, float y, float& cx, float& cy) const;

    // Clears to the surround colour and the letterbox to the canvas colour.
    void BeginFrame();

private:
    std::string selector_;
    int context_ = 0;
    int outputW_ = 0, outputH_ = 0;
    double cssW_ = 0, cssH_ = 0;
    Letterbox box_;
};

} // namespace cl
