// The renderer's fast path (batched calls, skipped items, unblended opaque pictures, kept scaled
// copies, rotated pictures drawn block by block) puts exactly the pixels of the plain path (every
// item its own blended call) on SDL's software renderer: the same draw lists, drawn both ways into
// the same window, read back byte for byte.
#include "TestApp.h"
#include "board/Game.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "platform/Drawable.h"
#include "platform/Log.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlResources.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define CHAINLIGHT_LSAN 1
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A picture at a size in canvas units.
cl::Sprite sprite(const char* texture, float w, float h) {
    cl::Sprite s;
    s.texture = texture;
    s.size = {w, h};
    return s;
}

// How far apart one 8-bit channel (at `shift`) of two ARGB pixels is.
int ChannelGap(Uint32 a, Uint32 b, int shift) {
    return std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
}

using Mode = cl::SdlRenderer::Mode;

class RenderPaths : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        cl::SetLogMuted(true);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        TTF_Init();
    }
    void TearDown() override {
        Close();
        TTF_Quit();
        SDL_Quit();
        cl::SetLogMuted(false);
    }
    // A window of that size, its pictures scaled smoothly (as the program asks) or by nearest pixel,
    // drawn by SDL's software renderer.
    void Open(int w, int h, bool smooth = true) {
        ASSERT_TRUE(OpenWith(nullptr, w, h, smooth));
        ASSERT_TRUE(window_->Software());
    }
    // The same drawn by one of SDL's render drivers by name (null: the software renderer); false
    // when this machine cannot make that one.
    bool OpenWith(const char* driver, int w, int h, bool smooth = true) {
        Close();
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, smooth ? "1" : "0");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        window_ = std::make_unique<cl::SdlWindow>();
        std::string error;
        const bool opened = window_->Open(w, h, false, false, error);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        SDL_RendererInfo info{};
        if (!opened || SDL_GetRendererInfo(window_->Renderer(), &info) != 0 ||
            (driver && SDL_strcmp(info.name, driver) != 0)) {
            window_.reset();
            return false;
        }
        resources_ = std::make_unique<cl::SdlResources>(CHAINLIGHT_BINARY_DIR "/assets", window_->Renderer());
        text_ = std::make_unique<cl::SdlText>(window_->Renderer(), resources_->FontPath("latin.ttf"), resources_->FontPath("cjk.ttc"));
        fast_ = std::make_unique<cl::SdlRenderer>(*window_, *resources_, *text_);
        plain_ = std::make_unique<cl::SdlRenderer>(*window_, *resources_, *text_);
        plain_->SetMode(Mode::Plain);
        return true;
    }
    void Close() {
        fast_.reset();
        plain_.reset();
        text_.reset();
        resources_.reset();
        window_.reset();
    }

    std::vector<Uint32> Pixels() {
        const int w = window_->OutputWidth(), h = window_->OutputHeight();
        std::vector<Uint32> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_RenderReadPixels(window_->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
        return out;
    }
    std::vector<Uint32> DrawWith(cl::SdlRenderer& renderer, const cl::DrawList& list) {
        window_->BeginFrame();
        renderer.Draw(list);
        return Pixels();
    }
    // Draws `list` with the fast path and, when `compare`, with the plain path too; counts the
    // frames whose pixels differ (naming the first one) and adds up the calls of both paths.
    void Frame(const cl::DrawList& list, bool compare, const std::string& what) {
        const std::vector<Uint32> fast = DrawWith(*fast_, list);
        const cl::SdlRenderer::FrameStats& f = fast_->LastFrame();
        shortCuts_.scaledCopies += f.scaledCopies;
        shortCuts_.joined += f.joined;
        shortCuts_.blocked += f.blocked;
        if (!compare) return;
        const std::vector<Uint32> plain = DrawWith(*plain_, list);
        plainDrawn_ += plain_->LastFrame().drawn;
        fastDrawn_ += f.drawn;
        ++compared_;
        if (fast == plain) return;
        ++differing_;
        for (std::size_t i = 0; i < fast.size(); ++i)
            if (fast[i] != plain[i]) {
                ADD_FAILURE() << what << ": pixel " << i % static_cast<std::size_t>(window_->OutputWidth()) << ","
                              << i / static_cast<std::size_t>(window_->OutputWidth()) << " is " << std::hex << fast[i]
                              << " on the fast path, " << plain[i] << " on the plain one";
                break;
            }
    }
    // Runs the game `frames` frames, comparing every `every`th; the fast path also draws the frame
    // before each compared one, as it would have in play (its scaled copies come from it).
    void Play(TestApp& app, int frames, int every, const std::string& what) {
        cl::DrawList list;
        for (int f = 1; f <= frames; ++f) {
            app.Step();
            if (f % every != 0 && (f + 1) % every != 0) continue;
            app.GetScene().BuildDrawList(list);
            Frame(list, f % every == 0, what + " frame " + std::to_string(f));
        }
    }

    // The spot and its surround drawn over white at a few places and sizes, both paths.
    void SurroundWithoutASeam();

    std::unique_ptr<cl::SdlWindow> window_;
    std::unique_ptr<cl::SdlResources> resources_;
    std::unique_ptr<cl::SdlText> text_;
    std::unique_ptr<cl::SdlRenderer> fast_, plain_;
    int compared_ = 0, differing_ = 0;
    long fastDrawn_ = 0, plainDrawn_ = 0;   // items drawn on the compared frames
    cl::SdlRenderer::FrameStats shortCuts_;   // the fast path's short cuts, summed over its frames
};

