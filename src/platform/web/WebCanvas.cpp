/*
 * Opens the WebGL context on a page element and keeps its drawing buffer in step with the
 * element's size. Open comes first; then UpdateSize fits the letterbox each frame, and BeginFrame
 * clears to it and leaves the scissor on it. Pointer positions go back to game coordinates through
 * the same sizes.
 */
#include "WebCanvas.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace cl {

WebCanvas::~WebCanvas() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::Open(const std::string& selector, std::string& error) {
    selector_ = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector_.c_str(), &attributes);
    // Zero and negative handles are failures; context_ then stays as it was, so the destructor has
    // nothing new to destroy.
    if (context <= 0) {
        error = "this browser cannot draw with WebGL";
        return false;
    }
    context_ = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    UpdateSize();
    return true;
}

void WebCanvas::UpdateSize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(selector_.c_str(), &w, &h);
    // The letterbox gets the screen's pixels up to the density the page's art is made for
    // (MaxViewWidth across); past it the browser scales the canvas up, which costs nothing here
    // and shows the same pictures.
    const double view = std::max(std::min(w, h * CanvasWidth / CanvasHeight), 1.0);
    // An element of 1920 × 1080 CSS pixels holds a letterbox 607.5 wide, so the ratio stops at
    // 1080 / 607.5 = 1.78: a device ratio of 2 gives a buffer of 3413 × 1920. The inner max keeps
    // the upper bound from falling below 0.25, which clamp requires.
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 0.25, std::max(MaxViewWidth / view, 0.25));
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    // At least 1, because CssPointToCanvas divides by these.
    cssW_ = std::max(w, 1.0);
    cssH_ = std::max(h, 1.0);
    // Setting a canvas's size resets its drawing buffer even when the size is unchanged, so it is
    // done on a change only.
    if (pw != outputW_ || ph != outputH_) {
        emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
        outputW_ = pw;
        outputH_ = ph;
    }
    box_.Fit(outputW_, outputH_);
}

void WebCanvas::CssPointToCanvas(float x, float y, float& cx, float& cy) const {
    box_.PixelToCanvas(x * static_cast<float>(outputW_ / cssW_), y * static_cast<float>(outputH_ / cssH_), cx, cy);
}

void WebCanvas::BeginFrame() {
    glViewport(0, 0, outputW_, outputH_);
    // The scissor is still on from the last frame and would limit the surround's clear to the
    // letterbox.
    glDisable(GL_SCISSOR_TEST);
    constexpr Letterbox::Rgb surround = Letterbox::SurroundColor, canvas = Letterbox::CanvasColor;
    glClearColor(surround.r / 255.0f, surround.g / 255.0f, surround.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The letterbox, in GL's bottom-up rows.
    glEnable(GL_SCISSOR_TEST);
    const Viewport& view = box_.View();
    const int x = static_cast<int>(view.x), w = static_cast<int>(std::ceil(view.w));
    const int h = static_cast<int>(std::ceil(view.h));
    // With 1000 rows, a view starting at 50 from the top and 800 high starts at 1000 - 50 - 800 =
    // 150 from the bottom.
    const int y = outputH_ - static_cast<int>(view.y) - h;
    glScissor(x, y, w, h);
    glClearColor(canvas.r / 255.0f, canvas.g / 255.0f, canvas.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace cl
