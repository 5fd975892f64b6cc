// Text through SDL_ttf: the Latin face with the CJK face as a glyph-by-glyph fallback, and the
// sizes of rich-text runs. Rendered on a software renderer into a surface, no window.
#include "platform/Drawable.h"
#include "platform/sdl/SdlText.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

const std::string Fonts = CHAINLIGHT_BINARY_DIR "/assets/fonts/";

class TextRender : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1024, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr);
        text_ = std::make_unique<cl::SdlText>(renderer_, Fonts + "latin.ttf", Fonts + "cjk.ttc");
        ASSERT_TRUE(text_->Ready());
    }
    void TearDown() override {
        text_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        SDL_Quit();
    }

    // The rendered text's coverage, one alpha byte per pixel, row by row.
    struct Picture { int w = 0, h = 0; std::vector<Uint8> alpha; };
    Picture Draw(const std::string& s, float size = 40.0f) {
        const cl::SdlText::Rendered* r = text_->Render(cl::ParseRichText(s, size), cl::TextAlign::Left, 1.0f);
        Picture p;
        if (!r) return p;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(r->texture, SDL_BLENDMODE_NONE);
        const SDL_Rect dst{0, 0, r->width, r->height};
        SDL_RenderCopy(renderer_, r->texture, nullptr, &dst);
        p.w = std::min(r->width, surface_->w);
        p.h = std::min(r->height, surface_->h);
        for (int y = 0; y < p.h; ++y)
            for (int x = 0; x < p.w; ++x) {
                const Uint32 px = static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
                p.alpha.push_back(static_cast<Uint8>(px >> 24));
            }
        return p;
    }
    static int Inked(const Picture& p) {
        int n = 0;
        for (Uint8 a : p.alpha) n += a > 128;
        return n;
    }

    // The inked column stretches of a picture, left to right: one per glyph that touches no other.
    static std::vector<std::pair<int, int>> InkSpans(const Picture& p) {
        std::vector<std::pair<int, int>> spans;
        bool in = false;
        for (int x = 0; x < p.w; ++x) {
            bool inked = false;
            for (int y = 0; y < p.h && !inked; ++y) inked = p.alpha[static_cast<std::size_t>(y * p.w + x)] > 96;
            if (inked && !in) spans.push_back({x, x});
            if (inked) spans.back().second = x;
            in = inked;
        }
        return spans;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<cl::SdlText> text_;
};

TEST_F(TextRender, ChineseTipRendersAsDistinctCharacters) {
    // The Latin face has no Han glyphs: without the fallback every character is the same
    // "missing glyph" box, so different characters must give different pictures.
    const Picture a = Draw("步"), b = Draw("数"), c = Draw("道");
    ASSERT_GT(a.w, 0);
    EXPECT_GT(Inked(a), 20);
    EXPECT_NE(a.alpha, b.alpha);
    EXPECT_NE(b.alpha, c.alpha);
    // The whole tip: 14 full-width characters, each about one em wide.
    const Picture tip = Draw("步数不足，请使用道具增加步数");
    EXPECT_GT(tip.w, 14 * 30);
    EXPECT_LT(tip.w, 14 * 50);
}

TEST_F(TextRender, MixedScriptsShareOneLine) {
    const Picture latin = Draw("Steps"), mixed = Draw("Steps 步数");
    EXPECT_EQ(mixed.h, std::max(mixed.h, latin.h));
    EXPECT_GT(mixed.w, latin.w + 60);
    EXPECT_GT(Inked(mixed), Inked(latin));
}

TEST_F(TextRender, SizeTagsScaleTheirRun) {
    const Picture plain = Draw("ab"), tagged = Draw("a<size=80>b</size>");
    EXPECT_GT(tagged.h, plain.h * 3 / 2);   // the line grows to the tall run
    EXPECT_GT(tagged.w, plain.w);
    EXPECT_GT(Inked(tagged), Inked(plain));
    // Several lines stack.
    const Picture two = Draw("ab\nab");
    EXPECT_GE(two.h, plain.h * 2 - 2);
}