// Turns every unit to its answer (the perfect display shows, with its large rotating pictures).
void Solve(Game& g) {
    for (int child = 0; child < g.UnitCount(); ++child) {
        UnitCicle& u = *g.UnitAtChild(child);
        const int want = g.MapDataArrayWinIndex()[u.Line()][u.Row()];
        for (int i = 0; i < 4 && u.RotateState() != want && IsTurnableKind(u.ImageID()); ++i) u.RandomRotateState();
    }
    g.ResetJH();
    g.ResetJHFirst(1);
}

TEST_F(RenderPaths, GameFramesMatchThePlainPathAtEverySize) {
    // The window's own size, a letterboxed odd size and a large one.
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{401, 677}, std::pair{800, 1200}}) {
        Open(w, h);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        {
            TestApp start;   // the logo over the game scene, then the screen below it
            Play(start, 220, 11, size + " start");
        }
        TestApp board{TestApp::OnLevel(130, true)};   // hard level 131, the fullest board
        board.RunFor(1.2f);
        Solve(*board.Board());
        Play(board, 40, 8, size + " planning");
        board.Board()->ClickShoot();
        Play(board, 300, 10, size + " chain");
    }
    EXPECT_EQ(differing_, 0) << "of " << compared_ << " frames";
    // The fast path really takes its short cuts on these frames.
    EXPECT_LT(fastDrawn_, plainDrawn_);
    EXPECT_GT(shortCuts_.scaledCopies, 1000);
    EXPECT_GT(shortCuts_.joined, 1000);
    EXPECT_GT(shortCuts_.blocked, 100);
}

