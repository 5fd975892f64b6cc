/*
 * Draws a frame's list of pictures, shapes and texts with one shader and as few draw calls as
 * their order allows. Each item becomes triangles in drawing-buffer pixels in part_; Submit drops
 * a part outside the letterbox or appends it to batch_, and Flush sends the batch when the
 * texture, blending or sampling changes or it grows too large. Items are painted in list order,
 * with no depth test, so batches may join neighbours but not reorder them. The constructor needs a
 * current GL context, and Draw relies on the canvas having been sized.
 */
#include "WebRenderer.h"

#include "WebCanvas.h"
#include "WebResources.h"
#include "WebText.h"
#include "platform/DrawGeometry.h"
#include "platform/Log.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cl {
namespace {

// Geometry this far outside the letterbox draws nothing.
constexpr float CullMargin = 2.0f;
// Vertices of one draw call at most (a batch that grows past it is sent and a new one started).
constexpr std::size_t MaxBatch = 6 * 4096;

// Turns pixels from the top left into clip space, with uScale as 2 / output size. On a 1080 wide
// buffer x = 540 gives 540 * 2 / 1080 - 1 = 0, the middle; y = 0 gives 1, the top.
const char* VertexShader = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScale;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x * uScale.x - 1.0, 1.0 - aPosition.y * uScale.y, 0.0, 1.0);
}
)";

const char* FragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vUv;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vUv) * vColor;
}
)";

// Returns 0 on failure, after logging the start of the driver's message; the constructor takes 0
// as no shader.
unsigned Compile(unsigned kind, const char* source) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log(std::string("renderer: a shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

WebRenderer::WebRenderer(WebCanvas& canvas, WebResources& resources, WebText& text)
    : canvas_(canvas), resources_(resources), text_(text) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, VertexShader), fs = Compile(GL_FRAGMENT_SHADER, FragmentShader);
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        // Locations take effect at linking, so they are bound before it. Draw and Flush use the
        // same numbers 0, 1 and 2.
        glBindAttribLocation(program_, 0, "aPosition");
        glBindAttribLocation(program_, 1, "aUv");
        glBindAttribLocation(program_, 2, "aColor");
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            Log("renderer: the shaders do not link");
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // A shader attached to a program is only marked for deletion and goes with the program, so
    // both can be released here whether linking worked or not.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    // Without a program no buffer is made, and Draw returns after counting the items.
    if (!program_) return;
    glUseProgram(program_);
    scaleLocation_ = glGetUniformLocation(program_, "uScale");
    // Unit 0, the one Draw makes active.
    glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
    glGenBuffers(1, &buffer_);
    // Shapes sample the white block of the atlas, so every item goes through the same shader and
    // shapes batch with the small pictures.
    white_ = resources_.WhiteTexture();
    whiteUv_ = resources_.WhiteU();
}

WebRenderer::~WebRenderer() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (program_) glDeleteProgram(program_);
}

void WebRenderer::Draw(const DrawList& items) {
    stats_ = {};
    stats_.items = static_cast<int>(items.size());
    if (!program_ || canvas_.PixelsPerUnit() <= 0.0f) return;
    const float s = canvas_.PixelsPerUnit();
    float ox = 0, oy = 0;
    canvas_.CanvasToPixel(0, 0, ox, oy);
    // Canvas y points up and pixel y down, hence -s. With s = 1.5 and the origin at pixel (540,
    // 960), canvas point (100, 200) lands on (690, 660).
    toPixels_ = Affine2{s, 0, 0, -s, ox, oy};
    const WebCanvas::Viewport& view = canvas_.View();
    clipX0_ = view.x - CullMargin;
    clipY0_ = view.y - CullMargin;
    clipX1_ = view.x + view.w + CullMargin;
    clipY1_ = view.y + view.h + CullMargin;

    glUseProgram(program_);
    glUniform2f(scaleLocation_, 2.0f / static_cast<float>(canvas_.OutputWidth()), 2.0f / static_cast<float>(canvas_.OutputHeight()));
    // Stays bound for the whole frame: Flush uploads into it and points the attributes at it.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnable(GL_BLEND);
    // Straight alpha, as the desktop renderer blends.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // FirstVisible measures items with toPixels_, so that has to be set before the loop starts.
    for (std::size_t i = FirstVisible(items); i < items.size(); ++i) {
        const DrawItem& item = items[i];
        // An alpha that rounds to byte 0 would change no pixel.
        if (!item.drawable || DrawGeometry::Byte(item.color.a) == 0) continue;
        const int parts = submitted_;
        const Affine2 m = toPixels_ * item.transform;
        if (const auto* sprite = std::get_if<Sprite>(item.drawable)) DrawSprite(*sprite, m, item.color);
        else if (const auto* shape = std::get_if<Shape>(item.drawable)) DrawShape(*shape, m, item.color);
        else if (const auto* text = std::get_if<Text>(item.drawable)) DrawText(*text, m, item.color);
        // An item counts as drawn if at least one of its parts got past the culling in Submit.
        if (submitted_ != parts) ++stats_.drawn;
    }
    // The last batch is still waiting here. It goes out before the text's frame ends, because it
    // may use a texture that Render returned.
    Flush();
    text_.EndFrame();
}

