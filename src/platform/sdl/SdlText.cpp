/*
 * Turns runs of text into white SDL textures and keeps them in a cache. A render request builds a
 * key and looks it up; on a miss the runs are wrapped, split into pieces by face, drawn line by
 * line and stacked into one texture, again at smaller sizes while the result does not fit its box.
 * Open faces and finished textures are stamped with the current frame number, which EndFrame
 * advances before it drops what has gone unused. So EndFrame has to follow the frame's drawing,
 * and a returned pointer should not be kept past it.
 */
#include "SdlText.h"

#include "platform/Log.h"
#include "platform/TextLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>

namespace cl {
namespace {

using Piece = TextLayout::Piece;

// Sides are raised to at least 1, so an empty text still gets a surface. Clear pixels are white
// rather than black, so the soft edges of white glyphs blended onto them stay white and do not
// darken.
SDL_Surface* NewSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
    return s;
}

int FigureCell(TTF_Font* font) {
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    return TTF_GlyphMetrics32(font, TextLayout::FigureCell, &minX, &maxX, &minY, &maxY, &advance) == 0 ? advance : 0;
}

// A run of digits as tabular figures: one cell each, the ink centred in it.
SDL_Surface* RenderFigures(TTF_Font* font, const std::string& digits) {
    const int cell = FigureCell(font);
    // The width depends only on the number of digits: with a cell of 14, both "111" and "888" take
    // 42 pixels, so a changing number does not shift its neighbours.
    SDL_Surface* out = NewSurface(cell * static_cast<int>(digits.size()), TTF_FontHeight(font));
    if (!out) return nullptr;
    int x = 0;
    for (const char c : digits) {
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        SDL_Surface* glyph = TTF_RenderGlyph32_Blended(font, static_cast<unsigned char>(c), SDL_Color{255, 255, 255, 255});
        if (glyph && TTF_GlyphMetrics32(font, static_cast<unsigned char>(c), &minX, &maxX, &minY, &maxY, &advance) == 0) {
            // The glyph's picture starts at its pen, or at its ink where that lies left of the pen.
            const int pen = std::max(0, -minX);
            // With minX at -2 the pen lies 2 pixels inside the picture, so the picture goes 2
            // pixels left of the pen position.
            SDL_Rect dst{x + TextLayout::FigurePen(cell, minX, maxX) - pen, 0, glyph->w, glyph->h};
            // A glyph picture may reach into the next cell; blending keeps its clear pixels from
            // wiping out ink already there.
            SDL_SetSurfaceBlendMode(glyph, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(glyph, nullptr, out, &dst);
        }
        if (glyph) SDL_FreeSurface(glyph);
        // The step is taken even when a glyph failed, which leaves a blank cell and keeps later
        // digits in place.
        x += cell;
    }
    return out;
}

} // namespace

SdlText::SdlText(SDL_Renderer* renderer, const std::string& latinPath, const std::string& cjkPath)
    : renderer_(renderer), latinPath_(latinPath), cjkPath_(cjkPath) {
    // On failure ready_ stays false, and Render then answers nullptr for every request.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        problem_ = std::string("SDL_ttf failed: ") + TTF_GetError();
        Log("text: " + problem_);
        return;
    }
    // A face that is missing or does not render is replaced by the other one.
    TextLayout::FaceChoice choice;
    if (!TextLayout::ChooseFaces(FontFault(latinPath_, TextLayout::LatinSample), FontFault(cjkPath_, TextLayout::CjkSample),
                                 latinPath_, cjkPath_, choice, problem_))
        return;
    // The swap is made in the paths themselves, so Font needs no knowledge of which face was
    // replaced.
    if (choice.latinFromCjk) latinPath_ = cjkPath_;
    if (choice.cjkFromLatin) cjkPath_ = latinPath_;
    ready_ = true;
}

// Tries the file in three steps: it exists, it opens, it draws the sample. SDL_ttf must be
// initialised before the call, or a good file is reported as damaged. The error_code form of the
// file test reports failure as false instead of throwing.
std::string SdlText::FontFault(const std::string& path, const char* sample) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return "missing font '" + path + "'";
    TTF_Font* font = TTF_OpenFont(path.c_str(), 24);
    if (!font) return "damaged font '" + path + "': " + TTF_GetError();
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, sample, SDL_Color{255, 255, 255, 255});
    const bool drew = s && s->w > 0 && s->h > 0;
    if (s) SDL_FreeSurface(s);
    TTF_CloseFont(font);
    return drew ? "" : "damaged font '" + path + "': it draws no text";
}

// The textures belong to the renderer passed in, and destroying a renderer frees its textures, so
// this object has to be destroyed first.
SdlText::~SdlText() {
    for (auto& [key, e] : cache_)
        if (e.rendered.texture) SDL_DestroyTexture(e.rendered.texture);
    for (auto& [key, f] : fonts_)
        if (f.font) TTF_CloseFont(f.font);
}