TEST_F(TextRender, WrappedTextBreaksAtSpacesWithinItsWidth) {
    const std::vector<cl::TextRun> runs = cl::ParseRichText("Lightning rod:Block a lighting strike", 30.0f);
    const cl::SdlText::Rendered* one = text_->Render(runs, cl::TextAlign::Center, 1.0f);
    ASSERT_NE(one, nullptr);
    const int oneWidth = one->width, oneHeight = one->height;
    const cl::SdlText::Rendered* wrapped = text_->Render(runs, cl::TextAlign::Center, 1.0f, 220.0f);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_GT(oneWidth, 220);
    EXPECT_LE(wrapped->width, 220);
    EXPECT_GE(wrapped->height, oneHeight * 2 - 2);
    // A word longer than the width stays whole on a line of its own; short text is left alone.
    const cl::SdlText::Rendered* word = text_->Render(cl::ParseRichText("Exchange", 30.0f), cl::TextAlign::Center, 1.0f, 40.0f);
    ASSERT_NE(word, nullptr);
    EXPECT_GT(word->width, 40);
    EXPECT_LT(word->height, oneHeight * 3 / 2);
}

TEST_F(TextRender, DigitsAreTabularAndSitEvenly) {
    // At each of these sizes the face's own digits, rounded to whole pixels, drew "144" as "14 4".
    for (const float size : {20.0f, 26.0f, 30.0f, 34.0f, 40.0f, 60.0f}) {
        SCOPED_TRACE(size);
        // Every digit takes the same cell: numbers of as many digits are as wide, also inside words.
        const Picture ones = Draw("111", size);
        for (const char* other : {"144", "888", "407", "529"})
            EXPECT_EQ(Draw(other, size).w, ones.w) << other;
        EXPECT_EQ(Draw("x144 stars", size).w, Draw("x111 stars", size).w);
        // The digits' ink sits at one pitch: the middle of each digit's ink one cell from the last.
        for (const char* number : {"144", "1441", "6151", "2048"}) {
            SCOPED_TRACE(number);
            const std::vector<std::pair<int, int>> spans = InkSpans(Draw(number, size));
            ASSERT_EQ(spans.size(), std::strlen(number));
            const int cell = ones.w / 3;
            for (std::size_t k = 1; k < spans.size(); ++k) {
                const int pitch = (spans[k].first + spans[k].second) - (spans[k - 1].first + spans[k - 1].second);
                EXPECT_NEAR(pitch, 2 * cell, 2) << "between digits " << k - 1 << " and " << k;
            }
        }
    }
    // Wrapping counts digits the way they are drawn: a number stays within its width.
    const cl::SdlText::Rendered* wrapped =
        text_->Render(cl::ParseRichText("1444 1444 1444 1444", 30.0f), cl::TextAlign::Left, 1.0f, 200.0f);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->width, 200);
}

} // namespace

// A text whose scale is animated is rendered at a new pixel size every frame: the cache and the
// open face sizes stay bounded while a text drawn every frame keeps its texture.
TEST_F(TextRender, AnimatedSizesDoNotPileUp) {
    const auto render = [&](const std::string& s, float size) {
        return text_->Render(cl::ParseRichText(s, size), cl::TextAlign::Left, 1.0f);
    };
    const cl::SdlText::Rendered* steady = render("Level 1", 40.0f);
    ASSERT_NE(steady, nullptr);
    const SDL_Texture* steadyTexture = steady->texture;
    for (int f = 0; f < 150; ++f) {
        const cl::SdlText::Rendered* growing = render("Click to rotate the elves", 20.0f + static_cast<float>(f));
        ASSERT_NE(growing, nullptr);
        EXPECT_EQ(render("Level 1", 40.0f)->texture, steadyTexture) << "frame " << f;
        const std::size_t drawn = 4u * static_cast<std::size_t>(growing->width * growing->height + steady->width * steady->height);
        text_->EndFrame();
        EXPECT_LE(text_->CachedBytes(), std::max(cl::SdlText::MaxCacheBytes, drawn)) << "frame " << f;
    }
    EXPECT_LE(text_->OpenFonts(), cl::SdlText::FontAge + 2);
    // Once nothing is drawn, every text and face size goes.
    for (int f = 0; f <= 91; ++f) text_->EndFrame();   // past the default age of a text and of a face size
    EXPECT_EQ(text_->CachedCount(), 0u);
    EXPECT_EQ(text_->OpenFonts(), 0u);
}
