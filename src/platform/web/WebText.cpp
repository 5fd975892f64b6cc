/*
 * Lays out and rasterises text runs with stb_truetype and keeps the results as white GL textures
 * whose alpha is the glyph coverage. Render forms a cache key and, on a miss, has Fitted wrap the
 * runs and call Build, again at a smaller scale while the picture overflows its box; Build draws
 * each line into a Coverage and stacks the lines. Render gives nothing unless the constructor
 * found a usable face. EndFrame advances the frame counter that Render stamps on entries, and
 * evicts by it. Render, EndFrame and the destructor call GL, so the context must be current for
 * them.
 */
#include "WebText.h"

#include "platform/Log.h"
#include "platform/TextLayout.h"

#include <GLES2/gl2.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cl {

// One font file and its first face.
struct WebText::Face {
    // info keeps pointers into this buffer, so it must not grow or be freed while info is in use.
    // Swapping the unique_ptrs that own the faces leaves it where it is.
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    // Set last, once the file has parsed and every sample character has a glyph; Build tests it
    // before it falls back to the CJK face.
    bool ok = false;

    // "" when the file opens and draws `sample`; else what is wrong with it.
    std::string Open(const std::string& path, const char* sample) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return "missing font '" + path + "'";
        unsigned char chunk[65536];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(f);
        // An empty file takes -1 here, so stb_truetype is not handed a buffer with no bytes.
        const int offset = bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, bytes.data(), offset)) return "damaged font '" + path + "'";
        const std::string text = sample;
        // NextCodePoint moves i past the character it reads, hence no increment here. Glyph 0 is
        // the font's missing-glyph slot, so one such character fails the face.
        for (std::size_t i = 0; i < text.size();)
            if (stbtt_FindGlyphIndex(&info, static_cast<int>(TextLayout::NextCodePoint(text, i))) == 0)
                return "damaged font '" + path + "': it draws no text";
        ok = true;
        return "";
    }
    float Scale(int size) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(size)); }
    bool Has(std::uint32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0; }
    // The width of a digit's cell at a pixel size (tabular figures).
    float FigureCell(int size) const {
        // Taken from the advance of one reference character, so digits of one face and size share
        // a width and a changing number keeps its columns.
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(TextLayout::FigureCell), &advance, &bearing);
        return static_cast<float>(advance) * Scale(size);
    }
    // Where the pen goes in a digit's cell to centre its ink there.
    float FigurePen(int size, int cp) const {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const float s = Scale(size);
        if (!stbtt_GetCodepointBox(&info, cp, &x0, &y0, &x1, &y1)) return 0.0f;
        return TextLayout::FigurePen(FigureCell(size), static_cast<float>(x0) * s, static_cast<float>(x1) * s);
    }
    void Metrics(int size, int& ascent, int& descent, int& lineSkip) const {
        int a = 0, d = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &a, &d, &gap);
        const float s = Scale(size);
        // stb_truetype gives the descent as a negative number, hence the sign flips. Each value is
        // rounded up on its own: at scale 0.03, an ascent of 910, a descent of -250 and no gap
        // give 28, 8 and a line skip of 35.
        ascent = static_cast<int>(std::ceil(static_cast<float>(a) * s));
        descent = static_cast<int>(std::ceil(static_cast<float>(-d) * s));
        lineSkip = static_cast<int>(std::ceil(static_cast<float>(a - d + gap) * s));
    }
};

namespace {

using Piece = TextLayout::Piece;

// A grey picture of one line (or of the whole text).
struct Coverage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
    void Resize(int w, int h) {
        // At least 1 by 1, so an empty line still yields a picture that can be stacked and
        // uploaded.
        width = std::max(w, 1);
        height = std::max(h, 1);
        alpha.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    }
    // Draws `src` with its top left at (x, y), keeping the stronger coverage where they overlap.
    void Put(const std::uint8_t* src, int w, int h, int stride, int x, int y) {
        for (int row = 0; row < h; ++row) {
            const int ty = y + row;
            // Rows and columns outside the picture are dropped: a glyph's ink may reach left of
            // the pen or past its advance, and writing it would overrun alpha.
            if (ty < 0 || ty >= height) continue;
            for (int col = 0; col < w; ++col) {
                const int tx = x + col;
                if (tx < 0 || tx >= width) continue;
                std::uint8_t& d = alpha[static_cast<std::size_t>(ty) * static_cast<std::size_t>(width) + static_cast<std::size_t>(tx)];
                d = std::max(d, src[row * stride + col]);
            }
        }
    }
};

} // namespace

