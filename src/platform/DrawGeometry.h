#pragma once
#include <cstdint>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Drawable.h"
#include "platform/Math.h"

namespace cl {

// The geometry every renderer draws the drawables with, in the drawable's local units: the
// corners of a sprite's quad, the triangles of a radial fill, the triangles of a shape, the quad
// of a rendered text. Renderers map the points through the item's transform and emit them in their
// own vertex format.
class DrawGeometry {
public:
    DrawGeometry() = delete;

    // A colour channel (0 … 1) as the byte a vertex colour holds.
    static std::uint8_t Byte(float v);

    // A rectangle in output pixels.
    struct PixelRect {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    // The sprite of an item that may hide everything drawn before it: a whole picture (not a
    // partly filled one) drawn at full alpha with an unrotated transform, and the rectangle its
    // quad covers through `toPixels`; null for any other item. Whether it does hide them depends
    // on its picture's pixels.
    static const Sprite* UnrotatedPicture(const DrawItem& item, const Affine2& toPixels, PixelRect& pixels);
    // Whether an item is a plain rectangle shape at full alpha with an unrotated transform (it
    // hides everything drawn before it where it lies), and the rectangle it fills through `toPixels`.
    static bool UnrotatedOpaqueRect(const DrawItem& item, const Affine2& toPixels, PixelRect& pixels);

    // The corners of a sprite quad in texture coordinates (u right, v down), in the order its six
    // vertices list them (two triangles 0 1 2, 0 2 3).
    static constexpr float QuadCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    static constexpr int QuadOrder[6] = {0, 1, 2, 0, 2, 3};

    // The local point of a sprite's quad at a texture coordinate, flips applied.
    static Vec2 SpriteLocal(const Sprite& s, float u, float v);
    // The texture coordinates of a radial fill's triangles, three a triangle (the centre first):
    // a fan from the centre over the swept part of the square, with a point at every square corner
    // inside the sweep so the edges stay straight. Empty when nothing is filled.
    static void RadialFill(const Sprite& s, std::vector<float>& scratch, std::vector<Vec2>& uvs);
    // The outline polygon of a shape's fill, inset by `inset`, with as many segments on its curves
    // as `pixelScale` (output pixels per local unit) needs to look round.
    static void ShapeOutline(const Shape& s, float inset, float pixelScale, std::vector<Vec2>& out);
    // The local centre of a shape's outline.
    static Vec2 ShapeCentre(const Shape& s);

    // A shape's triangles, three points a triangle: the fill (a fan from its centre, inset by half
    // the rim when there is one) and the rim (a ring on its edge, inside its bounds) in its colour
    // with the item's alpha multiplied in. `rim` is empty when the shape has none.
    struct ShapeTriangles {
        std::vector<Vec2> fill, rim;
        Color rimColor;
        std::vector<Vec2> outer, inner;   // scratch
    };
    static void Triangles(const Shape& s, float pixelScale, const Color& c, ShapeTriangles& out);

    // Where the picture of a rendered text (`width` × `height` pixels at `pixelScale` pixels per
    // unit) lies: its corners in local units, in the order of QuadCorners, placed in the text's
    // inner box (TextLayout::InnerBox) by its alignment and centred vertically. Answers the
    // transform to draw them with: `m` with the origin snapped to a whole pixel when it is
    // unrotated, so glyphs stay crisp.
    static Affine2 TextQuad(const Text& t, int width, int height, float pixelScale, const Affine2& m, Vec2 corners[4]);
};

} // namespace cl
