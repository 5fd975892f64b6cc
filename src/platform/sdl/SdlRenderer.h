#pragma once
#include "platform/DrawList.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace cl {

class SdlWindow;
class SdlResources;
class SdlText;

// Draws the scene's draw list with SDL_Renderer at the window's real pixel size. Every item is
// geometry: a sprite is a textured quad (any rotation, scale or flip of its transform), a radial
// fill a textured triangle fan, shapes are triangle fans, a text is a quad of its cached texture.
class SdlRenderer {
public:
    SdlRenderer(SdlWindow& window, SdlResources& resources, SdlText& text);

    void Draw(const DrawList& items);
    void Draw(const Drawable& drawable, const Affine2& transform, const Color& color);

    // Draw calls of the last Draw(list), for the frame statistics.
    int LastItemCount() const { return lastItems_; }

private:
    void UpdateMapping();
    void DrawSprite(const Sprite& s, const Affine2& m, const Color& c);
    void DrawShape(const Shape& s, const Affine2& m, const Color& c);
    void DrawText(const Text& t, const Affine2& m, const Color& c);
    // Outline polygon points (local units) of a shape's fill, inset by `inset`.
    void ShapeOutline(const Shape& s, float inset, float pixelScale, std::vector<Vec2>& out) const;
    void Fan(const std::vector<Vec2>& pts, Vec2 centre, const Affine2& m, const Color& c);
    void Ring(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, const Affine2& m, const Color& c);
    void Emit(SDL_Texture* texture);
    void Vertex(Vec2 local, const Affine2& m, const Color& c, float u = 0, float v = 0);

    SdlWindow& window_;
    SdlResources& resources_;
    SdlText& text_;
    Affine2 toPixels_;             // canvas → output pixels
    std::vector<SDL_Vertex> verts_;
    std::vector<Vec2> ptsA_, ptsB_;
    int lastItems_ = 0;
};

} // namespace cl