// Opens both faces and lets ChooseFaces decide from the two fault texts. If it answers false,
// ready_ stays false and Render returns null from then on.
WebText::WebText(const std::string& latinPath, const std::string& cjkPath)
    : latin_(std::make_unique<Face>()), cjk_(std::make_unique<Face>()) {
    const std::string latinFault = latin_->Open(latinPath, TextLayout::LatinSample);
    const std::string cjkFault = cjk_->Open(cjkPath, TextLayout::CjkSample);
    TextLayout::FaceChoice choice;
    if (!TextLayout::ChooseFaces(latinFault, cjkFault, latinPath, cjkPath, choice, problem_)) return;
    if (choice.latinFromCjk) {
        // latin_ is used without a check, so the working face must end up there. The unopened Face
        // put in cjk_ has ok false, which turns off the glyph fallback in Build.
        std::swap(latin_, cjk_);
        cjk_ = std::make_unique<Face>();
    }
    ready_ = true;
}

WebText::~WebText() {
    for (auto& [key, e] : cache_)
        if (e.rendered.texture) glDeleteTextures(1, &e.rendered.texture);
}

// Walks the text as Build's drawing loop does, with digit cells and kerning, and rounds the sum
// up: two digits with cells of 11.4 pixels measure 23. If the two walks differed, Build would cut
// off ink or leave a gap at the line's end.
int WebText::Measure(const Face& face, int size, const std::string& text) const {
    const float scale = face.Scale(size);
    float x = 0;
    int previous = 0;
    for (std::size_t i = 0; i < text.size();) {
        const int cp = static_cast<int>(TextLayout::NextCodePoint(text, i));
        if (TextLayout::IsFigure(static_cast<std::uint32_t>(cp))) {
            // A digit takes its cell, with no kerning to its neighbours.
            x += face.FigureCell(size);
            previous = 0;
            continue;
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&face.info, cp, &advance, &bearing);
        if (previous) x += static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, previous, cp)) * scale;
        x += static_cast<float>(advance) * scale;
        previous = cp;
    }
    return static_cast<int>(std::ceil(x));
}