// Draw items of every kind the renderer knows, in the cases its short cuts treat apart: opaque and
// translucent shapes with and without rims, radial fills, flips, rotations small and large, items
// off the canvas or half on it, nearly invisible tints, texts, and an opaque rectangle and an opaque
// picture covering the canvas above earlier items.
TEST_F(RenderPaths, EveryKindOfItemMatchesThePlainPath) {
    for (bool smooth : {true, false}) {
        Open(360, 640, smooth);   // the canvas at half size: the background covers the letterbox exactly
        std::vector<cl::Drawable> drawables;
        struct Place { std::size_t drawable; cl::Affine2 transform; cl::Color color; };
        std::vector<Place> places;
        const auto add = [&](cl::Drawable d, cl::Affine2 t, cl::Color c = {}) {
            drawables.push_back(std::move(d));
            places.push_back({drawables.size() - 1, t, c});
        };
        add(sprite("board/cell", 180, 180), cl::Affine2::Translate(100, 300));    // hidden below the sky
        cl::Shape sky;
        sky.size = {720, 1280};
        add(sky, {}, cl::Color::Hex(0x3d4986));                                     // an opaque rectangle cover
        add(sprite("logo/night", 720, 1280), {}, {1, 1, 1, 0.5f});
        add(sprite("board/cell", 180, 180), cl::Affine2::Translate(-100, 300));   // hidden below the cover
        add(sprite("board/back7", 720, 1280), {});                                // the opaque cover
        add(sprite("board/back7", 300, 300), cl::Affine2::Trs(100, 100, 0, 1, 1), {0.8f, 0.9f, 1.0f, 1.0f});
        add(sprite("board/front7", 720, 1280), {});
        for (int i = 0; i < 6; ++i)
            add(sprite("board/cell", 180, 180), cl::Affine2::Translate(-270.0f + 108.3f * static_cast<float>(i), -200));
        add(sprite("board/cell", 180, 180), cl::Affine2::Translate(-400, 0));           // half off the canvas
        add(sprite("board/cell", 180, 180), cl::Affine2::Translate(900, 0));            // off it
        add(sprite("board/cell", 180, 180), cl::Affine2::Translate(0, 0), {1, 1, 1, 0.001f});
        add(sprite("board/wm1", 400, 400), cl::Affine2::Trs(20, 150, 23.0f, 1.3f, 1.3f), {1, 0.9f, 0.8f, 0.7f});
        add(sprite("board/wm1", 400, 400), cl::Affine2::Trs(-200, -500, 0.5f, 1.0f, 1.0f));
        add(sprite("units/shadow", 150, 150), cl::Affine2::Trs(120, -300, 180.0f, 1, 1));
        cl::Sprite flipped = sprite("units/kind05", 150, 150);
        flipped.flipX = true;
        add(flipped, cl::Affine2::Translate(-150, -420));
        flipped.flipY = true;
        add(flipped, cl::Affine2::Trs(0, -420, 37.0f, 1, 1));
        add(flipped, cl::Affine2::Scale(-1.2f, 1.2f));
        for (float amount : {0.13f, 0.5f, 0.87f, 1.0f}) {
            cl::Sprite radial = sprite("board/notebar_fill", 200, 200);
            radial.type = cl::ImageType::RadialFilled;
            radial.fillAmount = amount;
            radial.fillOrigin = amount < 0.5f ? cl::FillOrigin::Left : cl::FillOrigin::Top;
            add(radial, cl::Affine2::Translate(-250.0f + 160.0f * amount, 450), {1, 1, 1, 0.8f});
        }
        for (cl::ShapeKind kind : {cl::ShapeKind::Rect, cl::ShapeKind::RoundedRect, cl::ShapeKind::Circle}) {
            for (float alpha : {1.0f, 0.9f}) {
                cl::Shape shape;
                shape.kind = kind;
                shape.size = {160, 110};
                shape.cornerRadius = 24;
                add(shape, cl::Affine2::Trs(-200 + 200.0f * static_cast<float>(kind), 40 + 140 * alpha, 0, 1, 1),
                    cl::Color::Hex(0x1c2347, alpha));
                shape.outlineColor = cl::Color::Hex(0xffd98a, alpha);
                shape.outlineWidth = 6;
                add(shape, cl::Affine2::Trs(-180 + 200.0f * static_cast<float>(kind), -40 - 80 * alpha, 11.0f, 1, 1),
                    cl::Color::Hex(0x5ee3c1, alpha));
            }
        }
        cl::Text label("Level 131 <size=60>big</size>", 40);
        add(label, cl::Affine2::Translate(0, 560));
        add(label, cl::Affine2::Trs(0, 500, 8.0f, 1, 1), cl::Color::Hex(0xc9d1ff));

        cl::DrawList list;
        for (const Place& p : places) {
            cl::DrawItem item;
            item.drawable = &drawables[p.drawable];
            item.transform = p.transform;
            item.color = p.color;
            list.push_back(item);
        }
        // The second and third frames draw from kept scaled copies of the smoothly scaled pictures.
        for (int f = 0; f < 3; ++f) Frame(list, true, (smooth ? "smooth" : "nearest") + std::string(" frame ") + std::to_string(f));
        EXPECT_EQ(differing_, 0);
        EXPECT_EQ(shortCuts_.scaledCopies > 0, smooth);
        EXPECT_GT(shortCuts_.joined, 0);
        EXPECT_GT(shortCuts_.blocked, 0);
        EXPECT_LT(fastDrawn_, plainDrawn_);
        shortCuts_ = {};
    }
}

