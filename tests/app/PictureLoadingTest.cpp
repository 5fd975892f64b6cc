// How the real backend holds its pictures: decoded ahead on the workers they give the same
// texture as decoded in the frame, they are sized to the window's density, and a picture left
// undrawn is let go (its copies told) and decoded again when it is drawn again.
#include "platform/Log.h"
#include "platform/PictureShrink.h"
#include "platform/sdl/SdlResources.h"

#include "PngFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class PictureLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        assets_ = fs::temp_directory_path() / ("chainlight_pictures_" + std::to_string(::getpid()));
        fs::create_directories(assets_ / "art" / "ui");
        // A 64 × 32 picture with a soft, half-transparent gradient, and a full-canvas one.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<Uint8*>(s->pixels);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                Uint8* p = px + y * s->pitch + x * 4;
                p[0] = static_cast<Uint8>(x * 4);
                p[1] = static_cast<Uint8>(y * 8);
                p[2] = 90;
                p[3] = static_cast<Uint8>(x < 32 ? 255 : 128);
            }
        ASSERT_TRUE(PngFiles::Save(s, assets_ / "art" / "ui" / "soft.png"));
        SDL_FreeSurface(s);
        std::ofstream(assets_ / "art" / "zoom.txt") << "ui/soft 2\nui/flat 1\n";
        fs::copy_file(assets_ / "art" / "ui" / "soft.png", assets_ / "art" / "ui" / "flat.png");
        target_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
        SDL_Quit();
        fs::remove_all(assets_);
    }
    std::unique_ptr<cl::SdlResources> Open() { return std::make_unique<cl::SdlResources>(assets_.string(), renderer_); }
    // The pixels of a texture drawn one to one.
    std::vector<Uint32> Pixels(SDL_Texture* texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        const SDL_Rect r{0, 0, w, h};
        SDL_RenderCopy(renderer_, texture, nullptr, &r);
        std::vector<Uint32> out(static_cast<std::size_t>(w * h));
        SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
        return out;
    }
    static void Size(SDL_Texture* texture, int& w, int& h) { SDL_QueryTexture(texture, nullptr, nullptr, &w, &h); }

    fs::path assets_;
    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(PictureLoading, DecodedAheadItIsTheSameTextureAsDecodedInTheFrame) {
    for (float density : {0.0f, 0.75f}) {
        auto ahead = Open(), inFrame = Open();
        ahead->SetPixelsPerUnit(density);
        inFrame->SetPixelsPerUnit(density);
        ahead->Prefetch("ui/soft");
        for (int i = 0; i < 2000 && ahead->TextureCount() == 0; ++i) {
            ahead->EndFrame();
            SDL_Delay(1);
        }
        ASSERT_EQ(ahead->TextureCount(), 1u) << "the worker's decode became a texture";
        SDL_Texture* a = ahead->Texture("ui/soft");
        EXPECT_EQ(ahead->DecodedAhead(), 1);
        EXPECT_EQ(ahead->DecodedInFrame(), 0) << "nothing was decoded on the frame's thread";
        SDL_Texture* b = inFrame->Texture("ui/soft");
        EXPECT_EQ(inFrame->DecodedInFrame(), 1);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(Pixels(a), Pixels(b)) << "density " << density;
    }
}

TEST_F(PictureLoading, PicturesAreSizedToTheWindowsDensity) {
    struct Case {
        const char* name;
        float density;
        int w, h;
    };
    const Case cases[] = {
        {"ui/soft", 0.0f, 64, 32},    // no window yet: as the file holds it
        {"ui/soft", 2.0f, 64, 32},    // the file's own density
        {"ui/soft", 1.9f, 64, 32},    // too small a saving to be worth a shrink
        {"ui/soft", 0.5f, 16, 8},     // 2 pixels a unit shown at 0.5
        {"ui/flat", 0.75f, 48, 24},   // rasterised at 1x
        {"ui/flat", 1.5f, 64, 32},    // never made larger
    };
    for (const Case& c : cases) {
        auto resources = Open();
        resources->SetPixelsPerUnit(c.density);
        int w = 0, h = 0;
        Size(resources->Texture(c.name), w, h);
        EXPECT_EQ(w, c.w) << c.name << " at " << c.density;
        EXPECT_EQ(h, c.h) << c.name << " at " << c.density;
        float uw = 0, uh = 0;
        ASSERT_TRUE(resources->TextureSize(c.name, uw, uh));
        EXPECT_FLOAT_EQ(uw, c.name == std::string("ui/flat") ? 64.0f : 32.0f) << "canvas units do not change";
    }
}

