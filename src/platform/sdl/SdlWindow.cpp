/*
 * Opens the window with an accelerated or software renderer and maps positions between window,
 * output pixels and canvas. Open comes first, since drawing needs its renderer. UpdateViewport
 * stores the output size and fits the letterbox to it; the conversions and BeginFrame rely on
 * those values, so they must be refreshed when the size changes. A frame is BeginFrame, then the
 * drawing, then Present.
 */
#include "SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace cl {

// The renderer goes first because it draws into the window. Either may be null after a failed
// Open.
SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

// On failure a window already created is left for the destructor.
bool SdlWindow::Open(int width, int height, bool fullscreen, bool vsync, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Chainlight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    // A quarter of the 720 × 1280 canvas on each side, so the smallest window keeps its shape.
    SDL_SetWindowMinimumSize(window_, 180, 320);

    // Without a display (the offscreen driver) a GL context is a slow software one that also
    // misbehaves with vsync: draw with SDL's own software renderer, which gives exact pictures.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A render driver named through the SDL hint overrides this, and the accelerated path is
    // tried.
    const bool offscreen = driver && SDL_strcmp(driver, "offscreen") == 0 && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    bool askedVsync = false;
    if (offscreen) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");   // a plain memory framebuffer
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
        askedVsync = renderer_ && vsync;
    }
    // Reached offscreen or when the accelerated renderer failed. Vsync is not requested here, so
    // askedVsync stays false.
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        software_ = true;
    }
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // What the renderer reports replaces the guess above, as an accelerated request is not the
        // only way to a result.
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // SDL's software renderer lists vsync among its flags whether it was asked for or not;
        // only a renderer created with it waits for the display.
        vsync_ = askedVsync && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    UpdateViewport();
    return true;
}

void SdlWindow::ToggleFullscreen() {
    if (!window_) return;
    // This flag includes the plain fullscreen bit, so the test holds for either kind of
    // fullscreen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateViewport();
}

void SdlWindow::UpdateViewport() {
    if (!renderer_) return;
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    box_.Fit(outputW_, outputH_);
}

// With a window 400 points wide and an output of 800 pixels the factor is 2, so x = 100 becomes
// pixel 200 before the letterbox is undone. A zero window size falls back to factor 1.
void SdlWindow::WindowPointToCanvas(float wx, float wy, float& cx, float& cy) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = ww > 0 ? static_cast<float>(outputW_) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(outputH_) / static_cast<float>(wh) : 1.0f;
    box_.PixelToCanvas(wx * sx, wy * sy, cx, cy);
}

void SdlWindow::NormalisedToCanvas(float nx, float ny, float& cx, float& cy) const {
    box_.PixelToCanvas(nx * static_cast<float>(outputW_), ny * static_cast<float>(outputH_), cx, cy);
}

// The clear covers the whole output and must precede the canvas rectangle, or it would wipe it.
void SdlWindow::BeginFrame() {
    constexpr Letterbox::Rgb surround = Letterbox::SurroundColor, canvas = Letterbox::CanvasColor;
    SDL_SetRenderDrawColor(renderer_, surround.r, surround.g, surround.b, 0xff);
    SDL_RenderClear(renderer_);
    const Viewport& view = box_.View();
    const SDL_FRect r{view.x, view.y, view.w, view.h};
    SDL_SetRenderDrawColor(renderer_, canvas.r, canvas.g, canvas.b, 0xff);
    SDL_RenderFillRectF(renderer_, &r);
}

// The back buffer's contents are not dependable after this, so the next frame starts by repainting
// everything in BeginFrame.
void SdlWindow::Present() { SDL_RenderPresent(renderer_); }

} // namespace cl
