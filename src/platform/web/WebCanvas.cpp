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
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    cssW_ = std::max(w, 1.0);
    cssH_ = std::max(h, 1.0);
    if (pw != outputW_ || ph != outputH_) {
        emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
        outputW_ = pw;
        outputH_ = ph;
    }
    const float fw = static_cast<float>(outputW_), fh = static_cast<float>(outputH_);
    const float scale = std::min(fw / CanvasWidth, fh / CanvasHeight);
    view_.w = CanvasWidth * scale;
    view_.h = CanvasHeight * scale;
    view_.x = std::floor((fw - view_.w) * 0.5f);
    view_.y = std::floor((fh - view_.h) * 0.5f);
}

void WebCanvas::CanvasToPixel(float cx, float cy, float& px, float& py) const {
    const float s = PixelsPerUnit();
    px = view_.x + (cx + CanvasWidth * 0.5f) * s;
    py = view_.y + (CanvasHeight * 0.5f - cy) * s;
}

void WebCanvas::CssPointToCanvas(float x, float y, float& cx, float& cy) const {
    const float px = x * static_cast<float>(outputW_ / cssW_), py = y * static_cast<float>(outputH_ / cssH_);
    const float s = PixelsPerUnit();
    cx = s > 0 ? (px - view_.x) / s - CanvasWidth * 0.5f : 0.0f;
    cy = s > 0 ? CanvasHeight * 0.5f - (py - view_.y) / s : 0.0f;
}

void WebCanvas::BeginFrame() {
    glViewport(0, 0, outputW_, outputH_);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0x08 / 255.0f, 0x0a / 255.0f, 0x18 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The letterbox, in GL's bottom-up rows.
    glEnable(GL_SCISSOR_TEST);
    const int x = static_cast<int>(view_.x), w = static_cast<int>(std::ceil(view_.w));
    const int h = static_cast<int>(std::ceil(view_.h));
    const int y = outputH_ - static_cast<int>(view_.y) - h;
    glScissor(x, y, w, h);
    glClearColor(0x14 / 255.0f, 0x1a / 255.0f, 0x3a / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

} // namespace cl
