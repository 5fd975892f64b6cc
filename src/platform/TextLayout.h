#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Drawable.h"
#include "platform/Math.h"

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
        bool figures = false;   // digits only, laid out as tabular figures (below)
    };
    using Lines = std::vector<std::vector<Piece>>;
    // The runs split at '\n' into lines of pieces, each run at the pixel size `size` gives it, the
    // face chosen glyph by glyph: the CJK face for a non-ASCII glyph `latinLacks` at that size.
    // A run of digits is a piece of its own.
    static Lines SplitLines(const std::vector<TextRun>& runs, const std::function<int(const TextRun&)>& size,
                            const std::function<bool(int size, std::uint32_t codePoint)>& latinLacks);
    // Digits are tabular figures: each takes the advance of '0' in its face, its ink centred in
    // that cell, with no kerning to its neighbours. A number is as wide as its count of digits and
    // its digits sit evenly, so a counter does not jitter as it counts (the Latin face's own
    // digits are proportional, and their widths rounded to whole pixels spaced "144" as "14 4").
    static constexpr std::uint32_t FigureCell = '0';
    static bool IsFigure(std::uint32_t codePoint) { return codePoint >= '0' && codePoint <= '9'; }
    // Where the pen goes in a figure's cell so that its ink, from `inkLeft` to `inkRight` of the
    // pen, sits in the middle of the cell.
    static float FigurePen(float cell, float inkLeft, float inkRight) { return (cell - (inkRight - inkLeft)) * 0.5f - inkLeft; }
    static int FigurePen(int cell, int inkLeft, int inkRight) { return (cell - (inkRight - inkLeft)) / 2 - inkLeft; }
    // The width of `text` laid out so: `measure` gives the width of each stretch without digits,
    // `cell` the width of one digit.
    static int FiguresWidth(const std::string& text, int cell, const std::function<int(const std::string&)>& measure);

    // The left edge of a line `lineWidth` wide in a text `width` wide, by the alignment.
    static int LineX(TextAlign align, int width, int lineWidth);

    // Every text keeps a margin of MarginShare of its box's height inside its box on every side:
    // its lines wrap to the inner box's width, Left and Right alignment keep to the inner box's
    // edges, and a text that does not fit the inner box at its size is drawn smaller until it
    // does, so a new text fits its box without a tweak of its screen.
    static constexpr float MarginShare = 0.06f;
    // The box less the margin on every side (canvas units); none for an empty box.
    static Vec2 InnerBox(Vec2 box);
    // Whether a text laid out `width` × `height` pixels fits the inner box at `pixelsPerUnit`.
    static bool Fits(Vec2 box, float pixelsPerUnit, int width, int height);
    // The pixels per unit to lay out at next when the text laid out at `tried` took `width` ×
    // `height` pixels and does not fit the inner box at `pixelsPerUnit`: smaller in proportion,
    // a little more, as font sizes round to whole pixels.
    static float Shrink(Vec2 box, float pixelsPerUnit, float tried, int width, int height);
    // Layouts a text is drawn at before the last is taken as it is.
    static constexpr int FitTries = 5;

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
