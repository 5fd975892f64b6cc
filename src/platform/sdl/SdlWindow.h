#pragma once
#include "platform/Letterbox.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace cl {

// The portrait game window and its renderer. The 720 × 1280 canvas (origin at the centre, y up)
// is letterboxed to 9:16 inside the window's real pixel size, over a dark surround.
class SdlWindow {
public:
    using Viewport = Letterbox::Viewport;   // in output pixels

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

    void ToggleFullscreen();
    // Re-reads the output size; call after a resize or a display change.
    void UpdateViewport();
    const Viewport& View() const { return box_.View(); }
    int OutputWidth() const { return outputW_; }
    int OutputHeight() const { return outputH_; }
    // Canvas units per output pixel's inverse: output pixels per canvas unit.
    float PixelsPerUnit() const { return box_.PixelsPerUnit(); }

    // Canvas point → output pixel.
    void CanvasToPixel(float cx, float cy, float& px, float& py) const { box_.CanvasToPixel(cx, cy, px, py); }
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
    int outputW_ = 0, outputH_ = 0;
    Letterbox box_;
};

} // namespace cl
