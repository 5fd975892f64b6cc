// Asset faults told apart: a missing picture, a damaged one (not a PNG, cut short, its data
// changed: found by reading the file, not decoding it), one too large to decode (refused from its
// header); a damaged font replaced by the other face.
#include "platform/Log.h"
#include "platform/sdl/SdlResources.h"
#include "platform/sdl/SdlText.h"
#include "platform/Drawable.h"

#include "PngFiles.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string Fonts = CHAINLIGHT_BINARY_DIR "/assets/fonts/";

class AssetCheck : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("chainlight-assetcheck-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "art" / "ui");
        // The sink holds a pointer to this fixture, so TearDown must take it away before the
        // fixture is destroyed.
        cl::SetLogSink([this](const std::string& line) { lines.push_back(line); });
        ASSERT_EQ(SDL_Init(0), 0);
    }
    void TearDown() override {
        cl::SetLogSink({});
        SDL_Quit();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::vector<std::string> lines;
};

// A PNG signature and an IHDR chunk claiming the given size, and nothing after.
std::string PngHeader(unsigned w, unsigned h) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    // The explicit length keeps the zero bytes, at which a plain C string would end. The chunk
    // length 0x0d is 13: 4 bytes of width, 4 of height and the 5 appended below.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the high byte first: 20000 is 0x4e20 and gives 00 00 4e 20.
    for (unsigned v : {w, h})
        for (int k = 3; k >= 0; --k) bytes += static_cast<char>((v >> (8 * k)) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5);
    // Zeros fill the checksum field instead of a computed value. The huge picture must still come
    // out as too large, not damaged, so its size has to be judged before this checksum.
    return bytes + std::string(4, '\0');
}

TEST_F(AssetCheck, MissingDamagedAndOversizedPicturesAreToldApart) {
    std::ofstream(dir / "art/ui/cut.png", std::ios::binary) << PngHeader(64, 64);
    // A whole picture, one cut in the middle of its image data and one with a byte of it changed.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    // The unsigned product wraps and the odd factor gives 4096 different pixels, which compress
    // poorly, so the file stays large. A row is 64 * 4 = 256 bytes without padding, so one running
    // index reaches every pixel.
    for (int i = 0; i < 64 * 64; ++i) static_cast<Uint32*>(picture->pixels)[i] = static_cast<Uint32>(i * 2654435761u);
    ASSERT_TRUE(PngFiles::Save(picture, dir / "art/ui/whole.png"));
    SDL_FreeSurface(picture);
    std::string bytes;
    {
        std::ifstream in(dir / "art/ui/whole.png", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Signature and header take 8 + 25 = 33 bytes, so the middle of the file lies well behind
    // them, both for the cut and for the changed byte.
    ASSERT_GT(bytes.size(), 200u);
    std::ofstream(dir / "art/ui/half.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::string flipped = bytes;
    flipped[bytes.size() / 2] = static_cast<char>(flipped[bytes.size() / 2] ^ 0x10);
    std::ofstream(dir / "art/ui/flipped.png", std::ios::binary) << flipped;
    std::ofstream(dir / "art/ui/text.png", std::ios::binary) << "not a picture at all";
    std::ofstream(dir / "art/ui/huge.png", std::ios::binary) << PngHeader(20000, 20000);
    cl::SdlResources resources(dir.string());
    const struct {
        const char* name;
        cl::SdlResources::Status status;
        const char* said;
    } cases[] = {
        {"ui/absent", cl::SdlResources::Status::Missing, "missing texture 'ui/absent'"},
        {"ui/cut", cl::SdlResources::Status::Damaged, "damaged texture 'ui/cut'"},
        {"ui/text", cl::SdlResources::Status::Damaged, "damaged texture 'ui/text'"},
        {"ui/huge", cl::SdlResources::Status::TooLarge, "is 20000 x 20000, larger than 8192 x 8192"},
        {"ui/half", cl::SdlResources::Status::Damaged, "damaged texture 'ui/half'"},
        {"ui/flipped", cl::SdlResources::Status::Damaged, "checksum does not match"},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(resources.Check(c.name, why), c.status) << c.name;
        // The limit is an indirect check: 20000 x 20000 pixels at 4 bytes each would fill 1.6 GB
        // if decoded.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "nothing was decoded";
        EXPECT_NE(why.find(c.said), std::string::npos) << why;
        EXPECT_FALSE(resources.HasTexture(c.name));
    }
    // Check and HasTexture both asked for each of the six names, yet a fault may be logged only
    // once per picture.
    EXPECT_EQ(lines.size(), 6u) << "one line each";
    std::string why;
    EXPECT_EQ(resources.Check("ui/whole", why), cl::SdlResources::Status::Ok) << why;
    EXPECT_TRUE(resources.HasTexture("ui/whole"));
}

TEST_F(AssetCheck, DamagedFontFallsBackToTheOtherFace) {
    std::ofstream(dir / "broken.ttf", std::ios::binary) << std::string(4096, '\x5a');
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    // Draws into the surface's memory, so the surface must outlive it; the texts live in inner
    // blocks so that they are gone before the renderer.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        cl::SdlText text(renderer, (dir / "broken.ttf").string(), Fonts + "cjk.ttc");
        ASSERT_TRUE(text.Ready());
        const auto* drawn = text.Render(cl::ParseRichText("Chainlight", 30.0f), cl::TextAlign::Left, 1.0f);
        ASSERT_NE(drawn, nullptr) << "the title is drawn with the other face";
        EXPECT_GT(drawn->width, 50);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("damaged font"), std::string::npos) << lines[0];
    }
    lines.clear();
    {
        // With neither face usable the object still constructs; Ready is false and Problem must
        // name both causes, not just the first.
        cl::SdlText text(renderer, (dir / "broken.ttf").string(), (dir / "absent.ttc").string());
        EXPECT_FALSE(text.Ready());
        EXPECT_NE(text.Problem().find("damaged font"), std::string::npos) << text.Problem();
        EXPECT_NE(text.Problem().find("missing font"), std::string::npos) << text.Problem();
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
