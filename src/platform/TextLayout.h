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
};

} // namespace cl
