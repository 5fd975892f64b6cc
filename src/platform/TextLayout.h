#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Drawable.h"

namespace cl {

// What every text renderer shares: reading UTF-8 and breaking runs into lines that fit a width.
class TextLayout {
public:
    TextLayout() = delete;

    // Decodes one UTF-8 code point at text[i], advancing i; malformed bytes become U+FFFD.
    static std::uint32_t NextCodePoint(const std::string& text, std::size_t& i);
    // The pixel size of a run's font at `pixelsPerUnit` output pixels per canvas unit.
    static int PixelSize(const TextRun& run, float pixelsPerUnit);

    // The key a rendered text is cached by: its runs, alignment, pixel size and wrap width (canvas
    // units, 0 = none).
    static std::string CacheKey(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit, float wrapWidth);

    // Width in pixels of a piece of text in the Latin face at a pixel size; false when that size
    // cannot be measured.
    using Measure = std::function<bool(int pixelSize, const std::string& text, int& width)>;
    // The runs with the spaces where lines must break to stay within `maxPixels` turned into '\n'.
    static std::vector<TextRun> Wrap(std::vector<TextRun> runs, float pixelsPerUnit, float maxPixels,
                                     const Measure& measure);

    // A piece of one line in one face and pixel size.
    struct Piece {
        std::string text;
        bool cjk = false;
        int size = 0;
    };
    using Lines = std::vector<std::vector<Piece>>;
    // The runs split at '\n' into lines of pieces, each run at the pixel size `size` gives it, the
    // face chosen glyph by glyph: the CJK face for a non-ASCII glyph `latinLacks` at that size.
    static Lines SplitLines(const std::vector<TextRun>& runs, const std::function<int(const TextRun&)>& size,
                            const std::function<bool(int size, std::uint32_t codePoint)>& latinLacks);
    // The left edge of a line `lineWidth` wide in a text `width` wide, by the alignment.
    static int LineX(TextAlign align, int width, int lineWidth);

    // Samples a face must draw to count as whole.
    static constexpr const char* LatinSample = "Chainlight";
    static constexpr const char* CjkSample = "\xe8\x83\xbd\xe9\x87\x8f";
    // Which face stands in when one is missing or damaged (its fault, "" when it is whole), with
    // a log line for the replacement; false when neither can draw, with both faults in `problem`.
    struct FaceChoice {
        bool latinFromCjk = false;   // all text uses the CJK face
        bool cjkFromLatin = false;   // Chinese text falls back to the Latin face
    };
    static bool ChooseFaces(const std::string& latinFault, const std::string& cjkFault, const std::string& latinPath,
                            const std::string& cjkPath, FaceChoice& choice, std::string& problem);
};

} // namespace cl
