#include "SdlRenderer.h"

#include "SdlResources.h"
#include "SdlText.h"
#include "SdlWindow.h"
#include "platform/DrawGeometry.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace cl {
namespace {

// Kept scaled copies stay under this many bytes, and go when unused this many frames.
constexpr std::size_t MaxScaledBytes = 1u << 20;
constexpr std::uint64_t ScaledCopyFrames = 120;
// Geometry this far outside the letterbox draws nothing (SDL truncates positions to pixels).
constexpr float CullMargin = 2.0f;
// A rotated picture covering at least this many pixels is drawn in blocks of Block × Block pixels
// (measured on the busiest board: smaller blocks leave out more, larger ones cost fewer calls).
constexpr int MinBlockedArea = 64 * 64;
// An unrotated picture whose screen rectangle is larger than this many letterboxes is cut to the
// part that can show.
constexpr float CropAboveViews = 2.0f;
// A picture drawn as triangles near its own size: at least this many pixels, at a scale between
// NearSizeLow and NearSizeHigh of its picture on both axes.
constexpr float NearSizeMinPixels = 200000.0f;
constexpr float NearSizeLow = 0.85f, NearSizeHigh = 1.2f;
constexpr int Block = 8;
// SDL's software renderer reads outside a texture for some rotated triangles longer than about
// 800 pixels on a side (so a large glow turning at 1080 × 1920 crashed it): rotated quads are
// drawn in pieces no longer than this on a side.
constexpr float MaxRotatedSide = 512.0f;

// A rotated quad (six vertices: corners 0 1 2 and 0 2 3) longer than MaxRotatedSide on a side cut
// into a grid of smaller quads, positions, texture coordinates and colours carried along.
void SplitRotatedQuad(std::vector<SDL_Vertex>& part) {
    if (part.size() != 6) return;
    const SDL_Vertex a = part[0], b = part[1], c = part[2], d = part[5];
    if (a.position.x == d.position.x && a.position.y == b.position.y) return;   // unrotated
    const float side = std::max(std::hypot(b.position.x - a.position.x, b.position.y - a.position.y),
                                std::hypot(d.position.x - a.position.x, d.position.y - a.position.y));
    const int n = static_cast<int>(std::ceil(side / MaxRotatedSide));
    if (n <= 1) return;
    const auto at = [&](float u, float v) {
        const auto mix = [&](float pa, float pb, float pc, float pd) {
            return pa * (1 - u) * (1 - v) + pb * u * (1 - v) + pc * u * v + pd * (1 - u) * v;
        };
        const auto byte = [&](Uint8 ca, Uint8 cb, Uint8 cc, Uint8 cd) {
            return static_cast<Uint8>(std::lround(mix(ca, cb, cc, cd)));
        };
        return SDL_Vertex{{mix(a.position.x, b.position.x, c.position.x, d.position.x),
                           mix(a.position.y, b.position.y, c.position.y, d.position.y)},
                          {byte(a.color.r, b.color.r, c.color.r, d.color.r), byte(a.color.g, b.color.g, c.color.g, d.color.g),
                           byte(a.color.b, b.color.b, c.color.b, d.color.b), byte(a.color.a, b.color.a, c.color.a, d.color.a)},
                          {mix(a.tex_coord.x, b.tex_coord.x, c.tex_coord.x, d.tex_coord.x),
                           mix(a.tex_coord.y, b.tex_coord.y, c.tex_coord.y, d.tex_coord.y)}};
    };
    part.clear();
    const float step = 1.0f / static_cast<float>(n);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float u0 = step * static_cast<float>(i), v0 = step * static_cast<float>(j);
            const SDL_Vertex corners[4] = {at(u0, v0), at(u0 + step, v0), at(u0 + step, v0 + step), at(u0, v0 + step)};
            for (int k : {0, 1, 2, 0, 2, 3}) part.push_back(corners[k]);
        }
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.tex_coord.x == b.tex_coord.x &&
           a.tex_coord.y == b.tex_coord.y && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a;
}

} // namespace

std::size_t SdlRenderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    return std::hash<const void*>()(k.source) ^ (static_cast<std::size_t>(k.w) * 73856093u) ^
           (static_cast<std::size_t>(k.h) * 19349663u);
}

