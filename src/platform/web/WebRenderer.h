#pragma once
#include "platform/DrawGeometry.h"
#include "platform/DrawList.h"
#include "WebResources.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace cl {

class WebCanvas;
class WebText;

// Draws the scene's draw list with WebGL at the canvas's real pixel size. Every item is geometry
// (a sprite a textured quad with any transform, a radial fill a triangle fan, shapes fans and
// rings over a white texel, a text a quad of its cached texture), and consecutive items of one
// texture go out in one draw call. What cannot show is left out: fully transparent items, those
// off the canvas or under a later opaque picture that covers the canvas, and the transparent
// margins of pictures; opaque pictures are drawn without blending, and pictures that go on
// screen one texel to one pixel are sampled without filtering.
class WebRenderer {
public:
    struct FrameStats {
        int items = 0;   // items in the list
        int drawn = 0;   // items that reached the GPU
        int calls = 0;   // draw calls
        double pixels = 0;   // pixels covered by the triangles sent (overdraw counted)
    };

    WebRenderer(WebCanvas& canvas, WebResources& resources, WebText& text);
    ~WebRenderer();
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;

    // False when the shaders could not be built (the reason is logged).
    bool Ready() const { return program_ != 0; }
    void Draw(const DrawList& items);
    const FrameStats& LastFrame() const { return stats_; }

private:
    struct Vertex {
        float x, y, u, v;
        std::uint8_t r, g, b, a;
    };

    std::size_t FirstVisible(const DrawList& items);
    bool CoversCanvas(const DrawItem& item);
    void DrawSprite(const Sprite& s, const Affine2& m, const Color& c);
    void DrawSurround(const Sprite& s, const Affine2& m, const Color& color);
    void DrawShape(const Shape& s, const Affine2& m, const Color& c);
    void DrawText(const Text& t, const Affine2& m, const Color& c);
    // The part u0 … u1, v0 … v1 (texture coordinates) of a sprite's quad.
    void Quad(const Sprite& s, const WebResources::Texture& tex, const Affine2& m, const Color& c, float u0, float v0, float u1,
              float v1);
    // A vertex of a shape (on the white block) or of a picture at texture coordinates (u, v).
    void Add(Vec2 local, const Affine2& m, const Color& c);
    void Add(Vec2 local, const Affine2& m, const Color& c, float u, float v);
    // Hands the vertices of one item (part_) to the batch of its texture and blending.
    void Submit(unsigned texture, bool blend, bool nearest = true);
    static bool OneToOne(const Affine2& m, Vec2 size, int width, int height);
    void Flush();

    WebCanvas& canvas_;
    WebResources& resources_;
    WebText& text_;
    unsigned program_ = 0;
    unsigned buffer_ = 0;
    unsigned white_ = 0;
    float whiteUv_ = 0;
    int scaleLocation_ = -1;
    Affine2 toPixels_;
    float clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
    std::vector<Vertex> part_;
    std::vector<Vertex> batch_;
    unsigned batchTexture_ = 0;
    bool batchBlend_ = true;
    bool batchNearest_ = true;
    std::unordered_map<unsigned, bool> nearest_;   // textures sampled from their nearest texel now
    DrawGeometry::ShapeTriangles shape_;
    std::vector<Vec2> uvs_;
    std::vector<float> steps_;
    int submitted_ = 0;
    FrameStats stats_;
};

} // namespace cl
