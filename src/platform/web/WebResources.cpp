/*
 * Turns picture names into WebGL textures on first use and measures which part of each can show.
 * Picture lookups go through Load(), which keeps the result of a name, good or bad, so neither a
 * decoded picture nor a failure is worked out again. The drawn screen takes a separate path:
 * RequestScreen() sets a flag, ReadScreenIfAsked() copies the pixels once a frame is drawn, and
 * TakeScreen() hands that copy over.
 */
#include "WebResources.h"

#include "WebCanvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PngCodec.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace cl {

WebResources::WebResources(std::string assetsDir, const WebCanvas* canvas)
    : assetsDir_(std::move(assetsDir)), canvas_(canvas) {
    if (!assetsDir_.empty() && assetsDir_.back() != '/') assetsDir_ += '/';
}

WebResources::~WebResources() {
    for (auto& [name, e] : textures_)
        if (e.texture.id) glDeleteTextures(1, &e.texture.id);
}

std::string WebResources::TexturePath(const std::string& name) const {
    return assetsDir_ + "art/" + Resources::ArtFileOf(name) + ".png";
}

// What the renderer may leave out: the fully transparent parts, and blending of opaque pictures.
// A pixel that is not fully transparent makes its own cell, and every cell within one pixel of
// it, one that can show (linear filtering reaches one pixel over).
void WebResources::Measure(const Image& picture, Texture& t) {
    constexpr int MinCelledSide = 256;
    const int w = picture.width, h = picture.height, c = Texture::Cell;
    const bool celled = w >= MinCelledSide && h >= MinCelledSide;
    if (celled) {
        // Rounded up so that a part cell at the edge counts: 300 pixels give (300 + 31) / 32 = 10
        // cells, the last one 12 pixels wide.
        t.cellsX = (w + c - 1) / c;
        t.cellsY = (h + c - 1) / c;
        t.cells.assign(static_cast<std::size_t>(t.cellsX) * static_cast<std::size_t>(t.cellsY), 0);
    }
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    bool opaque = true;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = picture.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4u;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t a = row[x * 4 + 3];
            if (a != 255) opaque = false;
            if (a == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
            if (!celled) continue;
            // A pixel at x = 32 marks cells 31 / 32 = 0 and 33 / 32 = 1. The clamps keep the
            // indices inside the grid at the picture's edges.
            for (int cy = std::max(y - 1, 0) / c; cy <= std::min(y + 1, h - 1) / c; ++cy)
                for (int cx = std::max(x - 1, 0) / c; cx <= std::min(x + 1, w - 1) / c; ++cx)
                    t.cells[static_cast<std::size_t>(cy) * static_cast<std::size_t>(t.cellsX) + static_cast<std::size_t>(cx)] = 1;
        }
    }
    t.opaque = opaque;
    // cellsX and cellsY keep their values, so only cells.empty() tells that there is no grid.
    if (opaque) t.cells.clear();   // drawn whole, without blending
    // Still -1 when no pixel was visible; the zero range then makes Empty() true.
    if (x1 < 0) {
        t.u0 = t.u1 = t.v0 = t.v1 = 0;
        return;
    }
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The right edge of the last visible pixel is x1 + 1, and widened x1 + 2: pixels 10 to 19 of a
    // picture 100 wide give u0 = 0.09 and u1 = 0.21.
    t.u0 = static_cast<float>(std::max(x0 - 1, 0)) / fw;
    t.v0 = static_cast<float>(std::max(y0 - 1, 0)) / fh;
    t.u1 = static_cast<float>(std::min(x1 + 2, w)) / fw;
    t.v1 = static_cast<float>(std::min(y1 + 2, h)) / fh;
}

WebResources::Entry& WebResources::Load(const std::string& name) {
    Entry& e = textures_[name];
    if (e.loaded) return e;
    // Set before the attempt, so a failed name is not tried again; its entry keeps the reason in
    // why, with id and width at 0. References to entries stay valid as the map grows.
    e.loaded = true;
    const auto fail = [&](const std::string& why) -> Entry& {
        e.why = why;
        LogOnce("texture:" + name, why);
        return e;
    };
    if (!SafeName(name)) return fail("missing texture '" + name + "' (not a valid name)");
    const std::string path = TexturePath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail("missing texture '" + name + "' (" + path + ")");
    Image picture;
    if (!PngCodec::DecodeFile(path, picture)) return fail("damaged texture '" + name + "' (" + path + "): not a PNG picture it can read");
    e.texture.width = picture.width;
    e.texture.height = picture.height;
    Measure(picture, e.texture);
    // Without a canvas the picture is only decoded and measured, and id stays 0.
    if (canvas_) {
        glGenTextures(1, &e.texture.id);
        glBindTexture(GL_TEXTURE_2D, e.texture.id);
        // OpenGL ES 2 samples a texture whose sides are not powers of two only with clamped edges
        // and a filter that needs no mipmaps. The texture is left bound on return.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     picture.rgba.data());
    }
    return e;
}

bool WebResources::Check(const std::string& name, std::string& why) {
    why = Load(name).why;
    return why.empty();
}

bool WebResources::HasTexture(const std::string& name) { return Load(name).texture.width > 0; }

bool WebResources::TextureSize(const std::string& name, float& width, float& height) {
    const Entry& e = Load(name);
    if (e.texture.width <= 0) return false;
    width = static_cast<float>(e.texture.width) / ArtScale;
    height = static_cast<float>(e.texture.height) / ArtScale;
    return true;
}

// An empty name gives the shared blank texture without a log line. Test id for a missing picture,
// not Empty(): a blank texture still has the default range 0 to 1.
const WebResources::Texture& WebResources::Get(const std::string& name) {
    static const Texture none;
    if (name.empty()) return none;
    return Load(name).texture;
}

bool WebResources::ReadPicture(const std::string& name, Image& out) {
    if (!Load(name).why.empty()) return false;
    // Decoded from the file again, since Load() keeps no pixels on the CPU side.
    if (PngCodec::DecodeFile(TexturePath(name), out)) return true;
    LogOnce("picture:" + name, "damaged picture '" + name + "' (" + TexturePath(name) + "): its pixels cannot be read");
    return false;
}

void WebResources::ReadScreenIfAsked() {
    if (!screenAsked_ || !canvas_) return;
    // Cleared before the size check, so a request made while the canvas has no size is dropped,
    // not kept for later.
    screenAsked_ = false;
    const int w = canvas_->OutputWidth(), h = canvas_->OutputHeight();
    if (w <= 0 || h <= 0) return;
    auto image = std::make_unique<Image>();
    image->width = w;
    image->height = h;
    image->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image->rgba.data());
    // GL reads rows from the bottom; the picture keeps them from the top, opaque.
    const std::size_t row = static_cast<std::size_t>(w) * 4u;
    std::vector<std::uint8_t> swap(row);
    // Swaps rows from both ends; with h = 5, rows 0 and 4, then 1 and 3, while row 2 stays.
    for (int y = 0; y < h / 2; ++y) {
        std::uint8_t* a = image->rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = image->rgba.data() + static_cast<std::size_t>(h - 1 - y) * row;
        std::memcpy(swap.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, swap.data(), row);
    }
    for (std::size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
    screen_ = std::move(image);
}

bool WebResources::TakeScreen(Image& out) {
    if (!screen_) return false;
    out = std::move(*screen_);
    screen_.reset();
    return true;
}

bool WebResources::HasSound(const std::string& name) { return SoundFileExists(name, SoundPath(name)); }

} // namespace cl
