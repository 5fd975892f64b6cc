#include "platform/DrawGeometry.h"

#include <algorithm>
#include <cmath>

namespace cl {
namespace {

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

Vec2 DrawGeometry::SpriteLocal(const Sprite& s, float u, float v) {
    const float left = -s.pivot.x * s.size.x, bottom = -s.pivot.y * s.size.y;
    const float fu = s.flipX ? 1.0f - u : u, fv = s.flipY ? 1.0f - v : v;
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
    const float w = std::max(s.size.x - 2 * inset, 0.0f);
    const float h = std::max((s.kind == ShapeKind::Circle ? s.size.x : s.size.y) - 2 * inset, 0.0f);
    const Vec2 centre = ShapeCentre(s);
    const float cx = centre.x, cy = centre.y;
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

} // namespace cl