// Opens each face and size once; sizes 2 and 4 share the entry for 4 because of the clamp. A
// failed open is stored as null too, so it is not retried on every call, only after EndFrame has
// dropped the entry. The map owns the font: callers must not close it.
TTF_Font* SdlText::Font(bool cjk, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto [it, added] = fonts_.try_emplace({cjk, pixelSize});
    if (added) {
        it->second.font = TTF_OpenFont((cjk ? cjkPath_ : latinPath_).c_str(), pixelSize);
        if (it->second.font) TTF_SetFontHinting(it->second.font, TTF_HINTING_LIGHT);
    }
    it->second.lastUsed = frame_;
    return it->second.font;
}

// Works in two passes, since a line's baseline and the total size are known only after all pieces
// are measured: first each line gets its own surface, then the lines are stacked. The caller takes
// ownership of the texture in the result.
SdlText::Rendered SdlText::Build(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit) {
    // Split the runs into lines of pieces, choosing the face glyph by glyph.
    const TextLayout::Lines lines = TextLayout::SplitLines(
        runs, [pixelsPerUnit](const TextRun& run) { return TextLayout::PixelSize(run, pixelsPerUnit); },
        [this](int size, std::uint32_t cp) {
            TTF_Font* latin = Font(false, size);
            // True asks for the CJK face. If the Latin face did not open, the answer is false.
            return latin && !TTF_GlyphIsProvided32(latin, cp);
        });

    // Render each line: pieces share a baseline.
    std::vector<SDL_Surface*> lineSurfaces;
    int width = 0, height = 0;
    for (const auto& line : lines) {
        std::vector<SDL_Surface*> parts;
        int ascent = 0, descent = 0, lineWidth = 0;
        int emptyHeight = 0;
        for (const Piece& p : line) {
            TTF_Font* f = Font(p.cjk, p.size);
            if (!f) f = Font(false, p.size);
            if (!f) continue;
            ascent = std::max(ascent, TTF_FontAscent(f));
            descent = std::max(descent, -TTF_FontDescent(f));
            SDL_Surface* s = p.figures ? RenderFigures(f, p.text)
                                       : TTF_RenderUTF8_Blended(f, p.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (s) lineWidth += s->w;
            parts.push_back(s);
        }
        if (line.empty()) {
            // A blank line has no piece to take a height from, so it borrows the first run's size:
            // fontSize 20 at 1.5 pixels per unit opens the face at 30.
            const int base = runs.empty() ? 16 : static_cast<int>(std::lround(runs.front().fontSize * pixelsPerUnit));
            if (TTF_Font* f = Font(false, base)) emptyHeight = TTF_FontLineSkip(f);
        }
        const int lineHeight = line.empty() ? emptyHeight : ascent + descent;
        SDL_Surface* ls = NewSurface(lineWidth, lineHeight);
        int x = 0;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            SDL_Surface* s = parts[k];
            if (!s) continue;
            TTF_Font* f = Font(line[k].cjk, line[k].size);
            if (!f) f = Font(false, line[k].size);
            // Moves a piece down by what its ascent lacks: 20 in a line of 24 starts at y 4, which
            // puts both on one baseline.
            SDL_Rect dst{x, ascent - TTF_FontAscent(f), s->w, s->h};
            // Pieces lie side by side with nothing beneath them, so their pixels, alpha included,
            // are copied as they are.
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            if (ls) SDL_BlitSurface(s, nullptr, ls, &dst);
            x += s->w;
            SDL_FreeSurface(s);
        }
        width = std::max(width, lineWidth);
        height += lineHeight;
        lineSurfaces.push_back(ls);
    }

    Rendered out;
    SDL_Surface* all = NewSurface(width, height);
    int y = 0;
    for (SDL_Surface* ls : lineSurfaces) {
        if (!ls) continue;
        if (all) {
            SDL_Rect dst{TextLayout::LineX(align, width, ls->w), y, ls->w, ls->h};
            SDL_SetSurfaceBlendMode(ls, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(ls, nullptr, all, &dst);
        }
        y += ls->h;
        SDL_FreeSurface(ls);
    }
    if (all) {
        // The size is filled in even if the texture cannot be made, so Fitted can still judge the
        // fit.
        out.texture = SDL_CreateTextureFromSurface(renderer_, all);
        if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
        out.width = all->w;
        out.height = all->h;
        SDL_FreeSurface(all);
    }
    return out;
}

std::vector<TextRun> SdlText::Wrap(std::vector<TextRun> runs, float pixelsPerUnit, float maxPixels) {
    return TextLayout::Wrap(std::move(runs), pixelsPerUnit, maxPixels, [this](int size, const std::string& text, int& width) {
        TTF_Font* font = Font(false, size);
        if (!font) return false;
        bool measured = true;
        // Digits are measured by the same cell that RenderFigures draws them in, so the wrap
        // agrees with the picture.
        width = TextLayout::FiguresWidth(text, FigureCell(font), [&](const std::string& part) {
            int w = 0;
            // The inner callback can return only a width, so a failure is carried out through the
            // flag.
            if (TTF_SizeUTF8(font, part.c_str(), &w, nullptr) != 0) measured = false;
            return w;
        });
        return measured;
    });
}

SdlText::Rendered SdlText::Fitted(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit,
                                  float wrapPixels, Vec2 box) {
    float at = pixelsPerUnit;
    for (int tries = 1;; ++tries) {
        // Each try wraps the original runs afresh. The wrap width stays fixed while the text
        // shrinks, so a smaller size may need fewer lines.
        Rendered built = wrapPixels > 0.0f ? Build(Wrap(runs, at, wrapPixels), align, at) : Build(runs, align, at);
        built.pixelsPerUnit = at;
        // The last try is returned whether it fits or not, which bounds the loop.
        if (tries >= TextLayout::FitTries || TextLayout::Fits(box, pixelsPerUnit, built.width, built.height)) return built;
        at = TextLayout::Shrink(box, pixelsPerUnit, at, built.width, built.height);
        // Only the returned texture reaches the cache, so a rejected one must be freed here.
        if (built.texture) SDL_DestroyTexture(built.texture);
    }
}

const SdlText::Rendered* SdlText::Render(const std::vector<TextRun>& runs, TextAlign align, float pixelsPerUnit,
                                         float wrapWidth, Vec2 box) {
    // Written as a negated comparison so that a NaN scale is refused as well.
    if (!ready_ || runs.empty() || !(pixelsPerUnit > 0.0f)) return nullptr;
    std::string key = TextLayout::CacheKey(runs, align, pixelsPerUnit, wrapWidth);
    // The box affects the size chosen, so it is part of the key, in whole pixels: 100 by 40 at 1.5
    // adds "b150x60".
    if (box.x > 0.0f && box.y > 0.0f)
        key.append("b").append(std::to_string(std::lround(box.x * pixelsPerUnit))).append("x").append(
            std::to_string(std::lround(box.y * pixelsPerUnit)));
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        const Rendered built = Fitted(runs, align, pixelsPerUnit, wrapWidth * pixelsPerUnit, box);
        const std::size_t bytes = static_cast<std::size_t>(built.width) * static_cast<std::size_t>(built.height) * 4u;
        it = cache_.emplace(key, Entry{built, frame_, bytes}).first;
        cacheBytes_ += bytes;
    }
    it->second.lastUsed = frame_;
    // A text that failed stays cached without a texture, so it is not rebuilt every frame. The
    // pointer survives later insertions, as unordered_map does not move its elements.
    return it->second.rendered.texture ? &it->second.rendered : nullptr;
}

