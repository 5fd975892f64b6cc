/*
 * Turns sprites, shapes and text into points in the drawable's local units, and finds the items
 * that fill an upright block of pixels. Nothing is kept between calls: point lists go into the
 * caller's vectors, which are cleared first and can be reused. Triangles builds on the others,
 * taking polygons from ShapeOutline and joining them with Fan and Ring. Local space and angles
 * have y up while texture v runs down, so SpriteLocal and RadialFill turn the vertical axis over.
 */
#include "platform/DrawGeometry.h"

#include "platform/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace cl {
namespace {

// Point where a ray from the centre of the unit square at `degrees` leaves it (square −0.5 … 0.5).
Vec2 SquareEdge(float degrees) {
    const float r = degrees * DegToRad;
    const float x = std::cos(r), y = std::sin(r);
    // Scaling by the larger component puts that one on ±0.5, so 45° gives (0.5, 0.5). The divisor
    // cannot reach zero, as sine and cosine never vanish together.
    const float k = 0.5f / std::max(std::fabs(x), std::fabs(y));
    return {x * k, y * k};
}

float OriginAngle(FillOrigin o) {
    switch (o) {
    case FillOrigin::Right: return 0.0f;
    case FillOrigin::Top: return 90.0f;
    case FillOrigin::Left: return 180.0f;
    case FillOrigin::Bottom: return 270.0f;
    }
    return 90.0f;
}

} // namespace