TEST_F(PictureLoading, UndrawnPicturesAreLetGoAndComeBackWhenDrawn) {
    auto resources = Open();
    resources->SetPixelsPerUnit(1.0f);
    std::vector<SDL_Texture*> told;
    const int listener = resources->AddDropListener([&](SDL_Texture* t) { told.push_back(t); });
    SDL_Texture* first = resources->Texture("ui/soft");
    ASSERT_NE(first, nullptr);
    const std::vector<Uint32> before = Pixels(first);
    for (std::uint64_t f = 0; f < cl::SdlResources::EvictFrames / 2; ++f) resources->EndFrame();
    EXPECT_EQ(resources->TextureCount(), 1u) << "still within its frames";
    for (std::uint64_t f = 0; f < cl::SdlResources::EvictFrames + 60; ++f) resources->EndFrame();
    EXPECT_EQ(resources->TextureCount(), 0u);
    EXPECT_EQ(resources->TextureBytes(), 0u);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], first);
    // Hidden pictures let go are not decoded ahead again; drawing one brings it back.
    resources->Prefetch("ui/soft");
    resources->EndFrame();
    EXPECT_EQ(resources->TextureCount(), 0u);
    SDL_Texture* again = resources->Texture("ui/soft");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(resources->DecodedInFrame(), 2);
    EXPECT_EQ(Pixels(again), before);
    // A new density lets every texture go, to be decoded at it.
    resources->SetPixelsPerUnit(0.5f);
    EXPECT_EQ(told.size(), 2u);
    int w = 0, h = 0;
    Size(resources->Texture("ui/soft"), w, h);
    EXPECT_EQ(w, 16);
    resources->RemoveDropListener(listener);
}

} // namespace

// A screen-sized picture costs megabytes: hidden, it is not decoded ahead; undrawn, it goes after
// LargeEvictFrames while small pictures keep theirs; a window density that changes while it is being
// decoded ahead (into its texture) gives a texture at the new density.
TEST_F(PictureLoading, ScreenSizedPicturesAreHeldOnlyWhileTheyShow) {
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 600, 500, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(big, nullptr);
    SDL_FillRect(big, nullptr, SDL_MapRGBA(big->format, 40, 80, 160, 255));
    ASSERT_TRUE(PngFiles::Save(big, assets_ / "art" / "ui" / "wide.png"));
    SDL_FreeSurface(big);
    std::ofstream(assets_ / "art" / "zoom.txt", std::ios::app) << "ui/wide 1\n";
    auto resources = Open();
    resources->SetPixelsPerUnit(1.0f);
    const auto settle = [&](std::size_t count) {
        for (int i = 0; i < 400 && resources->TextureCount() < count; ++i) {
            SDL_Delay(5);
            resources->EndFrame();
        }
    };
    resources->PrefetchHidden("ui/wide");
    resources->PrefetchHidden("ui/soft");
    settle(1);
    for (int i = 0; i < 20; ++i) resources->EndFrame();
    EXPECT_EQ(resources->TextureCount(), 1u) << "only the small hidden picture is decoded ahead";
    EXPECT_EQ(resources->DecodedAhead(), 1);

    ASSERT_NE(resources->Texture("ui/wide"), nullptr);
    EXPECT_GE(resources->TextureBytes(), cl::SdlResources::LargeBytes);
    for (std::uint64_t f = 0; f < cl::SdlResources::LargeEvictFrames + 10; ++f) {
        ASSERT_NE(resources->Texture("ui/soft"), nullptr);
        resources->EndFrame();
    }
    EXPECT_EQ(resources->TextureCount(), 1u) << "the screen-sized picture went, the small one is drawn";

    // A frame that decodes a new screen-sized picture lets go of those its list no longer holds,
    // and keeps one it still lists (under a cover).
    fs::copy_file(assets_ / "art" / "ui" / "wide.png", assets_ / "art" / "ui" / "tall.png");
    fs::copy_file(assets_ / "art" / "ui" / "wide.png", assets_ / "art" / "ui" / "deep.png");
    std::ofstream(assets_ / "art" / "zoom.txt", std::ios::app) << "ui/tall 1\nui/deep 1\n";
    auto screens = Open();
    screens->SetPixelsPerUnit(1.0f);
    const auto frame = [&](std::initializer_list<const char*> listed, const char* drawn) {
        for (const char* name : listed) screens->Listed(name);
        ASSERT_NE(screens->Texture(drawn), nullptr);
        screens->EndFrame();
    };
    frame({"ui/wide"}, "ui/wide");
    frame({"ui/wide", "ui/tall"}, "ui/tall");   // the wide one lies under the tall one
    EXPECT_EQ(screens->TextureCount(), 2u);
    frame({"ui/deep"}, "ui/deep");
    EXPECT_EQ(screens->TextureCount(), 1u) << "the screen left behind went before the new one was decoded";

    resources->Prefetch("ui/wide");   // asked for outright: decoded ahead into its texture
    resources->SetPixelsPerUnit(0.5f);
    SDL_Texture* wide = resources->Texture("ui/wide");
    ASSERT_NE(wide, nullptr);
    int w = 0, h = 0;
    Size(wide, w, h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 250);
    for (int i = 0; i < 20; ++i) resources->EndFrame();
    EXPECT_EQ(resources->Texture("ui/wide"), wide);
    const std::vector<Uint32> px = Pixels(wide);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(px[0], 0xff2850a0u);
}

