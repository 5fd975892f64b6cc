#pragma once
#include <vector>

#include "platform/Drawable.h"
#include "platform/Math.h"

namespace cl {

// The geometry every renderer draws the drawables with, in the drawable's local units: the
// corners of a sprite's quad, the triangles of a radial fill, the outline of a shape. Renderers
// map the points through the item's transform and emit them in their own vertex format.
class DrawGeometry {
public:
    DrawGeometry() = delete;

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
};

} // namespace cl
