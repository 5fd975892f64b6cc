#pragma once
#include <string>

namespace cl {

// Named assets: textures ("units/kind1", "MaterialTexture/7"), sounds ("sfx/16"), fonts.
// Lookups of missing assets log one line per name and answer false; the game goes on without them.
class Resources {
public:
    virtual ~Resources() = default;
    virtual bool HasTexture(const std::string& name) = 0;
    virtual bool HasSound(const std::string& name) = 0;
    // Pixel size of a texture at 1× canvas scale; false when missing.
    virtual bool TextureSize(const std::string& name, float& width, float& height) = 0;
};

} // namespace cl
