/*
 * Reads a surface's pixels once, in the constructor, and reduces their alpha to two whole-picture
 * flags and a summed table of visible tiles. AnyVisible then answers from four table entries
 * without touching the pixels again. A picture that was not scanned leaves known_ false, and
 * AnyVisible reports that it may show.
 */
#include "PictureCoverage.h"

#include <SDL.h>

#include <algorithm>

namespace cl {

PictureCoverage::PictureCoverage(SDL_Surface& surface) {
    const SDL_PixelFormat& f = *surface.format;
    // A palette or a colour key may still make pixels transparent: nothing is known of those.
    if (SDL_ISPIXELFORMAT_INDEXED(f.format) || SDL_HasColorKey(&surface)) return;
    if (!f.Amask) {
        opaque_ = true;
        return;
    }
    if (f.BytesPerPixel != 4 || SDL_LockSurface(&surface) != 0) return;
    known_ = true;
    width_ = surface.w;
    height_ = surface.h;
    columns_ = (width_ + Tile - 1) / Tile;
    rows_ = (height_ + Tile - 1) / Tile;
    std::vector<char> visible(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    // An AND and an OR over the pixels settle both flags in one pass: alpha bits all surviving the
    // AND mean opaque, none in the OR mean empty.
    Uint32 all = f.Amask, any = 0;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        char* tiles = &visible[static_cast<std::size_t>(y / Tile) * static_cast<std::size_t>(columns_)];
        for (int x = 0; x < width_; ++x) {
            all &= row[x];
            any |= row[x];
            if (row[x] & f.Amask) tiles[x / Tile] = 1;
        }
    }
    SDL_UnlockSurface(&surface);
    opaque_ = (all & f.Amask) == f.Amask;
    empty_ = (any & f.Amask) == 0;
    const int stride = columns_ + 1;
    // The extra row and column stay zero, so tiles on the top and left edges need no special case.
    sums_.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows_ + 1), 0);
    for (int ty = 0; ty < rows_; ++ty)
        for (int tx = 0; tx < columns_; ++tx)
            sums_[static_cast<std::size_t>((ty + 1) * stride + tx + 1)] =
                visible[static_cast<std::size_t>(ty * columns_ + tx)] + sums_[static_cast<std::size_t>(ty * stride + tx + 1)] +
                sums_[static_cast<std::size_t>((ty + 1) * stride + tx)] - sums_[static_cast<std::size_t>(ty * stride + tx)];
}

bool PictureCoverage::AnyVisible(int x0, int y0, int x1, int y1) const {
    if (!known_) return !empty_;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return false;
    // The end tile is exclusive: x from 10 to 33 gives tiles 0 to 3, while an end of 32 gives 2.
    const int tx0 = x0 / Tile, ty0 = y0 / Tile, tx1 = (x1 - 1) / Tile + 1, ty1 = (y1 - 1) / Tile + 1;
    const int stride = columns_ + 1;
    const auto at = [&](int tx, int ty) { return sums_[static_cast<std::size_t>(ty * stride + tx)]; };
    // The corner subtracted twice is added back. Whole tiles are counted, so a visible texel just
    // outside the rectangle can still give true.
    return at(tx1, ty1) - at(tx0, ty1) - at(tx1, ty0) + at(tx0, ty0) > 0;
}

} // namespace cl
