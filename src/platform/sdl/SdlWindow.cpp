/*
 * Opens the game window with an SDL renderer and maps between window points, output pixels and the
 * canvas. Two letterboxes carry the state: box_ is where the picture lies in the window and serves
 * input, draw_ is where a frame is drawn and differs from box_ only while the reduced picture
 * target_ exists. UpdateViewport derives both from the output size, so it has to run after each
 * change of size. Drawing goes between BeginFrame and Present.
 */
#include "SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace cl {

// Destroying a renderer also frees its textures, so the picture goes first, then the renderer,
// then its window.
SdlWindow::~SdlWindow() {
    if (target_) SDL_DestroyTexture(target_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

bool SdlWindow::Open(int width, int height, bool fullscreen, bool vsync, std::string& error) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Chainlight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);

    // Without a display (the offscreen driver) a GL context is a slow software one that also
    // misbehaves with vsync: draw with SDL's own software renderer, which gives exact pictures.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A render driver named through SDL's hint wins over the offscreen special case.
    const bool offscreen = driver && SDL_strcmp(driver, "offscreen") == 0 && !SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    bool askedVsync = false;
    if (offscreen) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");   // a plain memory framebuffer
    } else {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
        askedVsync = renderer_ && vsync;
    }
    // Reached both when no accelerated renderer could be made and when offscreen skipped the
    // attempt.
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
        // What SDL reports replaces the assumption above; if the query fails, the assumption
        // stands and vsync_ stays false.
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
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of SDL_WINDOW_FULLSCREEN, so either kind
    // counts as full screen.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateViewport();
}

std::string SdlWindow::LimitForSoftware() {
    if (!software_ || !window_) return "";
    // Set before UpdateViewport runs below, which creates the reduced picture only with this flag
    // on. Later resizes keep the limit.
    limited_ = true;
    std::string note;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full && box_.View().h > SoftwareLetterboxHeight) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        // The ratio is taken in output pixels but applied to the window's own units, which works
        // at any display scale. A 1440 by 2560 window with a letterbox 2560 high gets 0.5 and
        // becomes 720 by 1280.
        const double fit = SoftwareLetterboxHeight / static_cast<double>(box_.View().h);
        const int lowW = std::max(1, static_cast<int>(w * fit)), lowH = std::max(1, static_cast<int>(h * fit));
        SDL_SetWindowSize(window_, lowW, lowH);
        note = "window " + std::to_string(w) + "x" + std::to_string(h) + " lowered to " + std::to_string(lowW) + "x" +
               std::to_string(lowH) + ": the software renderer cannot fill more at 60 frames a second";
    }
    UpdateViewport();
    return note;
}

void SdlWindow::UpdateViewport() {
    if (!renderer_) return;
    SDL_GetRendererOutputSize(renderer_, &outputW_, &outputH_);
    box_.Fit(outputW_, outputH_);
    // Starting from the window's letterbox means that each early return below leaves draw_ valid.
    draw_ = box_;
    // A letterbox larger than the software renderer can fill is drawn smaller and scaled into it.
    const bool shrink = limited_ && box_.View().w > SoftwareDrawWidth;
    if (!shrink && target_) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    if (!shrink) return;
    // The picture has a fixed size, so one that exists is kept through resizes.
    if (!target_) {
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, SoftwareDrawWidth,
                                    SoftwareDrawHeight);
        if (!target_) return;   // drawn at the window's size, as without the limit
        targetW_ = SoftwareDrawWidth;
        targetH_ = SoftwareDrawHeight;
    }
    draw_.Fit(targetW_, targetH_);
}

// Uses box_ rather than draw_, because the mouse moves over the window and not over the reduced
// picture. In a window 400 points wide with 800 output pixels, point 100 becomes pixel 200. A zero
// window size falls back to a factor of 1.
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

void SdlWindow::BeginFrame() {
    constexpr Letterbox::Rgb surround = Letterbox::SurroundColor, canvas = Letterbox::CanvasColor;
    if (target_) {
        // The renderer keeps drawing into the picture until Present switches back. The picture is
        // all canvas, so the surround is left to Present.
        SDL_SetRenderTarget(renderer_, target_);
        SDL_SetRenderDrawColor(renderer_, canvas.r, canvas.g, canvas.b, 0xff);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, surround.r, surround.g, surround.b, 0xff);
    SDL_RenderClear(renderer_);
    const Viewport& view = box_.View();
    const SDL_FRect r{view.x, view.y, view.w, view.h};
    SDL_SetRenderDrawColor(renderer_, canvas.r, canvas.g, canvas.b, 0xff);
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlWindow::Present() {
    if (target_) {
        // The drawn picture, scaled into the window's letterbox.
        constexpr Letterbox::Rgb surround = Letterbox::SurroundColor;
        // The target must be the window again before the clear, which would otherwise erase the
        // frame just drawn.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, surround.r, surround.g, surround.b, 0xff);
        SDL_RenderClear(renderer_);
        const Viewport& view = box_.View();
        const SDL_FRect r{view.x, view.y, view.w, view.h};
        // The null source takes the whole picture: 540 pixels across stretch to 720 in a letterbox
        // of that width.
        SDL_RenderCopyF(renderer_, target_, nullptr, &r);
    }
    SDL_RenderPresent(renderer_);
}

} // namespace cl
