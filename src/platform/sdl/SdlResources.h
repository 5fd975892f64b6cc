#pragma once
#include "platform/Resources.h"
#include "PictureCoverage.h"

#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace cl {

// Textures, sounds and fonts by name from the build's (or the install's) asset folder.
// Art is stored as PNG at twice the canvas size: "units/kind01" is <assets>/art/units/kind01.png.
// The logo pictures "MaterialTexture/N" are the files art/logo/N.png. A missing texture logs one
// line and stays an empty placeholder (nothing is drawn for it).
class SdlResources final : public Resources {
public:
    static constexpr float ArtScale = 2.0f;  // texture pixels per canvas unit

    explicit SdlResources(std::string assetsDir, SDL_Renderer* renderer = nullptr);
    ~SdlResources() override;
    SdlResources(const SdlResources&) = delete;
    SdlResources& operator=(const SdlResources&) = delete;

    bool HasTexture(const std::string& name) override;
    bool HasSound(const std::string& name) override;
    bool TextureSize(const std::string& name, float& width, float& height) override;

    // The texture of a name, loaded on first use; null for a missing one (logged once).
    // `coverage`, when given, points at what its pixels let the renderer leave out.
    SDL_Texture* Texture(const std::string& name, const PictureCoverage** coverage = nullptr);

    const std::string& AssetsDir() const { return assetsDir_; }
    std::string TexturePath(const std::string& name) const;
    std::string SoundPath(const std::string& name) const;
    std::string FontPath(const std::string& file) const { return assetsDir_ + "fonts/" + file; }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        PictureCoverage coverage;
        bool loaded = false;
    };
    Entry& Load(const std::string& name);

    std::string assetsDir_;
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> textures_;
};

} // namespace cl