SdlRenderer::SdlRenderer(SdlWindow& window, SdlResources& resources, SdlText& text)
    : window_(window), resources_(resources), text_(text) {
    dropListener_ = resources_.AddDropListener([this](SDL_Texture* texture) { DropScaledCopiesOf(texture); });
}

SdlRenderer::~SdlRenderer() {
    resources_.RemoveDropListener(dropListener_);
    for (auto& [key, copy] : scaled_)
        if (copy.texture) SDL_DestroyTexture(copy.texture);
}

void SdlRenderer::UpdateMapping() {
    const float s = window_.PixelsPerUnit();
    float ox = 0, oy = 0;
    window_.CanvasToPixel(0, 0, ox, oy);
    toPixels_ = Affine2{s, 0, 0, -s, ox, oy};
    clip_ = {static_cast<int>(window_.View().x), static_cast<int>(window_.View().y),
             static_cast<int>(std::ceil(window_.View().w)), static_cast<int>(std::ceil(window_.View().h))};
}

void SdlRenderer::Draw(const DrawList& items) {
    ++frame_;
    stats_ = {};
    stats_.items = static_cast<int>(items.size());
    if (window_.PixelsPerUnit() <= 0.0f) return;
    UpdateMapping();
    resources_.SetPixelsPerUnit(window_.PixelsPerUnit());
    SDL_Renderer* r = window_.Renderer();
    // Nothing outside the letterbox.
    const SDL_Rect clip{clip_.x, clip_.y, clip_.w, clip_.h};
    SDL_RenderSetClipRect(r, &clip);
    const bool fast = mode_ == Mode::Fast;
    for (const DrawItem& item : items)
        if (const auto* s = item.drawable ? std::get_if<Sprite>(item.drawable) : nullptr) resources_.Listed(s->texture);
    const std::size_t first = fast ? FirstVisible(items) : 0;
    // The pictures this frame shows for the first time decode side by side on the workers.
    for (std::size_t i = first; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const auto* s = item.drawable ? std::get_if<Sprite>(item.drawable) : nullptr;
        if (s && !s->texture.empty() && item.color.a > 0.0f && !(fast && DrawGeometry::Byte(item.color.a) == 0)) resources_.Prepare(s->texture);
    }
    for (std::size_t i = first; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!item.drawable || item.color.a <= 0.0f || (fast && DrawGeometry::Byte(item.color.a) == 0)) continue;
        const int parts = submitted_;
        DrawOne(*item.drawable, toPixels_ * item.transform, item.color);
        if (submitted_ != parts) ++stats_.drawn;
    }
    Flush();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    text_.EndFrame();
    if (frame_ % 60 == 0) DropOldScaledCopies();
    resources_.EndFrame();
}

void SdlRenderer::Draw(const Drawable& drawable, const Affine2& transform, const Color& color) {
    if (window_.PixelsPerUnit() <= 0.0f) return;
    UpdateMapping();
    resources_.SetPixelsPerUnit(window_.PixelsPerUnit());
    const Mode mode = mode_;
    mode_ = Mode::Plain;
    DrawOne(drawable, toPixels_ * transform, color);
    Flush();
    mode_ = mode;
}

void SdlRenderer::DrawOne(const Drawable& drawable, const Affine2& m, const Color& c) {
    if (const auto* sprite = std::get_if<Sprite>(&drawable)) DrawSprite(*sprite, m, c);
    else if (const auto* shape = std::get_if<Shape>(&drawable)) DrawShape(*shape, m, c);
    else if (const auto* text = std::get_if<Text>(&drawable)) DrawText(*text, m, c);
}

// Everything before the last opaque picture or plain rectangle that covers the whole letterbox is
// hidden by it. The pictures it hides are decoded ahead, off this thread: they show once the cover
// goes (the logo over the map); screen-sized ones wait until they are drawn.
std::size_t SdlRenderer::FirstVisible(const DrawList& items) {
    // The pictures that may cover the letterbox decode side by side: whether one does depends on
    // its pixels.
    for (const DrawItem& item : items)
        if (const Sprite* s = CoverCandidate(item)) resources_.Prefetch(s->texture);
    for (std::size_t i = items.size(); i-- > 0;) {
        if (!CoversCanvas(items[i])) continue;
        for (std::size_t k = 0; k < i; ++k)
            if (const auto* s = items[k].drawable ? std::get_if<Sprite>(items[k].drawable) : nullptr; s && !s->texture.empty())
                resources_.PrefetchHidden(s->texture);
        return i;
    }
    return 0;
}

