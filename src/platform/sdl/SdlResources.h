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
// The logo pictures "MaterialTexture/N" are the files art/logo/N.png. A missing, damaged or
// oversized picture logs one line (each says which) and stays an empty placeholder (nothing is
// drawn for it). A picture's size is read from its header, so one larger than MaxPictureSide on
// either side is refused before it is decoded.
class SdlResources final : public Resources {
public:
    static constexpr float ArtScale = 2.0f;  // texture pixels per canvas unit
    static constexpr int MaxPictureSide = 8192;

    enum class Status { Ok, Missing, Damaged, TooLarge };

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
    // Loads the picture of a name and says how that went; `why` names the picture and the fault.
    Status Check(const std::string& name, std::string& why);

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
        Status status = Status::Missing;
        std::string why;
    };
    Entry& Load(const std::string& name);

    std::string assetsDir_;
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> textures_;
};

} // namespace cl
