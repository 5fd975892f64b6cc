#include "SdlRenderer.h"

#include "SdlResources.h"
#include "SdlText.h"
#include "SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace cl {
namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Point where a ray from the centre of the unit square at `degrees` leaves it (square −0.5 … 0.5).
Vec2 SquareEdge(float degrees) {
    const float r = degrees * DegToRad;
    const float x = std::cos(r), y = std::sin(r);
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

SdlRenderer::SdlRenderer(SdlWindow& window, SdlResources& resources, SdlText& text)
    : window_(window), resources_(resources), text_(text) {}

void SdlRenderer::UpdateMapping() {
    const float s = window_.PixelsPerUnit();
    float ox = 0, oy = 0;
    window_.CanvasToPixel(0, 0, ox, oy);
    toPixels_ = Affine2{s, 0, 0, -s, ox, oy};
}

void SdlRenderer::Draw(const DrawList& items) {
    // Nothing outside the letterbox.
    const SDL_Rect clip{static_cast<int>(window_.View().x), static_cast<int>(window_.View().y),
                        static_cast<int>(std::ceil(window_.View().w)), static_cast<int>(std::ceil(window_.View().h))};
    SDL_RenderSetClipRect(window_.Renderer(), &clip);
    lastItems_ = 0;
    for (const DrawItem& item : items) {
        if (!item.drawable || item.color.a <= 0.0f) continue;
        Draw(*item.drawable, item.transform, item.color);
        ++lastItems_;
    }
    SDL_RenderSetClipRect(window_.Renderer(), nullptr);
    text_.EndFrame();
}

void SdlRenderer::Draw(const Drawable& drawable, const Affine2& transform, const Color& color) {
    if (window_.PixelsPerUnit() <= 0.0f) return;
    UpdateMapping();
    const Affine2 m = toPixels_ * transform;
    if (const auto* sprite = std::get_if<Sprite>(&drawable)) DrawSprite(*sprite, m, color);
    else if (const auto* shape = std::get_if<Shape>(&drawable)) DrawShape(*shape, m, color);
    else if (const auto* text = std::get_if<Text>(&drawable)) DrawText(*text, m, color);
}

void SdlRenderer::Vertex(Vec2 local, const Affine2& m, const Color& c, float u, float v) {
    const Vec2 p = m.Apply(local);
    SDL_Vertex vx;
    vx.position = {p.x, p.y};
    vx.color = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
    vx.tex_coord = {u, v};
    verts_.push_back(vx);
}

void SdlRenderer::Emit(SDL_Texture* texture) {
    if (!verts_.empty())
        SDL_RenderGeometry(window_.Renderer(), texture, verts_.data(), static_cast<int>(verts_.size()), nullptr, 0);
    verts_.clear();
}

void SdlRenderer::DrawSprite(const Sprite& s, const Affine2& m, const Color& c) {
    SDL_Texture* tex = resources_.Texture(s.texture);
    if (!tex || s.size.x == 0.0f || s.size.y == 0.0f) return;
    const float left = -s.pivot.x * s.size.x, bottom = -s.pivot.y * s.size.y;
    // Local point of the quad for a texture coordinate (u right, v down in the picture).
    const auto local = [&](float u, float v) {
        const float fu = s.flipX ? 1.0f - u : u, fv = s.flipY ? 1.0f - v : v;
        return Vec2{left + fu * s.size.x, bottom + (1.0f - fv) * s.size.y};
    };
    verts_.clear();
    if (s.type == ImageType::Simple || s.fillAmount >= 1.0f) {
        const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        for (int i : order) Vertex(local(corners[i].x, corners[i].y), m, c, corners[i].x, corners[i].y);
        Emit(tex);
        return;
    }
    const float amount = std::clamp(s.fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    // Radial fill: a fan from the centre over the swept part of the square, with a point at every
    // square corner inside the sweep so the edges stay straight.
    const float start = OriginAngle(s.fillOrigin);
    const float sweep = 360.0f * amount * (s.fillClockwise ? -1.0f : 1.0f);
    std::vector<float> steps{start};
    for (int k = 0; k < 8; ++k) {
        const float corner = 45.0f + 90.0f * static_cast<float>(k % 4) + (k >= 4 ? 360.0f : 0.0f);
        for (float cand : {corner, corner - 360.0f, corner - 720.0f}) {
            const float t = (cand - start) / sweep;
            if (t > 0.0f && t < 1.0f) steps.push_back(cand);
        }
    }
    steps.push_back(start + sweep);
    std::sort(steps.begin() + 1, steps.end() - 1, [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    steps.erase(std::unique(steps.begin(), steps.end()), steps.end());
    const auto uvOf = [](Vec2 sq) { return Vec2{sq.x + 0.5f, 0.5f - sq.y}; };
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const Vec2 a = uvOf(SquareEdge(steps[i])), b = uvOf(SquareEdge(steps[i + 1]));
        Vertex(local(0.5f, 0.5f), m, c, 0.5f, 0.5f);
        Vertex(local(a.x, a.y), m, c, a.x, a.y);
        Vertex(local(b.x, b.y), m, c, b.x, b.y);
    }
    Emit(tex);
}

void SdlRenderer::ShapeOutline(const Shape& s, float inset, float pixelScale, std::vector<Vec2>& out) const {
    out.clear();
    const float w = std::max(s.size.x - 2 * inset, 0.0f);
    const float h = std::max((s.kind == ShapeKind::Circle ? s.size.x : s.size.y) - 2 * inset, 0.0f);
    const float cx = (0.5f - s.pivot.x) * s.size.x;
    const float cy = (0.5f - s.pivot.y) * (s.kind == ShapeKind::Circle ? s.size.x : s.size.y);
    // Segments per quarter turn from the outer radius on screen, so inner and outer rims match.
    const auto segments = [&](float radius) {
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
    const float r = std::max(std::min({s.cornerRadius - inset, w / 2, h / 2}), 0.0f);
    const int n = segments(s.cornerRadius);
    const Vec2 centres[4] = {{cx + w / 2 - r, cy - h / 2 + r}, {cx + w / 2 - r, cy + h / 2 - r},
                             {cx - w / 2 + r, cy + h / 2 - r}, {cx - w / 2 + r, cy - h / 2 + r}};
    for (int q = 0; q < 4; ++q) {
        const float base = -Pi / 2 + static_cast<float>(q) * Pi / 2;
        for (int i = 0; i <= n; ++i) {
            const float a = base + (Pi / 2) * static_cast<float>(i) / static_cast<float>(n);
            out.push_back({centres[q].x + r * std::cos(a), centres[q].y + r * std::sin(a)});
        }
    }
}

void SdlRenderer::Fan(const std::vector<Vec2>& pts, Vec2 centre, const Affine2& m, const Color& c) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Vertex(centre, m, c);
        Vertex(pts[i], m, c);
        Vertex(pts[(i + 1) % pts.size()], m, c);
    }
}

void SdlRenderer::Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, const Affine2& m, const Color& c) {
    if (outer.size() != inner.size()) return;
    const std::size_t n = outer.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        Vertex(outer[i], m, c);
        Vertex(outer[j], m, c);
        Vertex(inner[j], m, c);
        Vertex(outer[i], m, c);
        Vertex(inner[j], m, c);
        Vertex(inner[i], m, c);
    }
}

