// The real backend without a display: the letterboxed canvas mapping of the window and what the
// renderer puts into pixels (radial fills, missing textures), on the offscreen video driver.
#include "platform/Drawable.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlResources.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWindow.h"

#include "PngFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class Backend : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // A small asset folder with one white picture.
        assets_ = fs::temp_directory_path() / ("chainlight_backend_" + std::to_string(::getpid()));
        fs::create_directories(assets_ / "art");
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(white, nullptr, 0xffffffffu);
        ASSERT_TRUE(PngFiles::Save(white, assets_ / "art" / "white.png"));
        SDL_FreeSurface(white);
        SDL_Surface* large = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(large, nullptr, 0xc0ffffffu);
        ASSERT_TRUE(PngFiles::Save(large, assets_ / "art" / "large.png"));
        SDL_FreeSurface(large);
    }
    void TearDown() override {
        renderer_.reset();
        text_.reset();
        resources_.reset();
        window_.reset();
        SDL_Quit();
        fs::remove_all(assets_);
    }
    void Open(int w, int h) {
        renderer_.reset();   // a renderer goes before the resources it draws from
        text_.reset();
        resources_.reset();
        window_ = std::make_unique<cl::SdlWindow>();
        std::string error;
        ASSERT_TRUE(window_->Open(w, h, false, false, error)) << error;
        resources_ = std::make_unique<cl::SdlResources>(assets_.string(), window_->Renderer());
        text_ = std::make_unique<cl::SdlText>(window_->Renderer(), "", "");
        renderer_ = std::make_unique<cl::SdlRenderer>(*window_, *resources_, *text_);
    }
    // Brightness (0 … 255, red channel) of the drawn pixel under a canvas point.
    int At(float cx, float cy) {
        float px = 0, py = 0;
        window_->CanvasToPixel(cx, cy, px, py);
        const SDL_Rect r{static_cast<int>(px), static_cast<int>(py), 1, 1};
        Uint32 pixel = 0;
        SDL_RenderReadPixels(window_->Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return static_cast<int>((pixel >> 16) & 0xff);
    }

    fs::path assets_;
    std::unique_ptr<cl::SdlWindow> window_;
    std::unique_ptr<cl::SdlResources> resources_;
    std::unique_ptr<cl::SdlText> text_;
    std::unique_ptr<cl::SdlRenderer> renderer_;
};

TEST_F(Backend, CanvasIsLetterboxedAndPointsMapBothWays) {
    struct Case { int w, h; float viewX, viewY, viewW, viewH; };
    const Case cases[] = {
        {180, 320, 0, 0, 180, 320},      // exactly 9:16
        {400, 400, 87, 0, 225, 400},     // too wide: bars left and right
        {180, 400, 0, 40, 180, 320},     // too tall: bars above and below
    };
    for (const Case& c : cases) {
        Open(c.w, c.h);
        const auto& v = window_->View();
        EXPECT_FLOAT_EQ(v.x, c.viewX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.y, c.viewY) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.w, c.viewW) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(v.h, c.viewH) << c.w << "x" << c.h;
        // The canvas corners (origin at the centre, y up) land on the letterbox corners, and a
        // pointer there maps back to them.
        float px = 0, py = 0, cx = 0, cy = 0;
        window_->CanvasToPixel(-360, 640, px, py);
        EXPECT_FLOAT_EQ(px, c.viewX);
        EXPECT_FLOAT_EQ(py, c.viewY);
        window_->WindowPointToCanvas(c.viewX + c.viewW, c.viewY + c.viewH, cx, cy);
        EXPECT_NEAR(cx, 360, 0.01);
        EXPECT_NEAR(cy, -640, 0.01);
        // The letterbox starts on a whole pixel, so the middle may sit up to one pixel off.
        const float pixel = 720.0f / c.viewW;
        window_->NormalisedToCanvas(0.5f, 0.5f, cx, cy);
        EXPECT_NEAR(cx, 0, pixel);
        EXPECT_NEAR(cy, 0, pixel);
    }
}