// Whether a pixel rectangle holds the letterbox, both as SDL's software renderer truncates it and
// as a GPU samples pixel centres.
bool SdlRenderer::HoldsLetterbox(const DrawGeometry::PixelRect& rect) const {
    const float x0 = rect.x0, x1 = rect.x1, y0 = rect.y0, y1 = rect.y1;
    const int ix = static_cast<int>(x0), iy = static_cast<int>(y0);
    const int iw = static_cast<int>(x1 - x0), ih = static_cast<int>(y1 - y0);
    return x0 <= static_cast<float>(clip_.x) && y0 <= static_cast<float>(clip_.y) &&
           x1 >= static_cast<float>(clip_.x + clip_.w) && y1 >= static_cast<float>(clip_.y + clip_.h) &&
           ix <= clip_.x && iy <= clip_.y && ix + iw >= clip_.x + clip_.w && iy + ih >= clip_.y + clip_.h;
}

const Sprite* SdlRenderer::CoverCandidate(const DrawItem& item) const {
    // An unrotated quad that holds the letterbox; it covers it when every pixel of its picture is opaque.
    DrawGeometry::PixelRect rect;
    const Sprite* s = DrawGeometry::UnrotatedPicture(item, toPixels_, rect);
    return s && HoldsLetterbox(rect) ? s : nullptr;
}

bool SdlRenderer::CoversCanvas(const DrawItem& item) {
    DrawGeometry::PixelRect rect;
    if (DrawGeometry::UnrotatedOpaqueRect(item, toPixels_, rect)) return HoldsLetterbox(rect);
    const Sprite* s = CoverCandidate(item);
    const PictureCoverage* coverage = nullptr;
    return s && resources_.Texture(s->texture, &coverage) && coverage->Opaque();
}

void SdlRenderer::Vertex(Vec2 local, const Affine2& m, const Color& c, float u, float v) {
    const Vec2 p = m.Apply(local);
    SDL_Vertex vx;
    vx.position = {p.x, p.y};
    vx.color = {DrawGeometry::Byte(c.r), DrawGeometry::Byte(c.g), DrawGeometry::Byte(c.b), DrawGeometry::Byte(c.a)};
    vx.tex_coord = {u, v};
    part_.push_back(vx);
}

namespace {
// The screen rectangle around a run of vertices.
void Bounds(const std::vector<SDL_Vertex>& vertices, float& x0, float& x1, float& y0, float& y1) {
    x0 = x1 = vertices[0].position.x;
    y0 = y1 = vertices[0].position.y;
    for (const SDL_Vertex& v : vertices) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
}
} // namespace

bool SdlRenderer::OffCanvas() const {
    float x0, x1, y0, y1;
    Bounds(part_, x0, x1, y0, y1);
    return x1 < static_cast<float>(clip_.x) - CullMargin || y1 < static_cast<float>(clip_.y) - CullMargin ||
           x0 > static_cast<float>(clip_.x + clip_.w) + CullMargin || y0 > static_cast<float>(clip_.y + clip_.h) + CullMargin;
}

