#include "SdlResources.h"

#include "platform/Log.h"

#include <SDL.h>
#include <SDL_image.h>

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

SdlResources::Entry& SdlResources::Load(const std::string& name) {
    Entry& e = textures_[name];
    if (e.loaded) return e;
    e.loaded = true;
    if (!SafeName(name)) {
        LogOnce("texture:" + name, "missing texture '" + name + "' (not a valid name)");
        return e;
    }
    const std::string path = TexturePath(name);
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        LogOnce("texture:" + name, "missing texture '" + name + "' (" + path + ")");
        return e;
    }
    e.width = surface->w;
    e.height = surface->h;
    e.coverage = PictureCoverage(*surface);
    if (renderer_) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        else LogOnce("texture:" + name, "texture '" + name + "' could not be created: " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return e;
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