void SdlRenderer::DrawShape(const Shape& s, const Affine2& m, const Color& c) {
    const float pixelScale = m.UniformScale();
    const float h = s.kind == ShapeKind::Circle ? s.size.x : s.size.y;
    const Vec2 centre{(0.5f - s.pivot.x) * s.size.x, (0.5f - s.pivot.y) * h};
    verts_.clear();
    const bool outline = s.outlineColor.a > 0.0f && s.outlineWidth > 0.0f;
    ShapeOutline(s, outline ? s.outlineWidth * 0.5f : 0.0f, pixelScale, ptsA_);
    Fan(ptsA_, centre, m, c);
    Emit(nullptr);
    if (!outline) return;
    // The rim lies on the shape's edge, inside its bounds.
    ShapeOutline(s, 0.0f, pixelScale, ptsA_);
    ShapeOutline(s, std::min(s.outlineWidth, std::min(s.size.x, h) * 0.5f), pixelScale, ptsB_);
    Color oc = s.outlineColor;
    oc.a *= c.a;
    Ring(ptsA_, ptsB_, m, oc);
    Emit(nullptr);
}

void SdlRenderer::DrawText(const Text& t, const Affine2& m, const Color& c) {
    if (t.Runs().empty()) return;
    const float pixelScale = m.UniformScale();
    const SdlText::Rendered* r = text_.Render(t.Runs(), t.align, pixelScale, t.wrap ? t.box.x : 0.0f);
    if (!r) return;
    // The texture in canvas units, placed in the text's box by its alignment, centred vertically.
    const float w = static_cast<float>(r->width) / pixelScale, h = static_cast<float>(r->height) / pixelScale;
    float left = -w / 2;
    if (t.align == TextAlign::Left) left = -t.box.x / 2;
    else if (t.align == TextAlign::Right) left = t.box.x / 2 - w;
    const float top = h / 2;
    // Snap the origin to a whole pixel when the text is unrotated, so glyphs stay crisp.
    Affine2 mm = m;
    if (m.b == 0.0f && m.c == 0.0f) {
        const Vec2 p = m.Apply({left, top});
        mm.tx += std::round(p.x) - p.x;
        mm.ty += std::round(p.y) - p.y;
    }
    verts_.clear();
    const Vec2 q[4] = {{left, top}, {left + w, top}, {left + w, top - h}, {left, top - h}};
    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) Vertex(q[i], mm, c, uv[i].x, uv[i].y);
    Emit(r->texture);
}

} // namespace cl
