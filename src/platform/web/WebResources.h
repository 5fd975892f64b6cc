#pragma once
#include "platform/Resources.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include <cstdint>

namespace cl {

struct Image;
class WebCanvas;

// Textures, sounds and fonts by name from the assets packed with the page. Pictures are WebP
// files the browser decodes: the page makes an image of each before the game starts
// (Module.clPictures, by art file), and a picture becomes a WebGL texture straight from its image
// when it is first drawn. What the renderer needs to know of a picture without its pixels (its
// size and zoom, whether it is opaque, the part that can show) was measured when the page was
// built: <assets>/art/pictures.txt, one line a picture. Sounds are Ogg Vorbis files ("sfx/16" is
// <assets>/sfx/16.ogg). A missing or damaged picture logs one line and draws nothing.
class WebResources final : public Resources {
public:
    struct Texture {
        unsigned id = 0;                      // the WebGL texture, 0 for none
        int width = 0, height = 0;
        float zoom = 1.0f;                    // texture pixels per canvas unit
        bool opaque = false;                  // every pixel fully opaque
        // The part that can show, in texture coordinates (0 … 1, v down): the pixels that are not
        // fully transparent, widened by one for the filtering at its edge. Empty for a picture
        // with nothing to show.
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        bool Empty() const { return u1 <= u0 || v1 <= v0; }
        // A small picture lives in a page of the atlas: the texture coordinates of the picture
        // (0 … 1) are ou + u × su, ov + v × sv in the page.
        bool atlas = false;
        float su = 1, sv = 1, ou = 0, ov = 0;
        float U(float u) const { return ou + u * su; }
        float V(float v) const { return ov + v * sv; }
        // Larger pictures: which cells of cell × cell pixels can show (row by row), the same way.
        int cell = 0;
        int cellsX = 0, cellsY = 0;
        std::vector<std::uint8_t> cells;   // empty for a picture drawn whole
    };

    WebResources(std::string assetsDir, const WebCanvas* canvas);
    ~WebResources() override;
    WebResources(const WebResources&) = delete;
    WebResources& operator=(const WebResources&) = delete;

    bool HasTexture(const std::string& name) override;
    bool HasSound(const std::string& name) override;
    bool TextureSize(const std::string& name, float& width, float& height) override;
    bool ReadPicture(const std::string& name, Image& out) override;
    void RequestScreen() override { screenAsked_ = true; }
    bool TakeScreen(Image& out) override;
    // After a frame is drawn: reads the drawn pixels when they were asked for.
    void ReadScreenIfAsked();

    // The texture of a name, loaded on first use; id 0 for a missing one (logged once).
    const Texture& Get(const std::string& name);
    // A white block in the first page of the atlas (shapes are drawn with it, so they batch with
    // the small pictures): its texture and the texture coordinates of its middle.
    unsigned WhiteTexture();
    float WhiteU() const { return WhiteTexel / static_cast<float>(AtlasSide); }
    // Loads the picture of a name; false with what is wrong with it.
    bool Check(const std::string& name, std::string& why);

    std::string TexturePath(const std::string& name) const;
    std::string SoundPath(const std::string& name) const { return assetsDir_ + name + ".ogg"; }
    std::string FontPath(const std::string& file) const { return assetsDir_ + "fonts/" + file; }

private:
    struct Entry {
        Texture texture;
        bool loaded = false;
        std::string why;   // "" when the picture loaded
    };
    // The atlas: pages of AtlasSide² texels, filled shelf by shelf with the pictures of at most
    // AtlasMaxSide texels a side, each with Padding transparent texels around it.
    static constexpr int AtlasSide = 2048;
    static constexpr int AtlasMaxSide = 512;
    static constexpr int Padding = 2;
    static constexpr float WhiteTexel = 2.0f;   // the middle of the white 4 × 4 block at (0, 0)
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct Page {
        unsigned id = 0;
        std::vector<Shelf> shelves;
        int top = 0;   // the first row below the shelves
    };
    // A place for a w × h picture (padding included); false when no page has room and a new
    // page cannot be made.
    bool Place(int w, int h, unsigned& page, int& x, int& y);
    bool NewPage();
    Entry& Load(const std::string& name);
    void ReadMeasures();
    static bool ParseMeasure(const std::string& line, std::string& file, Texture& t);

    std::string assetsDir_;
    const WebCanvas* canvas_;
    std::unordered_map<std::string, Texture> measured_;   // what was measured (no id), by art file
    std::unordered_map<std::string, Entry> textures_;
    std::vector<Page> pages_;
    bool screenAsked_ = false;
    std::unique_ptr<Image> screen_;
};

} // namespace cl
