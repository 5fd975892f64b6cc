#pragma once
#include "platform/DrawGeometry.h"
#include "platform/DrawList.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace cl {

class PictureCoverage;
class SdlWindow;
class SdlResources;
class SdlText;

// Draws the scene's draw list with SDL_Renderer at the window's real pixel size. Every item is
// geometry: a sprite is a textured quad (any rotation, scale or flip of its transform), a radial
// fill a textured triangle fan, shapes are triangle fans, a text is a quad of its cached texture.
//
// The fast path (the default) draws the same pixels with less work: consecutive items of one
// texture and blend mode go out as one geometry call; items that are fully transparent, off the
// canvas or under a later opaque picture or plain rectangle that covers the whole canvas are left out; opaque
// pictures are drawn without blending. On SDL's software renderer a sprite drawn unrotated at a
// size it was drawn at the frame before is copied from a kept scaled copy of its picture, made
// the way SDL scales it, instead of being scaled again. The plain path draws every item as its
// own blended call: the reference the fast path matches pixel for pixel.
class SdlRenderer {
public:
    enum class Mode { Fast, Plain };

    struct FrameStats {
        int items = 0;          // items in the list
        int drawn = 0;          // items that reached the renderer
        int calls = 0;          // geometry calls
        int joined = 0;         // parts that went out in the call of the part before them
        int scaledCopies = 0;   // sprites drawn from a kept scaled copy
        int blocked = 0;        // rotated pictures drawn block by block
        int nearSize = 0;       // large pictures near their own size drawn as triangles
    };

    SdlRenderer(SdlWindow& window, SdlResources& resources, SdlText& text);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void SetMode(Mode mode) { mode_ = mode; }
    Mode GetMode() const { return mode_; }

    void Draw(const DrawList& items);
    // One item at once, blended, as the plain path draws it.
    void Draw(const Drawable& drawable, const Affine2& transform, const Color& color);

    // Figures of the last Draw(list), for the frame statistics.
    const FrameStats& LastFrame() const { return stats_; }
    int LastItemCount() const { return stats_.drawn; }
    std::size_t ScaledCopyBytes() const { return scaledBytes_; }

private:
    struct Rect { int x = 0, y = 0, w = 0, h = 0; };
    struct ScaledKey {
        const SDL_Texture* source = nullptr;
        int w = 0, h = 0;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;   // null while the size has only been seen
        std::uint64_t lastUsed = 0;
    };

    void UpdateMapping();
    std::size_t FirstVisible(const DrawList& items);
    // A sprite whose quad holds the whole letterbox, unrotated and untinted (it hides what lies
    // under it when its picture is opaque); null for any other item.
    const Sprite* CoverCandidate(const DrawItem& item) const;
    bool HoldsLetterbox(const DrawGeometry::PixelRect& rect) const;
    bool CoversCanvas(const DrawItem& item);
    void DrawOne(const Drawable& drawable, const Affine2& m, const Color& c);
    void DrawSprite(const Sprite& s, const Affine2& m, const Color& c);
    void DrawShape(const Shape& s, const Affine2& m, const Color& c);
    // A sprite's surround: the letterbox outside the pixel rectangle [x0, x1] × [y0, y1] of its quad.
    void DrawSurround(const Color& color, float x0, float y0, float x1, float y1);
    // Puts the outer edges of the unrotated quad in part_ on whole pixels; answers them.
    void SnapToPixels(float& x0, float& x1, float& y0, float& y1);
    void DrawText(const Text& t, const Affine2& m, const Color& c);
    void Vertex(Vec2 local, const Affine2& m, const Color& c, float u = 0, float v = 0);

    // Hands the vertices of one part (part_) to the batch: drawn now on the plain path, joined to
    // the pending call when it shares its texture and blend mode on the fast path.
    void Submit(SDL_Texture* texture, bool opaque);
    bool OffCanvas() const;
    void CropToView(SDL_Texture* texture);
    bool JoinsBatch(SDL_Texture* texture, bool blend) const;
    void Flush();
    // The kept scaled copy of `source` for an unrotated quad in part_, made when the same size was
    // drawn the frame before; null when the quad is drawn from the picture itself.
    SDL_Texture* ScaledCopyFor(SDL_Texture* source);
    // Draws the unrotated quad in part_ as triangles when it is large and near its picture's size
    // (SDL then needs no temporary surface of its size); false when it is not drawn so.
    bool DrawNearOwnSize(SDL_Texture* texture, bool opaque);
    // Draws the rotated quad in part_ where its picture can show; false when it is not drawn so.
    bool DrawVisibleBlocks(SDL_Texture* texture, const PictureCoverage& coverage, const Affine2& m, const Sprite& s,
                           bool opaque);
    void DropOldScaledCopies();
    // Copies made from a picture that is let go (its texture's address may be reused).
    void DropScaledCopiesOf(const SDL_Texture* source);
    template <class Pred>
    void DropScaledCopiesIf(Pred drop);

    SdlWindow& window_;
    SdlResources& resources_;
    SdlText& text_;
    Mode mode_ = Mode::Fast;
    Affine2 toPixels_;             // canvas → output pixels
    Rect clip_;                    // the letterbox in output pixels
    std::vector<SDL_Vertex> part_;
    std::vector<SDL_Vertex> batch_;
    SDL_Texture* batchTexture_ = nullptr;
    bool batchBlend_ = true;
    DrawGeometry::ShapeTriangles shape_;
    std::vector<float> steps_;
    std::vector<Vec2> uvs_;
    std::vector<Rect> runs_;
    std::unordered_map<ScaledKey, ScaledCopy, ScaledKeyHash> scaled_;
    std::size_t scaledBytes_ = 0;
    std::uint64_t frame_ = 0;
    int dropListener_ = 0;
    int submitted_ = 0;            // parts handed on, for the frame statistics
    FrameStats stats_;
};

} // namespace cl