TEST_F(PictureLoading, TheBuildsWindowSizedCopyIsLoadedAsItIs) {
    // art/sized/ui/flat-48x24.png stands for the build's copy at 0.75 pixels a unit: a flat colour,
    // so its pixels show which file the texture came from.
    fs::create_directories(assets_ / "art" / "sized" / "ui");
    const fs::path copy = assets_ / "art" / "sized" / "ui" / "flat-48x24.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 48, 24, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    ASSERT_TRUE(PngFiles::Save(s, copy));
    SDL_FreeSurface(s);
    const Uint32 green = 0xff0ac81eu;   // ARGB

    auto shrunk = [&](float density) {
        auto resources = Open();
        resources->SetPixelsPerUnit(density);
        fs::rename(copy, copy.string() + ".off");
        std::vector<Uint32> pixels = Pixels(resources->Texture("ui/flat"));
        fs::rename(copy.string() + ".off", copy);
        return pixels;
    };
    const std::vector<Uint32> fromFull = shrunk(0.75f);

    auto withCopy = Open();
    withCopy->SetPixelsPerUnit(0.75f);
    EXPECT_EQ(Pixels(withCopy->Texture("ui/flat")), std::vector<Uint32>(48u * 24u, green)) << "the copy at the asked size";
    auto other = Open();
    other->SetPixelsPerUnit(0.5f);
    int w = 0, h = 0;
    Size(other->Texture("ui/flat"), w, h);
    EXPECT_EQ(w, 32) << "another size comes from the full file";
    EXPECT_NE(Pixels(other->Texture("ui/flat"))[0], green);

    // A copy cut short after its header: the full file, shrunk as without a copy.
    const std::uintmax_t size = fs::file_size(copy);
    fs::resize_file(copy, size / 2);
    std::vector<std::string> lines;
    cl::ResetLogOnce();
    cl::SetLogSink([&](const std::string& line) { lines.push_back(line); });
    auto cut = Open();
    cut->SetPixelsPerUnit(0.75f);
    EXPECT_EQ(Pixels(cut->Texture("ui/flat")), fromFull);
    cl::SetLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("damaged texture copy"), std::string::npos) << lines[0];
}