// A picture scaled far past the window (the guides' spot, 50 × 200 times its size) is cut to what
// can show before SDL scales it; its spot lands where the whole picture puts it. SDL rounds the
// cut rectangle to whole pixels, so the smooth stretch may sample a pixel up to one pixel apart:
// a few steps of the spot's gradient at most.
TEST_F(RenderPaths, APictureFarLargerThanTheWindowLooksAsWhenDrawnWhole) {
    {
        Open(540, 960);
        const cl::Drawable drawable = sprite("board/hint_spot", 16, 16);
        for (const cl::Vec2 at : {cl::Vec2{0, 0}, cl::Vec2{-216, 324}, cl::Vec2{333.3f, -507.7f}, cl::Vec2{-1900, 0}}) {
            cl::DrawItem item;
            item.drawable = &drawable;
            item.transform = cl::Affine2::Trs(at.x, at.y, 0.0f, 50.0f, 200.0f);
            const cl::DrawList list{item};
            const std::vector<Uint32> fast = DrawWith(*fast_, list), plain = DrawWith(*plain_, list);
            int worst = 0;
            for (std::size_t i = 0; i < fast.size(); ++i)
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, ChannelGap(fast[i], plain[i], shift));
            EXPECT_LE(worst, 6) << "mask at " << at.x << "," << at.y;
            // The spot shows: the pixel under its centre is not the one beside its gradient (which
            // ends 6 × 50 units to either side).
            const auto pixel = [&](float x, float y) {
                const int px = std::clamp(static_cast<int>(270.0f + x * 0.75f), 0, 539), py = std::clamp(static_cast<int>(480.0f - y * 0.75f), 0, 959);
                return fast[static_cast<std::size_t>(py) * 540u + static_cast<std::size_t>(px)];
            };
            if (at.x > -1000) {
                EXPECT_NE(pixel(at.x, at.y), pixel(at.x + (at.x > 0 ? -320.0f : 320.0f), at.y));
            }
        }
    }
}

// The guides' spot darkens the rest of the window with its surround: wherever the spot's quad
// lands between pixels and however large it is drawn, the surround meets the quad's edge pixel for
// pixel, with no lighter gap and no darker overlap, on both paths, with every renderer SDL can
// make here (its software one, and its OpenGL ones where the machine has them: they take the
// pixels whose centres a quad covers, where the software one truncates its corners).
TEST_F(RenderPaths, ASurroundMeetsItsPictureWithoutASeam) {
    std::vector<std::string> drivers{"software"};
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i)
        if (SDL_RendererInfo info{}; SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, "software") != 0)
            drivers.push_back(info.name);
    int tried = 0;
    for (const std::string& driver : drivers) {
#ifdef CHAINLIGHT_LSAN
        // What the system's GL drivers keep until the process ends is theirs, not a leak of ours.
        const std::optional<__lsan::ScopedDisabler> driversOwn =
            driver == "software" ? std::nullopt : std::make_optional<__lsan::ScopedDisabler>();
#endif
        if (!OpenWith(driver == "software" ? nullptr : driver.c_str(), 540, 960)) {
            std::printf("render driver %s: not on this machine\n", driver.c_str());
            continue;
        }
        ++tried;
        SCOPED_TRACE(driver);
        SurroundWithoutASeam();
    }
    EXPECT_GE(tried, 1);
}

