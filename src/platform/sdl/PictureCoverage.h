#pragma once
#include <vector>

struct SDL_Surface;

namespace cl {

// Which texels of a picture can show, read once from its decoded pixels: whether every pixel is
// opaque (it may be drawn without blending), whether none is visible (it need not be drawn), and
// which tiles of Tile × Tile texels hold a visible pixel (the rest of a large picture may be left
// out where it lands on screen).
class PictureCoverage {
public:
    static constexpr int Tile = 16;

    PictureCoverage() = default;
    explicit PictureCoverage(SDL_Surface& surface);

    bool Opaque() const { return opaque_; }
    bool Empty() const { return empty_; }
    // Whether a texel of the rectangle [x0, x1) × [y0, y1) may be visible (true when not known).
    bool AnyVisible(int x0, int y0, int x1, int y1) const;

private:
    bool known_ = false;
    bool opaque_ = false;
    bool empty_ = false;
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<int> sums_;   // visible tiles above and left of each tile corner, (columns + 1) × (rows + 1)
};

} // namespace cl