TEST_F(Backend, RadialFillCoversItsShareFromItsOrigin) {
    Open(180, 320);
    // Probe points of a full-canvas picture, one per quadrant: upper right, lower right, lower
    // left, upper left (clockwise from 12 o'clock).
    const float probes[4][2] = {{150, 300}, {150, -300}, {-150, -300}, {-150, 300}};
    struct Case { float amount; cl::FillOrigin origin; bool clockwise; bool lit[4]; };
    const Case cases[] = {
        {1.0f, cl::FillOrigin::Top, true, {true, true, true, true}},
        {0.25f, cl::FillOrigin::Top, true, {true, false, false, false}},
        {0.25f, cl::FillOrigin::Top, false, {false, false, false, true}},
        {0.5f, cl::FillOrigin::Top, true, {true, true, false, false}},
        {0.75f, cl::FillOrigin::Top, true, {true, true, true, false}},
        {0.5f, cl::FillOrigin::Bottom, true, {false, false, true, true}},
        {0.5f, cl::FillOrigin::Right, true, {false, true, true, false}},
        {0.5f, cl::FillOrigin::Left, false, {false, true, true, false}},   // 9 o'clock down to 3
        {0.0f, cl::FillOrigin::Top, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        cl::Sprite s;
        s.texture = "white";
        s.size = {720, 1280};
        s.type = cl::ImageType::RadialFilled;
        s.fillAmount = c.amount;
        s.fillOrigin = c.origin;
        s.fillClockwise = c.clockwise;
        window_->BeginFrame();
        renderer_->Draw(cl::Drawable{s}, cl::Affine2{}, cl::Color{1, 1, 1, 1});
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(At(probes[q][0], probes[q][1]) > 200, c.lit[q])
                << "amount " << c.amount << " origin " << static_cast<int>(c.origin) << " clockwise " << c.clockwise
                << " quadrant " << q;
    }
}

// Past what the software renderer fills at 60 frames a second, the frame is drawn at 540 × 960 and
// scaled into the window: the picture lands where it would have been drawn, pointers map through
// the window's own letterbox, and a window whose letterbox is taller than 1280 is lowered.
TEST_F(Backend, ASoftwareRendererDrawsALargeWindowSmallerAndScalesIt) {
    Open(720, 1280);
    ASSERT_TRUE(window_->Software());
    EXPECT_EQ(window_->LimitForSoftware(), "");
    EXPECT_EQ(window_->OutputWidth(), 540);
    EXPECT_EQ(window_->OutputHeight(), 960);
    EXPECT_FLOAT_EQ(window_->PixelsPerUnit(), 0.75f);
    float cx = 0, cy = 0;
    window_->WindowPointToCanvas(180, 320, cx, cy);
    EXPECT_NEAR(cx, -180, 0.01);
    EXPECT_NEAR(cy, 320, 0.01);
    // White over the canvas's upper-left quarter, read back from the window after the present.
    cl::Sprite s;
    s.texture = "white";
    s.size = {360, 640};
    window_->BeginFrame();
    renderer_->Draw(cl::Drawable{s}, cl::Affine2::Translate(-180, 320), cl::Color{1, 1, 1, 1});
    // The game's own screenshot (the gallery's) reads the picture as drawn.
    resources_->RequestScreen();
    resources_->ReadScreenIfAsked();
    cl::Image shot;
    ASSERT_TRUE(resources_->TakeScreen(shot));
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    EXPECT_GT(shot.rgba[(240u * 540u + 135u) * 4u], 200) << "white where it was drawn";
    EXPECT_LT(shot.rgba[(490u * 540u + 280u) * 4u], 100);
    window_->Present();
    const auto windowPixel = [this](int x, int y) {
        const SDL_Rect r{x, y, 1, 1};
        Uint32 pixel = 0;
        SDL_RenderReadPixels(window_->Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return static_cast<int>((pixel >> 16) & 0xff);
    };
    EXPECT_GT(windowPixel(180, 320), 200);
    EXPECT_GT(windowPixel(354, 634), 200);
    EXPECT_LT(windowPixel(366, 646), 100);
    EXPECT_LT(windowPixel(540, 960), 100);

    const struct {
        int w, h;
        const char* note;
    } lowered[] = {
        {1080, 1920, "window 1080x1920 lowered to 720x1280"},
        {8192, 8192, "window 8192x8192 lowered to 1280x1280"},
        {3000, 4000, "window 3000x4000 lowered to 960x1280"},
    };
    for (const auto& c : lowered) {
        Open(c.w, c.h);
        EXPECT_EQ(window_->LimitForSoftware(),
                  std::string(c.note) + ": the software renderer cannot fill more at 60 frames a second");
        EXPECT_LE(window_->View().h, 960.0f);
        window_->NormalisedToCanvas(0.5f, 0.5f, cx, cy);
        EXPECT_NEAR(cx, 0, 1);
        EXPECT_NEAR(cy, 0, 1);
    }
}

TEST_F(Backend, MissingTextureDrawsNothingAndIsReportedAbsent) {
    Open(180, 320);
    EXPECT_TRUE(resources_->HasTexture("white"));
    EXPECT_FALSE(resources_->HasTexture("no/such/picture"));
    EXPECT_FALSE(resources_->HasTexture("../../etc/passwd"));
    cl::Sprite s;
    s.texture = "no/such/picture";
    s.size = {720, 1280};
    window_->BeginFrame();
    const int before = At(0, 0);
    renderer_->Draw(cl::Drawable{s}, cl::Affine2{}, cl::Color{1, 1, 1, 1});
    EXPECT_EQ(At(0, 0), before);
}

// SDL's software renderer read past a texture for rotated triangles some 800 pixels long: a glow
// turning behind the win panel's banner, over the top edge, crashed the program at 1080 × 1920.
TEST_F(Backend, LargeTurningPictureOverTheEdgeIsDrawn) {
    Open(1080, 1920);
    cl::Sprite s;
    s.texture = "large";
    s.size = {760, 760};
    for (float degrees = 0.0f; degrees < 90.0f; degrees += 6.0f) {
        cl::Node* none = nullptr;
        cl::DrawList list{cl::DrawItem{nullptr, none, cl::Affine2::Translate(0, 490) * cl::Affine2::Rotate(degrees),
                                       cl::Color{1, 1, 1, 1}, 0, 0}};
        const cl::Drawable drawable{s};
        list[0].drawable = &drawable;
        window_->BeginFrame();
        renderer_->Draw(list);
        SDL_RenderPresent(window_->Renderer());
        EXPECT_GT(At(0, 490), 150) << degrees << "°";
        EXPECT_GT(At(200, 300), 150) << degrees << "°";
    }
}

} // namespace
