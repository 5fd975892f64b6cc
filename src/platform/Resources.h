#pragma once
#include <string>

namespace cl {

struct Image;

// Named assets: textures ("units/kind1", "MaterialTexture/7"), sounds ("sfx/16"), fonts.
// Lookups of missing assets log one line per name and answer false; the game goes on without them.
class Resources {
public:
    virtual ~Resources() = default;
    virtual bool HasTexture(const std::string& name) = 0;
    virtual bool HasSound(const std::string& name) = 0;
    // Pixel size of a texture at 1× canvas scale; false when missing.
    virtual bool TextureSize(const std::string& name, float& width, float& height) = 0;
    // The pixels of a named picture as its file holds them; false when missing or unreadable.
    virtual bool ReadPicture(const std::string& name, Image& out) = 0;
    // Asks for a picture ahead of its first draw: a backend may decode it in the background so
    // the frame that shows it does not wait. Nothing on screen depends on whether it does.
    virtual void Prefetch(const std::string& name) { (void)name; }

    // The screen: RequestScreen asks for the pixels of the next frame drawn; TakeScreen hands them
    // over once that frame has been drawn (false before then, and where nothing is drawn).
    virtual void RequestScreen() = 0;
    virtual bool TakeScreen(Image& out) = 0;

    // The art file (below the art folder, without ".png") of a resource name: most names are
    // their own path; the logo pictures "MaterialTexture/N" and the wallpaper "bizhi" live in
    // the folders of their screens.
    static std::string ArtFileOf(const std::string& name);
    // A name is a relative path without "..": asset names never leave the asset folder.
    static bool SafeName(const std::string& name);
    // Whether the sound `name` has its file at `path`; a missing one logs once.
    static bool SoundFileExists(const std::string& name, const std::string& path);
};

} // namespace cl