// SDL's software renderer scales an unrotated picture that reaches past the window into a
// temporary surface of its whole screen size (the guides' mask, scaled twenty times, made a
// 3000 x 3000 one, 36 MB, every frame). Such a quad is cut down to the texels that can reach the
// letterbox, whole texels with one to spare on each side, so SDL's linear stretch samples the same
// neighbours on screen; the texel edges are placed where the whole quad put them.
void SdlRenderer::CropToView(SDL_Texture* texture) {
    if (part_.size() != 6) return;
    float x0, x1, y0, y1;
    Bounds(part_, x0, x1, y0, y1);
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    const float viewArea = static_cast<float>(clip_.w) * static_cast<float>(clip_.h);
    if ((x1 - x0) * (y1 - y0) <= CropAboveViews * viewArea) return;
    // Unrotated: every corner on the rectangle's corners, u following x and v following y.
    for (const SDL_Vertex& v : part_) {
        if ((v.position.x != x0 && v.position.x != x1) || (v.position.y != y0 && v.position.y != y1)) return;
        if (v.position.x == x0) u0 = v.tex_coord.x; else u1 = v.tex_coord.x;
        if (v.position.y == y0) v0 = v.tex_coord.y; else v1 = v.tex_coord.y;
    }
    for (const SDL_Vertex& v : part_)
        if (v.tex_coord.x != (v.position.x == x0 ? u0 : u1) || v.tex_coord.y != (v.position.y == y0 ? v0 : v1)) return;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || u0 == u1 || v0 == v1) return;
    // One axis: the screen span [a0, a1] shows texture coordinates t0..t1 of `texels` texels; the
    // cut keeps the texels over [c0, c1] and one more each side.
    struct Cut { float a0, a1, t0, t1; };
    const auto cut = [](float a0, float a1, float t0, float t1, float c0, float c1, int texels) {
        const float n = static_cast<float>(texels);
        const auto texelAt = [&](float a) { return (t0 + (a - a0) / (a1 - a0) * (t1 - t0)) * n; };
        const auto at = [&](float k) { return a0 + (k / n - t0) / (t1 - t0) * (a1 - a0); };
        float k0 = texelAt(std::max(a0, c0)), k1 = texelAt(std::min(a1, c1));
        if (k0 > k1) std::swap(k0, k1);
        const float lo = std::max(std::floor(k0) - 1.0f, std::min(t0, t1) * n);
        const float hi = std::min(std::ceil(k1) + 1.0f, std::max(t0, t1) * n);
        const bool rising = t1 > t0;
        Cut c{at(rising ? lo : hi), at(rising ? hi : lo), (rising ? lo : hi) / n, (rising ? hi : lo) / n};
        return c;
    };
    const Cut cx = cut(x0, x1, u0, u1, static_cast<float>(clip_.x), static_cast<float>(clip_.x + clip_.w), tw);
    const Cut cy = cut(y0, y1, v0, v1, static_cast<float>(clip_.y), static_cast<float>(clip_.y + clip_.h), th);
    if (cx.a1 <= cx.a0 || cy.a1 <= cy.a0) return;
    for (SDL_Vertex& v : part_) {
        const bool left = v.position.x == x0, top = v.position.y == y0;
        v.position = {left ? cx.a0 : cx.a1, top ? cy.a0 : cy.a1};
        v.tex_coord = {left ? cx.t0 : cx.t1, top ? cy.t0 : cy.t1};
    }
}

// SDL's software renderer reads the triangles of one call in order and draws two that share two
// corners and form an unrotated rectangle as one scaled copy. Triangles of two items never share
// a corner in a batch, so each item pairs its own triangles exactly as it would in a call of its own.
bool SdlRenderer::JoinsBatch(SDL_Texture* texture, bool blend) const {
    if (batch_.empty() || texture != batchTexture_ || blend != batchBlend_) return false;
    for (std::size_t i = batch_.size() - 3; i < batch_.size(); ++i)
        for (std::size_t j = 0; j < 3 && j < part_.size(); ++j)
            if (SameVertex(batch_[i], part_[j])) return false;
    return true;
}

void SdlRenderer::Submit(SDL_Texture* texture, bool opaque) {
    if (part_.empty()) return;
    ++submitted_;
    if (mode_ == Mode::Plain) {
        Flush();
        batch_.swap(part_);
        batchTexture_ = texture;
        batchBlend_ = true;
        Flush();
        part_.clear();
        return;
    }
    if (OffCanvas()) {
        --submitted_;
        part_.clear();
        return;
    }
    const bool blend = !opaque;
    if (JoinsBatch(texture, blend)) {
        ++stats_.joined;
    } else {
        Flush();
        batchTexture_ = texture;
        batchBlend_ = blend;
    }
    batch_.insert(batch_.end(), part_.begin(), part_.end());
    part_.clear();
}

void SdlRenderer::Flush() {
    if (batch_.empty()) return;
    SDL_Renderer* r = window_.Renderer();
    const SDL_BlendMode mode = batchBlend_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, mode);
    else SDL_SetRenderDrawBlendMode(r, mode);
    SDL_RenderGeometry(r, batchTexture_, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
    ++stats_.calls;
    batch_.clear();
}

