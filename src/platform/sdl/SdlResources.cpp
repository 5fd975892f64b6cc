#include "SdlResources.h"

#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/PngCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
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

SdlResources::SdlResources(std::string assetsDir, SDL_Renderer* renderer)
    : assetsDir_(std::move(assetsDir)), renderer_(renderer) {
    if (!assetsDir_.empty() && assetsDir_.back() != '/') assetsDir_ += '/';
}

SdlResources::~SdlResources() {
    for (auto& [name, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
}

std::string SdlResources::TexturePath(const std::string& name) const {
    return assetsDir_ + "art/" + Resources::ArtFileOf(name) + ".png";
}

std::string SdlResources::SoundPath(const std::string& name) const { return assetsDir_ + name + ".wav"; }

namespace {

// Width and height from a PNG's header (signature and IHDR chunk); false when it is no PNG.
bool PngSize(const std::string& path, long& width, long& height) {
    unsigned char head[24] = {};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const std::size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (got < sizeof head || std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    const auto be32 = [&](int at) {
        return (static_cast<long>(head[at]) << 24) | (static_cast<long>(head[at + 1]) << 16) |
               (static_cast<long>(head[at + 2]) << 8) | static_cast<long>(head[at + 3]);
    };
    width = be32(16);
    height = be32(20);
    return true;
}

} // namespace

SdlResources::Entry& SdlResources::Load(const std::string& name) {
    Entry& e = textures_[name];
    if (e.loaded) return e;
    e.loaded = true;
    const auto fail = [&](Status status, const std::string& why) -> Entry& {
        e.status = status;
        e.why = why;
        LogOnce("texture:" + name, why);
        return e;
    };
    if (!SafeName(name)) return fail(Status::Missing, "missing texture '" + name + "' (not a valid name)");
    const std::string path = TexturePath(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return fail(Status::Missing, "missing texture '" + name + "' (" + path + ")");
    long w = 0, h = 0;
    if (!PngSize(path, w, h) || w <= 0 || h <= 0)
        return fail(Status::Damaged, "damaged texture '" + name + "' (" + path + "): not a PNG picture");
    if (w > MaxPictureSide || h > MaxPictureSide)
        return fail(Status::TooLarge, "texture '" + name + "' (" + path + ") is " + std::to_string(w) + " x " +
                                          std::to_string(h) + ", larger than " + std::to_string(MaxPictureSide) + " x " +
                                          std::to_string(MaxPictureSide) + "; not loaded");
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) return fail(Status::Damaged, "damaged texture '" + name + "' (" + path + "): " + IMG_GetError());
    e.width = surface->w;
    e.height = surface->h;
    e.status = Status::Ok;
    e.coverage = PictureCoverage(*surface);
    if (renderer_) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        else LogOnce("texture:" + name, "texture '" + name + "' could not be created: " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return e;
}

SdlResources::Status SdlResources::Check(const std::string& name, std::string& why) {
    const Entry& e = Load(name);
    why = e.why;
    return e.status;
}

bool SdlResources::HasTexture(const std::string& name) { return Load(name).width > 0; }

bool SdlResources::TextureSize(const std::string& name, float& width, float& height) {
    const Entry& e = Load(name);
    if (e.width <= 0) return false;
    width = static_cast<float>(e.width) / ArtScale;
    height = static_cast<float>(e.height) / ArtScale;
    return true;
}

SDL_Texture* SdlResources::Texture(const std::string& name, const PictureCoverage** coverage) {
    if (name.empty()) return nullptr;
    const Entry& e = Load(name);
    if (coverage) *coverage = &e.coverage;
    return e.texture;
}

bool SdlResources::ReadPicture(const std::string& name, Image& out) {
    if (Load(name).status != Status::Ok) return false;
    if (PngCodec::DecodeFile(TexturePath(name), out)) return true;
    LogOnce("picture:" + name, "damaged picture '" + name + "' (" + TexturePath(name) + "): its pixels cannot be read");
    return false;
}

void SdlResources::ReadScreenIfAsked() {
    if (!screenAsked_ || !renderer_) return;
    screenAsked_ = false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        LogOnce("screen-read", std::string("the screen cannot be read: ") + SDL_GetError());
        return;
    }
    auto image = std::make_unique<Image>();
    image->width = w;
    image->height = h;
    image->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, image->rgba.data(), w * 4) != 0) {
        LogOnce("screen-read", std::string("the screen cannot be read: ") + SDL_GetError());
        return;
    }
    // The screen is opaque, whatever the drawing left in the alpha channel.
    for (std::size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
    screen_ = std::move(image);
    screenReady_ = true;
}

bool SdlResources::TakeScreen(Image& out) {
    if (!screenReady_ || !screen_) return false;
    out = std::move(*screen_);
    screen_.reset();
    screenReady_ = false;
    return true;
}

bool SdlResources::HasSound(const std::string& name) {
    std::error_code ec;
    if (SafeName(name) && std::filesystem::is_regular_file(SoundPath(name), ec)) return true;
    LogOnce("sound:" + name, "missing sound '" + name + "'");
    return false;
}

} // namespace cl