void RenderPaths::SurroundWithoutASeam() {
    cl::Shape white;
    white.size = {720, 1280};
    cl::Sprite spot = sprite("board/hint_spot", 16, 16);
    spot.surround = cl::Color::Hex(0x070914, 0.72f);
    const cl::Drawable back = white, mask = spot;
    for (const float scale : {20.0f, 13.7f}) {
        for (const cl::Vec2 at : {cl::Vec2{0, 0}, cl::Vec2{-216.4f, 324.3f}, cl::Vec2{101.13f, -77.71f}, cl::Vec2{-330, 600}}) {
            cl::DrawItem under, item;
            under.drawable = &back;
            under.color = cl::Color::Hex(0xffffff);
            item.drawable = &mask;
            item.transform = cl::Affine2::Trs(at.x, at.y, 0.0f, scale, scale);
            const cl::DrawList list{under, item};
            for (cl::SdlRenderer* renderer : {fast_.get(), plain_.get()}) {
                const std::vector<Uint32> px = DrawWith(*renderer, list);
                // Outside the spot's gradient (6 units from its centre, and the pixels the stretch
                // blends into it) every pixel is the farthest corner's.
                const float cx = 270.0f + at.x * 0.75f, cy = 480.0f - at.y * 0.75f, clear = 7.5f * scale * 0.75f + 2.0f;
                const Uint32 dark = px[(cy < 480.0f ? 959u * 540u : 0u) + (cx < 270.0f ? 539u : 0u)];
                EXPECT_LT(dark & 0xff, 100u) << "the corner is darkened";
                int off = 0;
                for (int y = 0; y < 960; ++y)
                    for (int x = 0; x < 540; ++x) {
                        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                        if (dx * dx + dy * dy <= clear * clear) continue;
                        const Uint32 p = px[static_cast<std::size_t>(y) * 540u + static_cast<std::size_t>(x)];
                        for (int shift : {0, 8, 16})
                            if (ChannelGap(p, dark, shift) > 2) {
                                ++off;
                                break;
                            }
                    }
                EXPECT_EQ(off, 0) << "spot at " << at.x << "," << at.y << " scale " << scale
                                  << (renderer == fast_.get() ? " (fast)" : " (plain)");
                // The spot itself is lit at its centre.
                const int ix = std::clamp(static_cast<int>(cx), 0, 539), iy = std::clamp(static_cast<int>(cy), 0, 959);
                EXPECT_GT(px[static_cast<std::size_t>(iy) * 540u + static_cast<std::size_t>(ix)] & 0xff, 200u);
            }
        }
    }
}