// Everything before the last opaque picture or plain rectangle that covers the whole letterbox is
// hidden by it.
std::size_t WebRenderer::FirstVisible(const DrawList& items) {
    // Searches from the top down and returns the covering item itself, which still has to be
    // drawn: if item 6 of 10 covers, items 6 to 9 are gone through. With no such item, or an empty
    // list, it returns 0.
    for (std::size_t i = items.size(); i-- > 0;)
        if (CoversCanvas(items[i])) return i;
    return 0;
}

bool WebRenderer::CoversCanvas(const DrawItem& item) {
    DrawGeometry::PixelRect rect;
    const bool shape = DrawGeometry::UnrotatedOpaqueRect(item, toPixels_, rect);
    const Sprite* s = shape ? nullptr : DrawGeometry::UnrotatedPicture(item, toPixels_, rect);
    if (!shape && !s) return false;
    const WebCanvas::Viewport& view = canvas_.View();
    // All four edges must reach the letterbox's; a strip left open would show what lies below.
    if (rect.x0 > view.x || rect.y0 > view.y || rect.x1 < view.x + view.w || rect.y1 < view.y + view.h) return false;
    if (shape) return true;
    // A picture hides what is below only if its texture is loaded and has no transparency of its
    // own.
    const WebResources::Texture& tex = resources_.Get(s->texture);
    return tex.id && tex.opaque;
}

// All corners get the same texture coordinate, so a shape samples one white spot and shows its
// plain colour.
void WebRenderer::Add(Vec2 local, const Affine2& m, const Color& c) { Add(local, m, c, whiteUv_, whiteUv_); }

void WebRenderer::Add(Vec2 local, const Affine2& m, const Color& c, float u, float v) {
    const Vec2 p = m.Apply(local);
    part_.push_back(Vertex{p.x, p.y, u, v, DrawGeometry::Byte(c.r), DrawGeometry::Byte(c.g), DrawGeometry::Byte(c.b), DrawGeometry::Byte(c.a)});
}

// Whether a picture of width × height texels goes on screen one texel to one pixel: unrotated,
// its local size mapped to as many pixels. Such a picture is sampled from its nearest texel, which
// shows the same pixels as filtering would and costs a software rasteriser a quarter of the reads.
bool WebRenderer::OneToOne(const Affine2& m, Vec2 size, int width, int height) {
    constexpr float Tolerance = 0.005f;
    // Any rotation or skew, however small, rules it out.
    if (m.b != 0.0f || m.c != 0.0f || width <= 0 || height <= 0) return false;
    const float sx = std::abs(m.a) * size.x / static_cast<float>(width), sy = std::abs(m.d) * size.y / static_cast<float>(height);
    // For 150 texels, 150.5 pixels give 1.0033 and pass, while 151 give 1.0067 and are filtered.
    return std::abs(sx - 1.0f) < Tolerance && std::abs(sy - 1.0f) < Tolerance;
}