void SdlRenderer::DrawSprite(const Sprite& s, const Affine2& m, const Color& c) {
    const PictureCoverage* coverage = nullptr;
    SDL_Texture* tex = resources_.Texture(s.texture, &coverage);
    if (!tex || s.size.x == 0.0f || s.size.y == 0.0f) return;
    const bool fast = mode_ == Mode::Fast;
    if (fast && coverage->Empty()) return;
    const bool opaque = fast && coverage->Opaque() && DrawGeometry::Byte(c.a) == 255;
    const auto local = [&](float u, float v) { return DrawGeometry::SpriteLocal(s, u, v); };
    part_.clear();
    if (s.type == ImageType::Simple || s.fillAmount >= 1.0f) {
        for (int i : DrawGeometry::QuadOrder) {
            const float u = DrawGeometry::QuadCorners[i][0], v = DrawGeometry::QuadCorners[i][1];
            Vertex(local(u, v), m, c, u, v);
        }
        if (fast) CropToView(tex);
        const bool surround = DrawGeometry::Byte(s.surround.a) > 0 && m.b == 0.0f && m.c == 0.0f;
        float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        if (surround) SnapToPixels(x0, x1, y0, y1);
        if (window_.Software() && DrawNearOwnSize(tex, opaque)) {
            if (surround) DrawSurround(s.surround * c, x0, y0, x1, y1);
            return;
        }
        SDL_Texture* scaled = fast && window_.Software() ? ScaledCopyFor(tex) : nullptr;
        if (scaled) ++stats_.scaledCopies;
        if (!scaled && fast && window_.Software() && DrawVisibleBlocks(tex, *coverage, m, s, opaque)) return;
        if (window_.Software()) SplitRotatedQuad(part_);
        Submit(scaled ? scaled : tex, opaque);
        if (surround) DrawSurround(s.surround * c, x0, y0, x1, y1);
        return;
    }
    DrawGeometry::RadialFill(s, steps_, uvs_);
    if (uvs_.empty()) return;
    for (const Vec2& uv : uvs_) Vertex(local(uv.x, uv.y), m, c, uv.x, uv.y);
    Submit(tex, opaque);
}

// SDL's software renderer scales an unrotated blended picture through a temporary surface of the
// whole size it is drawn at. A large picture drawn near its own size (a bank of the cloud sliding
// and zooming as it leaves) is drawn as four triangles about its centre instead, which SDL maps
// texel by texel straight into the window: that close to one texel a pixel, nearest texels look
// as a smooth stretch does.
bool SdlRenderer::DrawNearOwnSize(SDL_Texture* texture, bool opaque) {
    if (part_.size() != 6) return false;
    const SDL_Vertex a = part_[0], b = part_[1], c = part_[2], d = part_[5];   // corners (0,0) (1,0) (1,1) (0,1)
    if (a.position.x != d.position.x || b.position.x != c.position.x || a.position.y != b.position.y || c.position.y != d.position.y)
        return false;
    const float w = std::abs(c.position.x - a.position.x), h = std::abs(c.position.y - a.position.y);
    if (w * h < NearSizeMinPixels) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw <= 0 || th <= 0) return false;
    const float du = std::abs(c.tex_coord.x - a.tex_coord.x), dv = std::abs(c.tex_coord.y - a.tex_coord.y);
    if (du <= 0.0f || dv <= 0.0f) return false;
    const float sw = w / (du * static_cast<float>(tw)), sh = h / (dv * static_cast<float>(th));
    const auto within = [](float k) { return k > NearSizeLow && k < NearSizeHigh; };
    // One to one (to SDL's rounding) is a plain copy already.
    if (!within(sw) || !within(sh) || (std::abs(sw - 1.0f) * w < 1.0f && std::abs(sh - 1.0f) * h < 1.0f)) return false;
    SDL_Vertex e = a;
    e.position = {(a.position.x + c.position.x) * 0.5f, (a.position.y + c.position.y) * 0.5f};
    e.tex_coord = {(a.tex_coord.x + c.tex_coord.x) * 0.5f, (a.tex_coord.y + c.tex_coord.y) * 0.5f};
    part_ = {a, b, e, b, c, e, c, d, e, d, a, e};
    ++stats_.nearSize;
    Submit(texture, opaque);
    return true;
}