TEST_F(PictureLoading, APictureShrunkAsItsRowsArriveIsTheWholePictureShrunk) {
    // The loader shrinks 8-bit RGB and RGBA files row by row as they are decoded; the texture
    // holds the same pixels as the whole decoded picture averaged down at once.
    SDL_Surface* rgba = PngFiles::Load(assets_ / "art" / "ui" / "soft.png");
    ASSERT_NE(rgba, nullptr);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_TRUE(PngFiles::Save(rgb, assets_ / "art" / "ui" / "opaque.png"));
    std::ofstream(assets_ / "art" / "zoom.txt", std::ios::app) << "ui/opaque 2\n";
    for (SDL_Surface* whole : {rgba, rgb}) {
        const char* name = whole == rgba ? "ui/soft" : "ui/opaque";
        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 21, 11, 32, SDL_PIXELFORMAT_RGBA32);
        cl::PictureShrink::Shrink(static_cast<const std::uint8_t*>(whole->pixels), whole->w, whole->h, whole->pitch,
                                  whole->format->BytesPerPixel, static_cast<std::uint8_t*>(expected->pixels), 21, 11, expected->pitch);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, expected);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        auto resources = Open();
        resources->SetPixelsPerUnit(0.66f);   // 64 × 32 at 2 a unit → 21 × 11
        SDL_Texture* loaded = resources->Texture(name);
        int w = 0, h = 0;
        Size(loaded, w, h);
        EXPECT_EQ(w, 21) << name;
        EXPECT_EQ(h, 11) << name;
        EXPECT_EQ(Pixels(loaded), Pixels(texture)) << name;
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(expected);
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(rgba);
}