// Takes over part_ and leaves it empty on each path, which DrawShape relies on between fill and
// rim. The bounding box decides on culling, so a part that only touches the margin is kept.
void WebRenderer::Submit(unsigned texture, bool blend, bool nearest) {
    if (part_.empty()) return;
    float x0 = part_[0].x, x1 = x0, y0 = part_[0].y, y1 = y0;
    for (const Vertex& v : part_) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    if (x1 < clipX0_ || y1 < clipY0_ || x0 > clipX1_ || y0 > clipY1_) {
        part_.clear();
        return;
    }
    ++submitted_;
    for (std::size_t i = 0; i + 2 < part_.size(); i += 3) {
        const Vertex &a = part_[i], &b = part_[i + 1], &c = part_[i + 2];
        // Half the cross product is the triangle's area: (0,0), (10,0), (10,20) gives 200 * 0.5 =
        // 100 pixels. Overlaps and areas outside the letterbox count too, so this measures work
        // submitted, not pixels changed.
        stats_.pixels += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    // The old batch has to go out before the three fields below are overwritten, since Flush reads
    // them. A part is not split: one larger than MaxBatch goes out whole.
    if (texture != batchTexture_ || blend != batchBlend_ || nearest != batchNearest_ || batch_.size() + part_.size() > MaxBatch)
        Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchNearest_ = nearest;
    batch_.insert(batch_.end(), part_.begin(), part_.end());
    part_.clear();
}

void WebRenderer::Flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    // A texture's sampling changes only when a batch asks for the other one (the atlas is always
    // filtered).
    if (batchNearest_ || nearest_.count(batchTexture_)) {
        auto [at, added] = nearest_.try_emplace(batchTexture_, false);
        if (at->second != batchNearest_) {
            const GLint filter = batchNearest_ ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            at->second = batchNearest_;
        }
    }
    if (batchBlend_) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, r)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
    ++stats_.calls;
    batch_.clear();
}

void WebRenderer::DrawSprite(const Sprite& s, const Affine2& m, const Color& c) {
    const WebResources::Texture& tex = resources_.Get(s.texture);
    if (!tex.id || s.size.x == 0.0f || s.size.y == 0.0f) return;
    if (tex.Empty()) return;
    part_.clear();
    // A complete fill takes the quad path, which can skip transparent areas; only a partial one
    // needs the radial triangles.
    if (s.type == ImageType::Simple || s.fillAmount >= 1.0f) {
        // Only the parts of the picture that can show: its fully transparent parts cost fill
        // rate and draw nothing.
        if (tex.cells.empty()) {
            Quad(s, tex, m, c, tex.u0, tex.v0, tex.u1, tex.v1);
        } else {
            // The width of one cell as a fraction of the picture. The last cell may reach past the
            // edge: with cells of 32 on 100 texels the fourth ends at 1.28, which the min with u1
            // below cuts back.
            const float cu = static_cast<float>(tex.cell) / static_cast<float>(tex.width);
            const float cv = static_cast<float>(tex.cell) / static_cast<float>(tex.height);
            for (int y = 0; y < tex.cellsY; ++y) {
                const std::uint8_t* row = tex.cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(tex.cellsX);
                for (int x = 0; x < tex.cellsX;) {
                    if (!row[x]) {
                        ++x;
                        continue;
                    }
                    // Neighbouring visible cells merge into one quad. With cells of 32 on 128
                    // texels, a row 0 1 1 0 gives x = 1 and end = 3, a single quad from 0.25 to
                    // 0.75.
                    int end = x + 1;
                    while (end < tex.cellsX && row[end]) ++end;
                    Quad(s, tex, m, c, std::max(tex.u0, static_cast<float>(x) * cu), std::max(tex.v0, static_cast<float>(y) * cv),
                         std::min(tex.u1, static_cast<float>(end) * cu), std::min(tex.v1, static_cast<float>(y + 1) * cv));
                    x = end;
                }
            }
        }
    } else {
        DrawGeometry::RadialFill(s, steps_, uvs_);
        // The same fraction gives both the corner's place and its texture coordinate, so a partial
        // fill cuts the picture without stretching it.
        for (const Vec2& uv : uvs_) Add(DrawGeometry::SpriteLocal(s, uv.x, uv.y), m, c, tex.U(uv.x), tex.V(uv.y));
    }
    // The atlas is always blended, so its small pictures and the shapes batch whatever they are.
    const bool opaque = tex.opaque && !tex.atlas && DrawGeometry::Byte(c.a) == 255;
    Submit(tex.id, !opaque, !tex.atlas && OneToOne(m, s.size, tex.width, tex.height));
    // Comes after Submit because DrawSurround reuses part_. The surround's colour is multiplied by
    // the item's, so it fades along with the picture.
    if (DrawGeometry::Byte(s.surround.a) > 0 && m.b == 0.0f && m.c == 0.0f) DrawSurround(s, m, s.surround * c);
}

