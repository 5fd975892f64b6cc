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
// pixel size; a text not drawn for a while is evicted.
class SdlText {
public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;   // pixels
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
    // wrap width (canvas units, 0 = none) lines also break at the spaces that keep them within it.
    const Rendered* Render(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit,
                           float wrapWidth = 0.0f);

    // Drops textures not used for `maxAge` frames; call once per frame.
    void EndFrame(int maxAge = 90);
    std::size_t CachedCount() const { return cache_.size(); }

private:
    struct Entry {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
    };
    TTF_Font* Font(bool cjk, int pixelSize);
    Rendered Build(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit);
    // The runs with the spaces where lines must break to stay within `maxPixels` turned into '\n'.
    std::vector<TextRun> Wrap(std::vector<TextRun> runs, float pixelsPerUnit, float maxPixels);

    SDL_Renderer* renderer_;
    std::string latinPath_, cjkPath_;
    bool ready_ = false;
    std::string problem_;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> cache_;
    std::uint64_t frame_ = 0;
};

} // namespace cl
