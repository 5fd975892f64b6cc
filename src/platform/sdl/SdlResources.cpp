#include "SdlResources.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace cl {
namespace {

// Resource names the game uses that live under another folder of the art.
constexpr const char* LogoPrefix = "MaterialTexture/";

std::string ArtFileOf(const std::string& name) {
    const std::string prefix = LogoPrefix;
    if (name.compare(0, prefix.size(), prefix) == 0) return "logo/" + name.substr(prefix.size());
    return name;
}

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
    return assetsDir_ + "art/" + ArtFileOf(name) + ".png";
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

bool SdlResources::HasSound(const std::string& name) {
    std::error_code ec;
    if (SafeName(name) && std::filesystem::is_regular_file(SoundPath(name), ec)) return true;
    LogOnce("sound:" + name, "missing sound '" + name + "'");
    return false;
}

} // namespace cl