// The letterbox outside an unrotated sprite's quad, in four rectangles that share its edges.
void WebRenderer::DrawSurround(const Sprite& s, const Affine2& m, const Color& color) {
    const Vec2 p = m.Apply(DrawGeometry::SpriteLocal(s, 0, 0)), q = m.Apply(DrawGeometry::SpriteLocal(s, 1, 1));
    const WebCanvas::Viewport& view = canvas_.View();
    const float cx0 = view.x, cy0 = view.y, cx1 = view.x + view.w, cy1 = view.y + view.h;
    // The two corners may arrive in either order, so they are sorted, then clamped to the
    // letterbox so that a picture reaching past it leaves no rectangle outside.
    const float mx0 = std::clamp(std::min(p.x, q.x), cx0, cx1), mx1 = std::clamp(std::max(p.x, q.x), cx0, cx1);
    const float my0 = std::clamp(std::min(p.y, q.y), cy0, cy1), my1 = std::clamp(std::max(p.y, q.y), cy0, cy1);
    const float rects[4][4] = {{cx0, cy0, cx1, my0}, {cx0, my1, cx1, cy1}, {cx0, my0, mx0, my1}, {mx1, my0, cx1, my1}};
    part_.clear();
    for (const auto& r : rects) {
        // In a 1080 × 1920 view, a picture over the full width from y = 420 to 1500 leaves a strip
        // above and one below; the side rectangles have no width and are skipped.
        if (r[2] <= r[0] || r[3] <= r[1]) continue;
        const Vec2 corners[4] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}};
        // The corners are already in pixels, so no transform of the item is applied.
        for (int i : DrawGeometry::QuadOrder) Add(corners[i], Affine2{}, color);
    }
    Submit(white_, true, false);
}

void WebRenderer::Quad(const Sprite& s, const WebResources::Texture& tex, const Affine2& m, const Color& c, float u0, float v0,
                       float u1, float v1) {
    // The bounds are fractions of the whole picture, and clipping them can leave nothing. tex.U
    // and tex.V turn them into coordinates of the texture, which may be the atlas.
    if (u1 <= u0 || v1 <= v0) return;
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    for (int i : DrawGeometry::QuadOrder) Add(DrawGeometry::SpriteLocal(s, us[i], vs[i]), m, c, tex.U(us[i]), tex.V(vs[i]));
}

void WebRenderer::DrawShape(const Shape& s, const Affine2& m, const Color& c) {
    // The scale goes in with the shape, so the triangles are made for the size on screen; shape_
    // is reused from one shape to the next.
    DrawGeometry::Triangles(s, m.UniformScale(), c, shape_);
    part_.clear();
    for (const Vec2& p : shape_.fill) Add(p, m, c);
    Submit(white_, true, false);
    if (shape_.rim.empty()) return;
    // The rim is submitted after the fill and so lies over it, in its own colour rather than the
    // item's.
    for (const Vec2& p : shape_.rim) Add(p, m, shape_.rimColor);
    Submit(white_, true, false);
}

void WebRenderer::DrawText(const Text& t, const Affine2& m, const Color& c) {
    if (t.Runs().empty()) return;
    const float pixelScale = m.UniformScale();
    // The text is rendered for this pixel scale, so width and height are in pixels; dividing them
    // by the scale gives the local size. 300 pixels at 1.5 are 200 units, which mm at the same
    // scale maps back to 300, and the text is sampled one to one.
    const WebText::Rendered* r = text_.Render(t, pixelScale);
    if (!r) return;
    Vec2 q[4];
    const Affine2 mm = DrawGeometry::TextQuad(t, r->width, r->height, pixelScale, m, q);
    part_.clear();
    for (int i : DrawGeometry::QuadOrder) Add(q[i], mm, c, DrawGeometry::QuadCorners[i][0], DrawGeometry::QuadCorners[i][1]);
    Submit(r->texture, true, OneToOne(mm, {static_cast<float>(r->width) / pixelScale, static_cast<float>(r->height) / pixelScale},
                                      r->width, r->height));
}

} // namespace cl