// SDL's software renderer draws a rotated quad triangle by triangle, every pixel worked out on its
// own, so a clip rectangle changes nothing inside it. A large rotated picture is drawn in runs of
// screen blocks, leaving out each block whose pixels can only sample transparent texels (those
// blend to nothing). The texels a block samples are found from the inverse of the quad's mapping,
// widened for SDL rounding its corners to whole pixels and texels.
bool SdlRenderer::DrawVisibleBlocks(SDL_Texture* texture, const PictureCoverage& coverage, const Affine2& m,
                                    const Sprite& s, bool opaque) {
    const SDL_FPoint a = part_[0].position, b = part_[1].position, c = part_[2].position, d = part_[5].position;
    if (opaque || a.x == b.x || a.y == b.y || a.x == d.x || a.y == d.y) return false;
    const int x0 = std::max(clip_.x, static_cast<int>(std::floor(std::min({a.x, b.x, c.x, d.x}))));
    const int y0 = std::max(clip_.y, static_cast<int>(std::floor(std::min({a.y, b.y, c.y, d.y}))));
    const int x1 = std::min(clip_.x + clip_.w, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x, d.x}))) + 1);
    const int y1 = std::min(clip_.y + clip_.h, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y, d.y}))) + 1);
    if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) < MinBlockedArea) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    const float sideU = std::hypot(b.x - a.x, b.y - a.y), sideV = std::hypot(d.x - a.x, d.y - a.y);
    if (sideU < 1.0f || sideV < 1.0f) return false;
    const float margin = 2.0f + 2.0f * std::max(static_cast<float>(tw) / sideU, static_cast<float>(th) / sideV);
    const Affine2 inverse = m.Inverse();
    const float left = -s.pivot.x * s.size.x, bottom = -s.pivot.y * s.size.y;
    const auto texel = [&](float px, float py) {
        const Vec2 l = inverse.Apply({px, py});
        const float fu = (l.x - left) / s.size.x, fv = 1.0f - (l.y - bottom) / s.size.y;
        return Vec2{(s.flipX ? 1.0f - fu : fu) * static_cast<float>(tw), (s.flipY ? 1.0f - fv : fv) * static_cast<float>(th)};
    };
    const auto visible = [&](int bx, int by) {
        const float px0 = static_cast<float>(bx), py0 = static_cast<float>(by);
        const float px1 = static_cast<float>(std::min(bx + Block, x1)), py1 = static_cast<float>(std::min(by + Block, y1));
        const Vec2 t[4] = {texel(px0, py0), texel(px1, py0), texel(px0, py1), texel(px1, py1)};
        float u0 = t[0].x, u1 = t[0].x, v0 = t[0].y, v1 = t[0].y;
        for (const Vec2& p : t) {
            u0 = std::min(u0, p.x);
            u1 = std::max(u1, p.x);
            v0 = std::min(v0, p.y);
            v1 = std::max(v1, p.y);
        }
        return coverage.AnyVisible(static_cast<int>(std::floor(u0 - margin)), static_cast<int>(std::floor(v0 - margin)),
                                   static_cast<int>(std::ceil(u1 + margin)), static_cast<int>(std::ceil(v1 + margin)));
    };
    SplitRotatedQuad(part_);
    Flush();
    SDL_Renderer* r = window_.Renderer();
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++submitted_;
    ++stats_.blocked;
    // Runs of visible blocks, row by row; a run under one of the same span in the row above
    // lengthens that one, so a picture's clear columns cost one call each.
    runs_.clear();
    std::size_t rowStart = 0;
    for (int by = y0; by < y1; by += Block) {
        const std::size_t above = rowStart, aboveEnd = runs_.size();
        rowStart = runs_.size();
        for (int bx = x0; bx < x1;) {
            if (!visible(bx, by)) {
                bx += Block;
                continue;
            }
            int end = bx + Block;
            while (end < x1 && visible(end, by)) end += Block;
            const int w = std::min(end, x1) - bx, h = std::min(by + Block, y1) - by;
            bool merged = false;
            for (std::size_t i = above; i < aboveEnd && !merged; ++i)
                if (runs_[i].x == bx && runs_[i].w == w && runs_[i].y + runs_[i].h == by) {
                    runs_[i].h += h;
                    runs_.push_back(runs_[i]);   // carried into this row, to be lengthened again below
                    runs_[i].w = 0;
                    merged = true;
                }
            if (!merged) runs_.push_back({bx, by, w, h});
            bx = end;
        }
    }
    for (const Rect& run : runs_) {
        if (run.w == 0) continue;
        const SDL_Rect rect{run.x, run.y, run.w, run.h};
        SDL_RenderSetClipRect(r, &rect);
        SDL_RenderGeometry(r, texture, part_.data(), static_cast<int>(part_.size()), nullptr, 0);
        ++stats_.calls;
    }
    const SDL_Rect whole{clip_.x, clip_.y, clip_.w, clip_.h};
    SDL_RenderSetClipRect(r, &whole);
    part_.clear();
    return true;
}

