/*
 * Works out how styled text runs become lines that fit a box, leaving glyph measuring to callbacks
 * the caller passes in. Wrap breaks runs at spaces by writing newlines into them, and SplitLines
 * later cuts at those newlines, so wrapping has to come first. Fits and Shrink judge a measured
 * size against the same inner box, one accepting it and the other proposing a smaller scale. The
 * functions keep no state between calls; font sizes are rounded to whole pixels in one place so
 * that cache keys and wrapping agree.
 */
#include "platform/TextLayout.h"

#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cl {

// Needs i < text.size(). A malformed or cut-off sequence yields U+FFFD and moves i by one byte, so
// callers' loops always advance and pick up again at the next byte.
std::uint32_t TextLayout::NextCodePoint(const std::string& text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return 0xfffd;
    }
    // The mask keeps the lead byte's payload: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

int TextLayout::PixelSize(const TextRun& run, float pixelsPerUnit) {
    return static_cast<int>(std::lround(run.fontSize * pixelsPerUnit));
}

// Built from rounded pixels, so scales that round alike share a key: align value 1, wrap 100 at 2
// pixels per unit and "Hi" at size 20 give "1w200|40|Hi".
std::string TextLayout::CacheKey(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit, float wrapWidth) {
    std::string key;
    key.reserve(64);
    key += static_cast<char>('0' + static_cast<int>(align));
    if (wrapWidth > 0.0f) key.append("w").append(std::to_string(std::lround(wrapWidth * pixelsPerUnit)));
    for (const TextRun& r : runs) {
        char size[24];
        std::snprintf(size, sizeof size, "|%d|", PixelSize(r, pixelsPerUnit));
        key += size;
        key += r.text;
    }
    return key;
}

std::vector<TextRun> TextLayout::Wrap(std::vector<TextRun> runs, float pixelsPerUnit, float maxPixels,
                                      const Measure& measure) {
    int x = 0;                       // pixels on the current line
    // Points into `runs`, which must not grow or shrink during the loop.
    TextRun* spaceRun = nullptr;     // the last space a line may break at
    std::size_t spaceAt = 0;
    for (TextRun& run : runs) {
        const int size = PixelSize(run, pixelsPerUnit);
        int probe = 0;
        // A size that can't be measured leaves its run unchanged and adds nothing to x.
        if (!measure(size, "", probe)) continue;
        std::size_t i = 0;
        while (i < run.text.size()) {
            const char c = run.text[i];
            if (c == '\n' || c == ' ') {
                int w = 0;
                if (c == ' ' && measure(size, " ", w)) x += w;
                if (c == '\n') x = 0;
                spaceRun = c == ' ' ? &run : nullptr;
                spaceAt = i++;
                continue;
            }
            const std::size_t end = std::min(run.text.find_first_of(" \n", i), run.text.size());
            int w = 0;
            measure(size, run.text.substr(i, end - i), w);
            // With a limit of 100, a 60 pixel word, a 5 pixel space and a 50 pixel word make 115,
            // so the space becomes a newline and x restarts at 50. A word wider than the limit is
            // not split.
            if (x > 0 && static_cast<float>(x + w) > maxPixels && spaceRun) {
                spaceRun->text[spaceAt] = '\n';
                x = 0;
            }
            x += w;
            // Cleared so that a word continuing in the next run is not torn from its first half.
            spaceRun = nullptr;
            i = end;
        }
    }
    return runs;
}

TextLayout::Lines TextLayout::SplitLines(const std::vector<TextRun>& runs, const std::function<int(const TextRun&)>& size,
                                          const std::function<bool(int size, std::uint32_t codePoint)>& latinLacks) {
    // Starts with one line, so empty text still gives one empty line, as does a trailing newline.
    Lines lines(1);
    for (const TextRun& run : runs) {
        const int pixels = size(run);
        std::size_t i = 0;
        while (i < run.text.size()) {
            const std::size_t start = i;
            const std::uint32_t cp = NextCodePoint(run.text, i);
            if (cp == '\n') {
                lines.emplace_back();
                continue;
            }
            const bool cjk = cp > 0x7f && latinLacks(pixels, cp);
            const bool figure = IsFigure(cp);
            auto& line = lines.back();
            // A new piece starts when face, pixel size or figure status changes, so each piece can
            // be handled uniformly.
            if (line.empty() || line.back().cjk != cjk || line.back().size != pixels || line.back().figures != figure)
                line.push_back({"", cjk, pixels, figure});
            line.back().text.append(run.text, start, i - start);
        }
    }
    return lines;
}

// Figures each take a fixed cell, so the width stays put when digits change; the stretches between
// are measured whole.
int TextLayout::FiguresWidth(const std::string& text, int cell, const std::function<int(const std::string&)>& measure) {
    int width = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i;
        const bool figures = IsFigure(static_cast<unsigned char>(text[i]));
        while (end < text.size() && IsFigure(static_cast<unsigned char>(text[end])) == figures) ++end;
        width += figures ? cell * static_cast<int>(end - i) : measure(text.substr(i, end - i));
        i = end;
    }
    return width;
}

int TextLayout::LineX(TextAlign align, int width, int lineWidth) {
    return align == TextAlign::Left ? 0 : align == TextAlign::Right ? width - lineWidth : (width - lineWidth) / 2;
}

// The margin comes from the height on both axes and the result never drops below zero.
Vec2 TextLayout::InnerBox(Vec2 box) {
    const float margin = box.y * MarginShare;
    return {std::max(0.0f, box.x - 2.0f * margin), std::max(0.0f, box.y - 2.0f * margin)};
}

bool TextLayout::Fits(Vec2 box, float pixelsPerUnit, int width, int height) {
    // A box without area sets no limit.
    if (!(box.x > 0.0f && box.y > 0.0f)) return true;
    const Vec2 inner = InnerBox(box) * pixelsPerUnit;
    // Half a pixel for the rounding of the box to the pixels it is drawn on.
    return static_cast<float>(width) <= inner.x + 0.5f && static_cast<float>(height) <= inner.y + 0.5f;
}

float TextLayout::Shrink(Vec2 box, float pixelsPerUnit, float tried, int width, int height) {
    const Vec2 inner = InnerBox(box) * pixelsPerUnit;
    float share = 1.0f;
    if (width > 0) share = std::min(share, inner.x / static_cast<float>(width));
    if (height > 0) share = std::min(share, inner.y / static_cast<float>(height));
    // The tighter axis decides: inner 200 by 50 against 250 by 40 gives 0.8, times 0.98, so 30
    // becomes 23.52. The 0.97 cap makes each retry smaller, and the 0.05 floor keeps the scale
    // above zero.
    return tried * std::clamp(share * 0.98f, 0.05f, 0.97f);
}

// An empty fault means that face is usable. One fault still succeeds with the other face standing
// in; `problem` is written only when both fail.
bool TextLayout::ChooseFaces(const std::string& latinFault, const std::string& cjkFault, const std::string& latinPath,
                             const std::string& cjkPath, FaceChoice& choice, std::string& problem) {
    choice = {};
    if (!latinFault.empty() && !cjkFault.empty()) {
        problem = latinFault + "; " + cjkFault;
        Log(problem);
        return false;
    }
    if (!latinFault.empty()) {
        Log(latinFault + "; all text uses '" + cjkPath + "'");
        choice.latinFromCjk = true;
    }
    if (!cjkFault.empty()) {
        Log(cjkFault + "; Chinese text falls back to '" + latinPath + "'");
        choice.cjkFromLatin = true;
    }
    return true;
}

} // namespace cl
