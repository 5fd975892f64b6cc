#pragma once
#include "platform/Drawable.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace cl {

// Renders text with the rounded Latin face and falls back glyph by glyph to the CJK face. A face
// that is missing or damaged is replaced by the other one, with a log line.
// Rendered texts are white textures (tinted when drawn) cached by their runs, alignment and
// pixel size; a text not drawn for a while is evicted, and so is a face size not used for a while.
// A text whose scale is animated is rendered at a new pixel size every frame: beyond
// MaxCacheBytes the texts not drawn in the last frame go at once, oldest first.
class SdlText {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;   // pixels
        float pixelsPerUnit = 0.0f;  // laid out at: less than asked when it was drawn smaller to fit
    };

    SdlText(SDL_Renderer* renderer, const std::string& latinPath, const std::string& cjkPath);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool Ready() const { return ready_; }
    // Why no text can be drawn (both faces missing or damaged); "" when Ready().
    const std::string& Problem() const { return problem_; }
    // "" when the font at `path` opens and draws `sample`; else what is wrong with it.
    static std::string FontFault(const std::string& path, const char* sample);

    // The texture of the runs rendered at `pixelsPerUnit` output pixels per canvas unit; with a
    // wrap width (canvas units, 0 = none) lines also break at the spaces that keep them within it;
    // with a box, the text is drawn smaller where it would not fit the box's inner part
    // (TextLayout's margin rule).
    const Rendered* Render(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit,
                           float wrapWidth = 0.0f, Vec2 box = {});
    // A label as it is drawn: in its box, by the margin rule.
    const Rendered* Render(const Text& text, float pixelsPerUnit);

    static constexpr std::size_t MaxCacheBytes = 512u * 1024u;
    static constexpr std::uint64_t FontAge = 30;    // frames a face size stays open unused

    // Drops textures not used for `maxAge` frames (and beyond MaxCacheBytes those not used in the
    // frame just drawn) and closes face sizes not used for FontAge frames; call once per frame.
    void EndFrame(int maxAge = 90);
    std::size_t CachedCount() const { return cache_.size(); }
    std::size_t CachedBytes() const { return cacheBytes_; }
    std::size_t OpenFonts() const { return fonts_.size(); }

private:
    struct Entry {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };
    struct OpenFont {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* Font(bool cjk, int pixelSize);
    Rendered Build(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit);
    // Built at `pixelsPerUnit`, or smaller until it fits the box (wrapping at `wrapPixels`).
    Rendered Fitted(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit, float wrapPixels, Vec2 box);
    // The runs with the spaces where lines must break to stay within `maxPixels` turned into '\n'.
    std::vector<TextRun> Wrap(std::vector<TextRun> runs, float pixelsPerUnit, float maxPixels);

    SDL_Renderer* renderer_;
    std::string latinPath_, cjkPath_;
    bool ready_ = false;
    std::string problem_;
    void Evict(std::unordered_map<std::string, Entry>::iterator it);

    std::map<std::pair<bool, int>, OpenFont> fonts_;
    std::unordered_map<std::string, Entry> cache_;
    std::size_t cacheBytes_ = 0;
    std::uint64_t frame_ = 0;
};

} // namespace cl