// SDL's software renderer draws an unrotated quad as a scaled copy of its picture, scaling it into
// a fresh surface of the quad's whole-pixel size and blending that in. The copy kept here is made
// by the same scaling (the picture drawn unblended and untinted into a target of that size), so
// drawing it one to one blends exactly the same pixels. It is only made for a quad that lies
// inside the letterbox (a clipped quad is scaled from a cut of the picture) and a size seen the
// frame before or earlier in this one (a size that changes every frame would never pay back).
SDL_Texture* SdlRenderer::ScaledCopyFor(SDL_Texture* source) {
    const SDL_Vertex& a = part_[0];   // corner (0, 0)
    const SDL_Vertex& b = part_[1];   // (1, 0)
    const SDL_Vertex& c = part_[2];   // (1, 1)
    const SDL_Vertex& d = part_[5];   // (0, 1)
    const bool rect = a.position.x == d.position.x && b.position.x == c.position.x && a.position.y == b.position.y &&
                      c.position.y == d.position.y;
    if (!rect || a.tex_coord.x != 0.0f || a.tex_coord.y != 0.0f || !(a.position.x < c.position.x) ||
        !(a.position.y < c.position.y))
        return nullptr;
    const int x = static_cast<int>(a.position.x), y = static_cast<int>(a.position.y);
    const int w = static_cast<int>(c.position.x - a.position.x), h = static_cast<int>(c.position.y - a.position.y);
    if (w <= 0 || h <= 0 || x < clip_.x || y < clip_.y || x + w > clip_.x + clip_.w || y + h > clip_.y + clip_.h) return nullptr;
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(source, &format, nullptr, &tw, &th) != 0 || (tw == w && th == h)) return nullptr;
    // Blended nearest-neighbour scaling happens inside SDL's blitter, which samples differently
    // from its stretch: only pictures scaled smoothly are copied.
    SDL_ScaleMode scaleMode = SDL_ScaleModeNearest;
    if (SDL_GetTextureScaleMode(source, &scaleMode) != 0 || scaleMode == SDL_ScaleModeNearest) return nullptr;

    ScaledCopy& copy = scaled_[ScaledKey{source, w, h}];
    const bool seen = copy.lastUsed + 1 >= frame_ && copy.lastUsed > 0;
    copy.lastUsed = frame_;
    if (copy.texture) return copy.texture;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u;
    if (!seen || scaledBytes_ + bytes > MaxScaledBytes) return nullptr;

    SDL_Renderer* r = window_.Renderer();
    SDL_Texture* made = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!made) return nullptr;
    Flush();   // what is pending goes to the window before the target changes
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, made);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_RenderCopy(r, source, nullptr, nullptr);
    SDL_SetRenderTarget(r, target);
    SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    copy.texture = made;
    scaledBytes_ += bytes;
    // The quad now samples the whole copy.
    return made;
}

void SdlRenderer::DropScaledCopiesOf(const SDL_Texture* source) {
    DropScaledCopiesIf([source](const ScaledKey& key, const ScaledCopy&) { return key.source == source; });
}

void SdlRenderer::DropOldScaledCopies() {
    DropScaledCopiesIf([this](const ScaledKey&, const ScaledCopy& copy) { return copy.lastUsed + ScaledCopyFrames < frame_; });
}

template <class Pred>
void SdlRenderer::DropScaledCopiesIf(Pred drop) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (!drop(it->first, it->second)) {
            ++it;
            continue;
        }
        if (it->second.texture) {
            SDL_DestroyTexture(it->second.texture);
            scaledBytes_ -= static_cast<std::size_t>(it->first.w) * static_cast<std::size_t>(it->first.h) * 4u;
        }
        it = scaled_.erase(it);
    }
}