const SdlText::Rendered* SdlText::Render(const Text& text, float pixelsPerUnit) {
    return Render(text.Runs(), text.align, pixelsPerUnit, text.wrap ? TextLayout::InnerBox(text.box).x : 0.0f, text.box);
}

// Keeps cacheBytes_ equal to the sum of the entries' bytes; entries should leave the cache only
// through here. The iterator is invalid afterwards.
void SdlText::Evict(std::unordered_map<std::string, Entry>::iterator it) {
    if (it->second.rendered.texture) SDL_DestroyTexture(it->second.rendered.texture);
    cacheBytes_ -= it->second.bytes;
    cache_.erase(it);
}

void SdlText::EndFrame(int maxAge) {
    const std::uint64_t drawn = frame_;   // the frame just drawn
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        const auto next = std::next(it);
        // With maxAge 90, a text last drawn in frame 10 goes at the end of frame 100, when 101 -
        // 10 exceeds 90. At 0 even the texts just drawn go.
        if (frame_ - it->second.lastUsed > static_cast<std::uint64_t>(maxAge)) Evict(it);
        it = next;
    }
    // The limit equals one 512 by 256 texture at 4 bytes a pixel. Each round scans for the oldest
    // entry and removes it; the cache may stay over the limit when the last frame alone needs
    // more.
    while (cacheBytes_ > MaxCacheBytes) {
        auto oldest = cache_.end();
        for (auto it = cache_.begin(); it != cache_.end(); ++it)
            if (it->second.lastUsed < drawn && (oldest == cache_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == cache_.end()) break;   // everything left was drawn in the last frame
        Evict(oldest);
    }
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        // Cached textures do not need their font, so a size may close while its texts are still
        // drawn; Font reopens it on demand.
        if (it->second.lastUsed + FontAge < frame_) {
            if (it->second.font) TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace cl