TEST_F(PictureLoading, EveryFormOfPngFileDrawsLikeItsPixelsAs8BitRgba) {
    // One picture written in each form a PNG file can hold it in; whole and shrunk (row by row, or
    // whole first when interlaced) each draws the same pixels as its plain 8-bit RGBA texture.
    // Sides that are not multiples of 8 leave the interlaced passes uneven.
    constexpr int W = 37, H = 23;
    enum class Content { Colour, Opaque, Keyed, Grey, GreyOpaque, GreyKeyed };
    const auto picture = [&](Content content) {
        // Twelve colours (so a 4-bit palette holds them), in diagonal stripes.
        static const std::uint8_t colours[12][4] = {
            {255, 0, 0, 255},   {0, 200, 80, 255},    {20, 40, 250, 255},  {255, 217, 138, 128}, {94, 227, 193, 64},
            {28, 35, 71, 0},    {255, 255, 255, 255}, {0, 0, 0, 255},      {169, 139, 255, 200}, {255, 122, 200, 255},
            {105, 224, 122, 32}, {255, 162, 77, 255}};
        const bool grey = content == Content::Grey || content == Content::GreyOpaque || content == Content::GreyKeyed;
        cl::Image image;
        image.width = W;
        image.height = H;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const std::uint8_t* c = colours[(x + 2 * y) % 12];
                std::uint8_t px[4] = {c[0], c[1], c[2], c[3]};
                if (grey) px[0] = px[1] = px[2] = static_cast<std::uint8_t>(17 * ((x + 2 * y) % 12 + 2));
                if (content == Content::Opaque || content == Content::GreyOpaque) px[3] = 255;
                // A transparent colour (tRNS) makes pixels either opaque or fully clear.
                if (content == Content::Keyed || content == Content::GreyKeyed) {
                    px[3] = c[3] == 255 ? 255 : 0;
                    if (px[3] == 0) px[0] = px[1] = px[2] = 1;
                }
                image.rgba.insert(image.rgba.end(), px, px + 4);
            }
        return image;
    };
    struct Case {
        const char* name;
        PngFiles::Form form;
        Content content;
    };
    const Case cases[] = {
        {"rgba", {PNG_COLOR_TYPE_RGBA, 8}, Content::Colour},
        {"rgb", {PNG_COLOR_TYPE_RGB, 8}, Content::Opaque},
        {"rgb-trns", {PNG_COLOR_TYPE_RGB, 8}, Content::Keyed},
        {"palette", {PNG_COLOR_TYPE_PALETTE, 8}, Content::Opaque},
        {"palette-trns", {PNG_COLOR_TYPE_PALETTE, 8}, Content::Colour},
        {"palette-4bit", {PNG_COLOR_TYPE_PALETTE, 4}, Content::Colour},
        {"grey", {PNG_COLOR_TYPE_GRAY, 8}, Content::GreyOpaque},
        {"grey-4bit", {PNG_COLOR_TYPE_GRAY, 4}, Content::GreyOpaque},
        {"grey-trns", {PNG_COLOR_TYPE_GRAY, 8}, Content::GreyKeyed},
        {"grey-alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, Content::Grey},
        {"grey-alpha-16bit", {PNG_COLOR_TYPE_GRAY_ALPHA, 16}, Content::Grey},
        {"rgb-16bit", {PNG_COLOR_TYPE_RGB, 16}, Content::Opaque},
        {"rgba-16bit", {PNG_COLOR_TYPE_RGBA, 16}, Content::Colour},
        {"rgb-16bit-trns", {PNG_COLOR_TYPE_RGB, 16}, Content::Keyed},
        {"rgba-interlaced", {PNG_COLOR_TYPE_RGBA, 8, true}, Content::Colour},
        {"palette-4bit-interlaced", {PNG_COLOR_TYPE_PALETTE, 4, true}, Content::Colour},
        {"grey-16bit-interlaced", {PNG_COLOR_TYPE_GRAY, 16, true}, Content::GreyOpaque},
    };
    {
        std::ofstream zoom(assets_ / "art" / "zoom.txt", std::ios::app);
        for (const Case& c : cases) zoom << "forms/" << c.name << " 2\n";
    }
    fs::create_directories(assets_ / "art" / "forms");
    for (const Case& c : cases) {
        const cl::Image expected = picture(c.content);
        ASSERT_TRUE(PngFiles::Write(assets_ / "art" / "forms" / (std::string(c.name) + ".png"), expected, c.form)) << c.name;
        SDL_Surface* whole = PngFiles::Surface(expected);
        // 37 × 23 at 2 a unit shown at 0.66 → 12 × 8.
        SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 12, 8, 32, SDL_PIXELFORMAT_RGBA32);
        cl::PictureShrink::Shrink(static_cast<const std::uint8_t*>(whole->pixels), W, H, whole->pitch, 4,
                                  static_cast<std::uint8_t*>(small->pixels), 12, 8, small->pitch);
        for (SDL_Surface* reference : {whole, small}) {
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, reference);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            auto resources = Open();
            resources->SetPixelsPerUnit(reference == whole ? 2.0f : 0.66f);
            SDL_Texture* loaded = resources->Texture(std::string("forms/") + c.name);
            ASSERT_NE(loaded, nullptr) << c.name;
            int w = 0, h = 0;
            Size(loaded, w, h);
            EXPECT_EQ(w, reference->w) << c.name;
            EXPECT_EQ(h, reference->h) << c.name;
            EXPECT_EQ(Pixels(loaded), Pixels(texture)) << c.name << (reference == whole ? " whole" : " shrunk");
            SDL_DestroyTexture(texture);
        }
        SDL_FreeSurface(small);
        SDL_FreeSurface(whole);
    }
}

TEST_F(PictureLoading, APictureWhoseDataCannotBeReadIsNotDrawnAndSaysWhy) {
    // A file cut short in its image data passes the header probe; decoding it whole or shrunk
    // gives no texture and one line naming the fault.
    std::string bytes;
    {
        std::ifstream in(assets_ / "art" / "ui" / "soft.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(assets_ / "art" / "ui" / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 3);
    std::ofstream(assets_ / "art" / "zoom.txt", std::ios::app) << "ui/cut 2\n";
    for (float density : {2.0f, 0.66f}) {
        std::vector<std::string> lines;
        cl::ResetLogOnce();
        cl::SetLogSink([&](const std::string& line) { lines.push_back(line); });
        auto resources = Open();
        resources->SetPixelsPerUnit(density);
        EXPECT_EQ(resources->Texture("ui/cut"), nullptr) << density;
        cl::SetLogSink(nullptr);
        ASSERT_EQ(lines.size(), 1u) << density;
        EXPECT_NE(lines[0].find("damaged texture 'ui/cut'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("its image data cannot be read"), std::string::npos) << lines[0];
    }
}