// A quad with a surround has its edges on whole pixels. SDL's renderers disagree about the
// pixels a quad with fractional edges covers: the software one takes them from its truncated
// corner for its truncated size, a GPU takes the pixels whose centres it covers, so a surround
// fitted to one left a lighter row or column and a darker one on the other. On whole pixels they
// all cover the same ones. The picture stretches by less than a pixel.
void SdlRenderer::SnapToPixels(float& x0, float& x1, float& y0, float& y1) {
    Bounds(part_, x0, x1, y0, y1);
    const float sx0 = std::round(x0), sx1 = std::round(x1), sy0 = std::round(y0), sy1 = std::round(y1);
    for (SDL_Vertex& v : part_) {
        v.position.x = v.position.x == x0 ? sx0 : v.position.x == x1 ? sx1 : v.position.x;
        v.position.y = v.position.y == y0 ? sy0 : v.position.y == y1 ? sy1 : v.position.y;
    }
    x0 = sx0;
    x1 = sx1;
    y0 = sy0;
    y1 = sy1;
}

// The surround's rectangles start and end on the quad's whole-pixel edges, so nothing is left
// between them and the quad nor drawn twice.
void SdlRenderer::DrawSurround(const Color& color, float x0, float y0, float x1, float y1) {
    const int qx0 = static_cast<int>(x0), qy0 = static_cast<int>(y0);
    const int qx1 = static_cast<int>(x1), qy1 = static_cast<int>(y1);
    const int cx0 = clip_.x, cy0 = clip_.y, cx1 = clip_.x + clip_.w, cy1 = clip_.y + clip_.h;
    const int mx0 = std::clamp(qx0, cx0, cx1), mx1 = std::clamp(qx1, cx0, cx1);
    const int my0 = std::clamp(qy0, cy0, cy1), my1 = std::clamp(qy1, cy0, cy1);
    const Rect rects[4] = {{cx0, cy0, cx1 - cx0, my0 - cy0},    // above
                           {cx0, my1, cx1 - cx0, cy1 - my1},    // below
                           {cx0, my0, mx0 - cx0, my1 - my0},    // left
                           {mx1, my0, cx1 - mx1, my1 - my0}};   // right
    const bool opaque = mode_ == Mode::Fast && DrawGeometry::Byte(color.a) == 255;
    for (const Rect& r : rects) {
        if (r.w <= 0 || r.h <= 0) continue;
        part_.clear();
        const float rx0 = static_cast<float>(r.x), ry0 = static_cast<float>(r.y);
        const float rx1 = static_cast<float>(r.x + r.w), ry1 = static_cast<float>(r.y + r.h);
        const Vec2 corners[4] = {{rx0, ry0}, {rx1, ry0}, {rx1, ry1}, {rx0, ry1}};
        for (int i : DrawGeometry::QuadOrder) Vertex(corners[i], Affine2{}, color);
        Submit(nullptr, opaque);
    }
}

void SdlRenderer::DrawShape(const Shape& s, const Affine2& m, const Color& c) {
    DrawGeometry::Triangles(s, m.UniformScale(), c, shape_);
    const bool fast = mode_ == Mode::Fast;
    part_.clear();
    for (const Vec2& p : shape_.fill) Vertex(p, m, c);
    Submit(nullptr, fast && DrawGeometry::Byte(c.a) == 255);
    if (shape_.rim.empty()) return;
    for (const Vec2& p : shape_.rim) Vertex(p, m, shape_.rimColor);
    Submit(nullptr, fast && DrawGeometry::Byte(shape_.rimColor.a) == 255);
}

void SdlRenderer::DrawText(const Text& t, const Affine2& m, const Color& c) {
    if (t.Runs().empty()) return;
    const float pixelScale = m.UniformScale();
    const SdlText::Rendered* r = text_.Render(t, pixelScale);
    if (!r) return;
    Vec2 q[4];
    const Affine2 mm = DrawGeometry::TextQuad(t, r->width, r->height, pixelScale, m, q);
    part_.clear();
    for (int i : DrawGeometry::QuadOrder) Vertex(q[i], mm, c, DrawGeometry::QuadCorners[i][0], DrawGeometry::QuadCorners[i][1]);
    Submit(r->texture, false);
}

} // namespace cl