std::uint8_t DrawGeometry::Byte(float v) {
    // Clamping comes first so that values out of range cannot wrap in the byte; 0.5 becomes 127.5
    // and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

namespace {

// The pixel rectangle of a quad of `size` about `pivot` drawn with `transform` through `toPixels`;
// false when that mapping rotates or skews it.
bool UnrotatedQuad(Vec2 size, Vec2 pivot, const Affine2& transform, const Affine2& toPixels, DrawGeometry::PixelRect& pixels) {
    const Affine2 m = toPixels * transform;
    // The test is exact, so even a tiny rotation is refused, and `pixels` then keeps its old
    // value.
    if (m.b != 0.0f || m.c != 0.0f) return false;
    const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    const Vec2 p = m.Apply({left, bottom}), q = m.Apply({left + size.x, bottom + size.y});
    // A negative scale or a flipped y axis swaps the corners, so they are sorted to keep x0 ≤ x1
    // and y0 ≤ y1.
    pixels = {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
    return true;
}

} // namespace

const Sprite* DrawGeometry::UnrotatedPicture(const DrawItem& item, const Affine2& toPixels, PixelRect& pixels) {
    const auto* s = item.drawable ? std::get_if<Sprite>(item.drawable) : nullptr;
    // Alpha is judged as the byte it becomes: 0.999 rounds to 255 and passes, 0.99 gives 252 and
    // fails. fillAmount counts only for a sprite that is not Simple.
    if (!s || s->texture.empty() || (s->type != ImageType::Simple && s->fillAmount < 1.0f) || Byte(item.color.a) != 255)
        return nullptr;
    return UnrotatedQuad(s->size, s->pivot, item.transform, toPixels, pixels) ? s : nullptr;
}

bool DrawGeometry::UnrotatedOpaqueRect(const DrawItem& item, const Affine2& toPixels, PixelRect& pixels) {
    const auto* s = item.drawable ? std::get_if<Shape>(item.drawable) : nullptr;
    if (!s || s->kind != ShapeKind::Rect || Byte(item.color.a) != 255) return false;
    return UnrotatedQuad(s->size, s->pivot, item.transform, toPixels, pixels);
}

Vec2 DrawGeometry::SpriteLocal(const Sprite& s, float u, float v) {
    const float left = -s.pivot.x * s.size.x, bottom = -s.pivot.y * s.size.y;
    const float fu = s.flipX ? 1.0f - u : u, fv = s.flipY ? 1.0f - v : v;
    // With size 100 × 100 and a centred pivot, (u, v) = (0, 0) gives (−50, 50), or (50, 50) with
    // flipX.
    return Vec2{left + fu * s.size.x, bottom + (1.0f - fv) * s.size.y};
}

void DrawGeometry::RadialFill(const Sprite& s, std::vector<float>& steps, std::vector<Vec2>& uvs) {
    uvs.clear();
    const float amount = std::clamp(s.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    const float start = OriginAngle(s.fillOrigin);
    const float sweep = 360.0f * amount * (s.fillClockwise ? -1.0f : 1.0f);
    steps.assign(1, start);
    for (int k = 0; k < 8; ++k) {
        const float corner = 45.0f + 90.0f * static_cast<float>(k % 4) + (k >= 4 ? 360.0f : 0.0f);
        // The sweep can end anywhere from −360° to 630°, so each corner is tried in several turns
        // and kept only strictly between the ends. From Top, clockwise, at 0.5, start is 90 and
        // sweep −180, so 45 (t = 0.25) and −45 (t = 0.75) are added.
        for (float cand : {corner, corner - 360.0f, corner - 720.0f}) {
            const float t = (cand - start) / sweep;
            if (t > 0.0f && t < 1.0f) steps.push_back(cand);
        }
    }
    steps.push_back(start + sweep);
    // Sorting by share of the sweep serves both directions; the start and end stay in place.
    std::sort(steps.begin() + 1, steps.end() - 1, [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    // The same angle can be found twice, as 45 and as 405 − 360, and would give an empty triangle.
    // The example leaves 90, 45, −45, −90: three triangles.
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    const auto uvOf = [](Vec2 sq) { return Vec2{sq.x + 0.5f, 0.5f - sq.y}; };
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        uvs.push_back({0.5f, 0.5f});
        uvs.push_back(uvOf(SquareEdge(steps[i])));
        uvs.push_back(uvOf(SquareEdge(steps[i + 1])));
    }
}

Vec2 DrawGeometry::ShapeCentre(const Shape& s) {
    const float h = s.kind == ShapeKind::Circle ? s.size.x : s.size.y;
    return {(0.5f - s.pivot.x) * s.size.x, (0.5f - s.pivot.y) * h};
}

void DrawGeometry::ShapeOutline(const Shape& s, float inset, float pixelScale, std::vector<Vec2>& out) {
    out.clear();
    // An inset beyond half the size collapses the outline onto the centre instead of turning it
    // inside out.
    const float w = std::max(s.size.x - 2 * inset, 0.0f);
    const float h = std::max((s.kind == ShapeKind::Circle ? s.size.x : s.size.y) - 2 * inset, 0.0f);
    const Vec2 centre = ShapeCentre(s);
    const float cx = centre.x, cy = centre.y;
    // Segments per quarter turn from the outer radius on screen, so inner and outer rims match.
    const auto segments = [&](float radius) {
        // A radius of 100 pixels gives 15 segments; 4 pixels or less gives 3, and 256 or more
        // gives 24.
        return std::clamp(static_cast<int>(std::sqrt(std::max(radius * pixelScale, 1.0f)) * 1.5f), 3, 24);
    };
    if (s.kind == ShapeKind::Rect || (s.kind == ShapeKind::RoundedRect && s.cornerRadius <= 0.0f)) {
        out = {{cx - w / 2, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}, {cx - w / 2, cy + h / 2}};
        return;
    }
    if (s.kind == ShapeKind::Circle) {
        const float r = w / 2;
        const int n = segments(s.size.x / 2) * 4;
        for (int i = 0; i < n; ++i) {
            const float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(n);
            out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        return;
    }
    // The corner radius shrinks with the inset to keep the rims concentric. At zero a corner's
    // points coincide but are still all emitted, so the count does not change.
    const float r = std::max(std::min({s.cornerRadius - inset, w / 2, h / 2}), 0.0f);
    const int n = segments(s.cornerRadius);
    const Vec2 centres[4] = {{cx + w / 2 - r, cy - h / 2 + r}, {cx + w / 2 - r, cy + h / 2 - r},
                             {cx - w / 2 + r, cy + h / 2 - r}, {cx - w / 2 + r, cy - h / 2 + r}};
    for (int q = 0; q < 4; ++q) {
        const float base = -Pi / 2 + static_cast<float>(q) * Pi / 2;
        // Both ends of each quarter are included, giving 4 · (n + 1) points; the straight sides
        // run between neighbouring corners.
        for (int i = 0; i <= n; ++i) {
            const float a = base + (Pi / 2) * static_cast<float>(i) / static_cast<float>(n);
            out.push_back({centres[q].x + r * std::cos(a), centres[q].y + r * std::sin(a)});
        }
    }
}

namespace {

void Fan(const std::vector<Vec2>& pts, Vec2 centre, std::vector<Vec2>& out) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
        out.push_back(centre);
        out.push_back(pts[i]);
        out.push_back(pts[(i + 1) % pts.size()]);
    }
}

void Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, std::vector<Vec2>& out) {
    // Points are paired by index, so both outlines must come from the same shape and pixelScale.
    if (outer.size() != inner.size()) return;
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        out.insert(out.end(), {outer[i], outer[j], inner[j], outer[i], inner[j], inner[i]});
    }
}

} // namespace

void DrawGeometry::Triangles(const Shape& s, float pixelScale, const Color& c, ShapeTriangles& out) {
    out.fill.clear();
    out.rim.clear();
    const bool outline = s.outlineColor.a > 0.0f && s.outlineWidth > 0.0f;
    // The fill reaches halfway under the rim, so no gap shows between them: a rim 4 wide overlaps
    // it by 2.
    ShapeOutline(s, outline ? s.outlineWidth * 0.5f : 0.0f, pixelScale, out.outer);
    Fan(out.outer, ShapeCentre(s), out.fill);
    if (!outline) return;
    // The rim lies on the shape's edge, inside its bounds.
    const float h = s.kind == ShapeKind::Circle ? s.size.x : s.size.y;
    // This overwrites the fill's polygon, so the fan must be built before it.
    ShapeOutline(s, 0.0f, pixelScale, out.outer);
    // Limited to half the shorter side: on a 100 × 40 shape, a width of 30 becomes 20.
    ShapeOutline(s, std::min(s.outlineWidth, std::min(s.size.x, h) * 0.5f), pixelScale, out.inner);
    out.rimColor = s.outlineColor;
    out.rimColor.a *= c.a;
    Ring(out.outer, out.inner, out.rim);
}

Affine2 DrawGeometry::TextQuad(const Text& t, int width, int height, float pixelScale, const Affine2& m, Vec2 corners[4]) {
    const float w = static_cast<float>(width) / pixelScale, h = static_cast<float>(height) / pixelScale;
    // Left and Right alignment keep to the inner box (TextLayout's margin rule).
    const float inner = TextLayout::InnerBox(t.box).x;
    float left = -w / 2;
    if (t.align == TextAlign::Left) left = -inner / 2;
    else if (t.align == TextAlign::Right) left = inner / 2 - w;
    const float top = h / 2;
    Affine2 placed = m;
    // The picture's top left corner is what gets rounded, by moving the translation alone: 10.3
    // shifts tx by −0.3. It meets whole pixels only if `m` maps to output pixels.
    if (m.b == 0.0f && m.c == 0.0f) {
        const Vec2 p = m.Apply({left, top});
        placed.tx += std::round(p.x) - p.x;
        placed.ty += std::round(p.y) - p.y;
    }
    corners[0] = {left, top};
    corners[1] = {left + w, top};
    corners[2] = {left + w, top - h};
    corners[3] = {left, top - h};
    return placed;
}

} // namespace cl
