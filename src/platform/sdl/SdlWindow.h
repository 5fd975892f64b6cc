#pragma once
#include "platform/Letterbox.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace cl {

// The portrait game window and its renderer. The 720 × 1280 canvas (origin at the centre, y up)
// is letterboxed to 9:16 inside the window's real pixel size, over a dark surround.
//
// SDL's software renderer (no GPU) draws the busiest board at 540 × 960 in 8.5–11 ms, and the
// cost grows with the pixels (17–22 ms at 720 × 1280, 63–83 ms at 1080 × 1920; docs/reliability.md).
// With LimitForSoftware, frames are drawn at most 540 × 960 into a picture of their own, which is
// scaled into the window's letterbox. The scaling costs 2.5–5.5 ms into 720 × 1280 and 4.5–8 ms
// into 1080 × 1920 (a quiet and a busy machine), so a window whose letterbox would be taller than
// 1280 is lowered to that.
class SdlWindow {
public:
    using Viewport = Letterbox::Viewport;   // in output pixels
    static constexpr int SoftwareDrawWidth = 540, SoftwareDrawHeight = 960;
    static constexpr int SoftwareLetterboxHeight = 1280;

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window; vsync unless fixedStep (captures and replays run as fast as they can).
    // Falls back to the software renderer. Answers false with a reason in error.
    bool Open(int width, int height, bool fullscreen, bool vsync, std::string& error);

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    bool Software() const { return software_; }
    bool Vsync() const { return vsync_; }

    // On the software renderer: draws at most SoftwareDrawWidth × SoftwareDrawHeight and lowers a
    // window whose letterbox is taller than SoftwareLetterboxHeight (keeping its shape). Answers
    // the line to tell when it lowered the window, else "". Nothing changes on other renderers.
    std::string LimitForSoftware();

    void ToggleFullscreen();
    // Re-reads the output size; call after a resize or a display change.
    void UpdateViewport();
    // Where the frame is drawn (the window's letterbox, or all of the picture scaled into it).
    const Viewport& View() const { return draw_.View(); }
    // The pixels a frame is drawn on, read back by captures.
    int OutputWidth() const { return target_ ? targetW_ : outputW_; }
    int OutputHeight() const { return target_ ? targetH_ : outputH_; }
    // Canvas units per output pixel's inverse: output pixels per canvas unit.
    float PixelsPerUnit() const { return draw_.PixelsPerUnit(); }

    // Canvas point → output pixel.
    void CanvasToPixel(float cx, float cy, float& px, float& py) const { draw_.CanvasToPixel(cx, cy, px, py); }
    // Window point (mouse coordinates, which may differ from pixels on high-DPI screens) → canvas.
    void WindowPointToCanvas(float wx, float wy, float& cx, float& cy) const;
    // Touch point normalised to the window (0 … 1) → canvas.
    void NormalisedToCanvas(float nx, float ny, float& cx, float& cy) const;

    // Clears to the surround colour and the letterbox to the canvas colour.
    void BeginFrame();
    void Present();

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
    bool vsync_ = false;
    bool limited_ = false;
    int outputW_ = 0, outputH_ = 0;
    Letterbox box_;    // the window's
    Letterbox draw_;   // where frames are drawn: box_, or all of target_
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0, targetH_ = 0;
};

} // namespace cl