// The guides' spot is drawn 20 times its 16 units: its picture has pixels enough for that size,
// so its darkening is round at any window size. (A picture of 16 units has 12 pixels at the
// default window; stretched that far, its gradient's rim drew as a faint square around the spot.)
TEST_F(RenderPaths, TheGuidesSpotIsRoundAtEveryWindowSize) {
    cl::Shape white;
    white.size = {720, 1280};
    cl::Sprite spot = sprite("board/hint_spot", 16, 16);
    spot.surround = cl::Color::Hex(0x070914, 0.72f);
    const cl::Drawable back = white, mask = spot;
    constexpr float Scale = 20.0f, Pi = 3.14159265f;
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{401, 677}, std::pair{1080, 1920}}) {
        Open(w, h);
        for (const cl::Vec2 at : {cl::Vec2{0, 0}, cl::Vec2{-180.3f, 322.6f}}) {
            cl::DrawItem under, item;
            under.drawable = &back;
            under.color = cl::Color::Hex(0xffffff);
            item.drawable = &mask;
            item.transform = cl::Affine2::Trs(at.x, at.y, 0.0f, Scale, Scale);
            for (cl::SdlRenderer* renderer : {fast_.get(), plain_.get()}) {
                const std::vector<Uint32> px = DrawWith(*renderer, {under, item});
                // The pixels around the spot by their distance from its centre, in rings a quarter of a
                // unit wide, and by direction: near an axis or near a diagonal (within 10 degrees).
                // Through the gradient and past it, a ring is as dark along the diagonals as along
                // the axes.
                constexpr int Rings = 32;   // out to 8 units
                std::array<std::array<long, 4>, Rings> sums{};   // axis sum, axis count, diagonal sum, diagonal count
                const float ppu = window_->PixelsPerUnit();
                float cx = 0, cy = 0;
                window_->CanvasToPixel(at.x, at.y, cx, cy);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
                        const float units = std::sqrt(dx * dx + dy * dy) / ppu / Scale;
                        const int ring = static_cast<int>(units * 4.0f);
                        if (ring >= Rings || units < 0.5f) continue;
                        const float turn = std::fmod(std::atan2(std::abs(dy), std::abs(dx)) * 180.0f / Pi, 90.0f);
                        const bool axis = turn < 10.0f || turn > 80.0f, diagonal = std::abs(turn - 45.0f) < 10.0f;
                        if (!axis && !diagonal) continue;
                        const long v = static_cast<long>(px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] >> 16 & 0xff);
                        auto& s = sums[static_cast<std::size_t>(ring)];
                        s[axis ? 0 : 2] += v;
                        s[axis ? 1 : 3] += 1;
                    }
                double worst = 0;
                float worstAt = 0;
                for (int ring = 2; ring < Rings; ++ring) {
                    const auto& s = sums[static_cast<std::size_t>(ring)];
                    if (s[1] == 0 || s[3] == 0) continue;
                    const double gap = std::abs(static_cast<double>(s[0]) / s[1] - static_cast<double>(s[2]) / s[3]);
                    if (gap > worst) {
                        worst = gap;
                        worstAt = static_cast<float>(ring) / 4.0f;
                    }
                }
                EXPECT_LE(worst, 2.0) << w << "x" << h << " spot at " << at.x << "," << at.y << ", " << worstAt
                                      << " units out" << (renderer == fast_.get() ? " (fast)" : " (plain)");
            }
        }
    }
}

// A large picture drawn a little larger than its own size (a cloud bank zooming as it leaves) is
// drawn texel by texel, as SDL draws triangles, instead of being stretched through a temporary
// surface of its size: it looks as the smooth stretch does, off by a few steps on average.
TEST_F(RenderPaths, ALargePictureNearItsOwnSizeLooksAsWhenStretched) {
    Open(540, 960);
    const cl::Drawable drawable = sprite("panels/cloud_left", 520, 1280);
    for (const float scale : {1.03f, 1.12f}) {
        cl::DrawItem item;
        item.drawable = &drawable;
        item.transform = cl::Affine2::Trs(-60, 10, 0.0f, scale, scale);
        const std::vector<Uint32> drawn = DrawWith(*fast_, cl::DrawList{item});
        // The same quad stretched by SDL from the same texture.
        window_->BeginFrame();
        SDL_Texture* texture = resources_->Texture("panels/cloud_left");
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const float w = 520.0f * scale * 0.75f, h = 1280.0f * scale * 0.75f;
        const SDL_FRect dst{270.0f - 60.0f * 0.75f - w / 2, 480.0f - 10.0f * 0.75f - h / 2, w, h};
        SDL_RenderCopyF(window_->Renderer(), texture, nullptr, &dst);
        const std::vector<Uint32> stretched = Pixels();
        ASSERT_EQ(drawn.size(), stretched.size());
        double sum = 0;
        std::size_t far = 0;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            for (int shift : {0, 8, 16}) {
                const int d = ChannelGap(drawn[k], stretched[k], shift);
                sum += d;
                far += d > 48;
            }
        EXPECT_LT(sum / static_cast<double>(drawn.size() * 3), 2.0) << "scale " << scale;
        EXPECT_LT(static_cast<double>(far) / static_cast<double>(drawn.size() * 3), 0.01) << "scale " << scale;
        EXPECT_EQ(fast_->LastFrame().nearSize, 1) << "scale " << scale;
    }
}

} // namespace
