#include "WebResources.h"

#include "WebCanvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PngCodec.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <filesystem>

namespace cl {
namespace {

// A name is a relative path without "..": asset names never leave the asset folder.
bool SafeName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    return name.find("..") == std::string::npos && name.find('\\') == std::string::npos;
}

} // namespace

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

WebResources::Entry& WebResources::Load(const std::string& name) {
    Entry& e = textures_[name];
    if (e.loaded) return e;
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
    if (canvas_) {
        glGenTextures(1, &e.texture.id);
        glBindTexture(GL_TEXTURE_2D, e.texture.id);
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

const WebResources::Texture& WebResources::Get(const std::string& name) {
    static const Texture none;
    if (name.empty()) return none;
    return Load(name).texture;
}

bool WebResources::ReadPicture(const std::string& name, Image& out) {
    if (!Load(name).why.empty()) return false;
    if (PngCodec::DecodeFile(TexturePath(name), out)) return true;
    LogOnce("picture:" + name, "damaged picture '" + name + "' (" + TexturePath(name) + "): its pixels cannot be read");
    return false;
}

void WebResources::ReadScreenIfAsked() {
    if (!screenAsked_ || !canvas_) return;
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

bool WebResources::HasSound(const std::string& name) {
    std::error_code ec;
    if (SafeName(name) && std::filesystem::is_regular_file(SoundPath(name), ec)) return true;
    LogOnce("sound:" + name, "missing sound '" + name + "'");
    return false;
}

} // namespace cl
