#pragma once
#include "platform/Resources.h"
#include "PictureCoverage.h"

#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace cl {

struct Image;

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
    bool ReadPicture(const std::string& name, Image& out) override;
    void RequestScreen() override { screenAsked_ = true; }
    bool TakeScreen(Image& out) override;
    // After a frame is drawn and before it is shown: reads the drawn pixels when they were asked for.
    void ReadScreenIfAsked();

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
    bool screenAsked_ = false;
    bool screenReady_ = false;
    std::unique_ptr<Image> screen_;
};

} // namespace cl