// Works in two passes per line: the first finds the largest ascent and descent and the summed
// width, the second draws into a picture of that size. The pictures are then aligned and stacked.
std::vector<std::uint8_t> WebText::Build(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit,
                                         int& width, int& height) {
    // Split the runs into lines of pieces, choosing the face glyph by glyph.
    const TextLayout::Lines lines = TextLayout::SplitLines(
        runs, [pixelsPerUnit](const TextRun& run) { return std::clamp(TextLayout::PixelSize(run, pixelsPerUnit), 4, 512); },
        [this](int, std::uint32_t cp) { return cjk_->ok && !latin_->Has(cp); });

    // Each line: pieces share a baseline.
    std::vector<Coverage> lineImages;
    width = 0;
    height = 0;
    std::vector<std::uint8_t> glyph;
    for (const auto& line : lines) {
        int ascent = 0, descent = 0, lineWidth = 0;
        for (const Piece& p : line) {
            const Face& face = p.cjk ? *cjk_ : *latin_;
            int a = 0, d = 0, skip = 0;
            face.Metrics(p.size, a, d, skip);
            ascent = std::max(ascent, a);
            descent = std::max(descent, d);
            lineWidth += Measure(face, p.size, p.text);
        }
        int lineHeight = ascent + descent;
        // A line without pieces has nothing to measure, so it keeps its height by taking the Latin
        // face's line skip at the first run's size, or at 16 without runs.
        if (line.empty()) {
            const int base = runs.empty() ? 16 : std::clamp(TextLayout::PixelSize(runs.front(), pixelsPerUnit), 4, 512);
            int a = 0, d = 0;
            latin_->Metrics(base, a, d, lineHeight);
        }
        Coverage image;
        image.Resize(lineWidth, lineHeight);
        // The pen stays fractional across the pieces, while lineWidth adds up widths that are each
        // rounded up, so the pen's travel does not outgrow the picture.
        float x = 0;
        for (const Piece& p : line) {
            const Face& face = p.cjk ? *cjk_ : *latin_;
            const float scale = face.Scale(p.size);
            int pieceAscent = 0, d = 0, skip = 0;
            face.Metrics(p.size, pieceAscent, d, skip);
            const float baseline = static_cast<float>(ascent);
            const float cell = face.FigureCell(p.size);
            // Starts over in each piece, as kerning pairs only make sense within one face and
            // size. It stays 0 throughout a piece of figures.
            int previous = 0;
            for (std::size_t i = 0; i < p.text.size();) {
                const int cp = static_cast<int>(TextLayout::NextCodePoint(p.text, i));
                if (previous) x += static_cast<float>(stbtt_GetCodepointKernAdvance(&face.info, previous, cp)) * scale;
                int advance = 0, bearing = 0;
                stbtt_GetCodepointHMetrics(&face.info, cp, &advance, &bearing);
                // A digit's pen goes where its ink sits centred in its cell; the cell is its advance.
                const float pen = p.figures ? face.FigurePen(p.size, cp) : 0.0f;
                x += pen;
                // The pen's fraction goes into the rasteriser and its whole part into the
                // position: at x 12.3 the glyph is drawn shifted by 0.3 and placed from column 12.
                const float shift = x - std::floor(x);
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                stbtt_GetCodepointBitmapBoxSubpixel(&face.info, cp, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
                const int gw = x1 - x0, gh = y1 - y0;
                if (gw > 0 && gh > 0) {
                    glyph.assign(static_cast<std::size_t>(gw) * static_cast<std::size_t>(gh), 0);
                    stbtt_MakeCodepointBitmapSubpixel(&face.info, glyph.data(), gw, gh, gw, scale, scale, shift, 0, cp);
                    // y0 counts from the baseline and is negative above it: with an ascent of 28
                    // and a y0 of -20, the glyph's top lands on row 8.
                    image.Put(glyph.data(), gw, gh, gw, static_cast<int>(std::floor(x)) + x0,
                              static_cast<int>(std::lround(baseline)) + y0);
                }
                if (p.figures) {
                    // pen is already in x, so only the rest of the cell is added: with a cell of
                    // 12 and a pen of 2, x moves 2 before drawing and 10 after.
                    x += cell - pen;
                    continue;
                }
                x += static_cast<float>(advance) * scale;
                previous = cp;
            }
        }
        width = std::max(width, image.width);
        height += image.height;
        lineImages.push_back(std::move(image));
    }

    Coverage all;
    all.Resize(width, height);
    int y = 0;
    for (const Coverage& li : lineImages) {
        all.Put(li.alpha.data(), li.width, li.height, li.width, TextLayout::LineX(align, all.width, li.width), y);
        y += li.height;
    }
    // Resize may have raised a zero to 1, so the real size is handed back; Render uploads that
    // many pixels from these bytes.
    width = all.width;
    height = all.height;
    return std::move(all.alpha);
}

// Tries the asked scale, then the smaller ones Shrink proposes, until Fits accepts the picture.
// The last permitted try is returned even if it does not fit, so the loop ends. laidAt reports the
// scale of the returned picture.
std::vector<std::uint8_t> WebText::Fitted(const Text& text, float pixelsPerUnit, int& width, int& height, float& laidAt) {
    // Fixed at the asked scale while laidAt falls: an inner width of 200 units at 1.5 stays 300
    // pixels on each try, so smaller text gets more characters on a line.
    const float wrapPixels = text.wrap ? TextLayout::InnerBox(text.box).x * pixelsPerUnit : 0.0f;
    laidAt = pixelsPerUnit;
    for (int tries = 1;; ++tries) {
        // Taken afresh for each try, since Wrap consumes the runs it is given and its breaks
        // belong to one scale.
        std::vector<TextRun> laid = text.Runs();
        if (wrapPixels > 0.0f)
            laid = TextLayout::Wrap(std::move(laid), laidAt, wrapPixels, [this](int size, const std::string& piece, int& w) {
                w = Measure(*latin_, std::clamp(size, 4, 512), piece);
                return true;
            });
        std::vector<std::uint8_t> alpha = Build(laid, text.align, laidAt, width, height);
        if (tries >= TextLayout::FitTries || TextLayout::Fits(text.box, pixelsPerUnit, width, height)) return alpha;
        laidAt = TextLayout::Shrink(text.box, pixelsPerUnit, laidAt, width, height);
    }
}

// The result points into cache_, which owns the texture. Later insertions do not move it, as
// unordered_map keeps its elements in place, but EndFrame may remove it. The negated comparison
// also turns away a NaN scale.
const WebText::Rendered* WebText::Render(const Text& text, float pixelsPerUnit) {
    if (!ready_ || text.Runs().empty() || !(pixelsPerUnit > 0.0f)) return nullptr;
    std::string key = TextLayout::CacheKey(text.Runs(), text.align, pixelsPerUnit,
                                           text.wrap ? TextLayout::InnerBox(text.box).x : 0.0f);
    // The box decides how far Fitted shrinks the text, so equal runs in different boxes need
    // separate entries. A box of 100 by 40 units at 1.5 adds "b150x60".
    key.append("b").append(std::to_string(std::lround(text.box.x * pixelsPerUnit))).append("x").append(
        std::to_string(std::lround(text.box.y * pixelsPerUnit)));
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Rendered out;
        const std::vector<std::uint8_t> alpha = Fitted(text, pixelsPerUnit, out.width, out.height, out.pixelsPerUnit);
        // White pixels with the coverage as alpha: the tint colours them when drawn.
        std::vector<std::uint8_t> rgba(alpha.size() * 4u, 255);
        for (std::size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
        glGenTextures(1, &out.texture);
        glBindTexture(GL_TEXTURE_2D, out.texture);
        // Text pictures have arbitrary sizes, and OpenGL ES 2 samples a texture whose sides are
        // not powers of two only with edge clamping and without mipmaps; the default modes would
        // leave it incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, out.width, out.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        it = cache_.emplace(key, Entry{out, frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.rendered.texture ? &it->second.rendered : nullptr;
}

// The counter moves before the ages are taken. With maxAge 90, a text last drawn at frame 10 stays
// until frame_ reaches 101, when its age is 91.
void WebText::EndFrame(int maxAge) {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(maxAge)) {
            if (it->second.rendered.texture) glDeleteTextures(1, &it->second.rendered.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace cl
