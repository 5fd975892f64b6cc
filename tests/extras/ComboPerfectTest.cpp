// Combo labels during the run and the perfect display while planning.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "BoardHands.h"
#include "ExtrasFixture.h"
#include "board/PrefabComb.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Scene.h"

namespace {

std::string TextOf(const cl::Node* n) {
    const cl::Text* t = n ? n->GetText() : nullptr;
    return t ? t->String() : std::string();
}

} // namespace

// Five units in a column under the core, all pointing up: the third to fifth fired show "X 3" …
// "X 5", the core adds nothing, and each label goes 3 s after it came.
TEST_F(ExtrasTest, ComboLabelsCountFromTheThirdFiredUnit) {
    OpenBoard(MakeGrid({{1, 2, 61}, {2, 2, 1}, {3, 2, 1}, {4, 2, 1}, {5, 2, 1}, {6, 2, 1}}));
    Launch();

    struct Seen {
        cl::NodeRef node;
        std::string text;
        float born = 0.0f;
        float gone = -1.0f;
    };
    std::vector<Seen> labels;
    ASSERT_TRUE(Until([&] {
        const float now = app.GetScene().Time();
        cl::Node* parent = G().parentLianji;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i) {
            cl::Node& n = parent->GetChild(i);
            const PrefabComb* comb = n.GetBehaviour<PrefabComb>();
            if (!comb || n.IsDestroyPending()) continue;
            bool known = false;
            for (const Seen& s : labels) known = known || s.node == cl::NodeRef(&n);
            if (!known) labels.push_back({&n, TextOf(comb->textC), now});
        }
        for (Seen& s : labels)
            if (s.gone < 0.0f && (!s.node || s.node->IsDestroyPending())) s.gone = now;
        return G().CurrentGameState() == GameState::GameWin;
    }, 12.0f));

    std::vector<std::string> texts;
    for (const Seen& s : labels) texts.push_back(s.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"X 3", "X 4", "X 5"}));
    EXPECT_EQ(G().LianjiNum(), 5) << "the core never counts";
    for (const Seen& s : labels) {
        if (s.gone < 0.0f) continue;   // cleared with the board at the win
        EXPECT_NEAR(s.gone - s.born, PrefabComb::LifeTime, 0.05f) << s.text;
    }
    ASSERT_FALSE(labels.empty());
    EXPECT_GE(labels.front().gone, 0.0f) << "the first label goes before the run ends";
}

// Level 1: one turn lights every counted unit; the display fades in over about 34 frames with its
// music and the board's sway; one more turn breaks the coverage and it fades out over 10.
TEST_F(ExtrasTest, PerfectDisplayFadesInAndOutPerFrame) {
    OpenLevel(0);
    Game& g = G();
    ASSERT_FALSE(g.objWanMeiMov->ActiveSelf());
    UnitCicle& first = Unit(1);
    ASSERT_EQ(first.RotateState(), 4);

    TapNode(first.GetNode());
    ASSERT_TRUE(Until([&] { return g.objWanMeiMov->ActiveSelf(); }, 1.0f));
    int framesIn = 0;
    while (g.AlphaWM() < 1.0f && framesIn < 100) {
        Frames(1);
        ++framesIn;
    }
    // The switching frame already steps the fade once.
    EXPECT_GE(framesIn + 1, 33);
    EXPECT_LE(framesIn + 1, 35);
    EXPECT_EQ(g.wm[0]->color.a, 1.0f);
    EXPECT_EQ(app.Audio().RunningMusic(cl::AudioChannel::Music),
              AudioManager::MusicResources()[AudioManager::MusicGameWM]);
    EXPECT_TRUE(g.objMoveBDClips->IsPlaying("Dance-Ball"));
    Seconds(0.5f);
    EXPECT_TRUE(g.objWanMeiMov->ActiveSelf()) << "stays while the coverage holds";

    TapNode(first.GetNode());
    ASSERT_TRUE(Until([&] { return g.StateWM() == FadeState::FadingOut; }, 1.0f));
    int framesOut = 0;
    while (g.objWanMeiMov->ActiveSelf() && framesOut < 100) {
        Frames(1);
        ++framesOut;
    }
    EXPECT_GE(framesOut + 1, 9);
    EXPECT_LE(framesOut + 1, 11);
    EXPECT_EQ(app.Audio().RunningMusic(cl::AudioChannel::Music),
              AudioManager::MusicResources()[AudioManager::MusicGame0]);
    EXPECT_FALSE(g.objMoveBDClips->IsPlaying("Dance-Ball"));
    Frames(2);
    const cl::Vec3 p = first.GetNode().WorldPosition();
    EXPECT_NEAR(p.x, first.BasePosition().x, 1e-4f) << "the sway leaves the units where they stood";
    EXPECT_NEAR(p.y, first.BasePosition().y, 1e-4f);
}

namespace {

struct Rect {
    float x0, y0, x1, y1;
    bool Inside(const Rect& o) const { return x0 >= o.x0 - 0.5f && x1 <= o.x1 + 0.5f && y0 >= o.y0 - 0.5f && y1 <= o.y1 + 0.5f; }
    float Overlap(const Rect& o) const {
        const float w = std::min(x1, o.x1) - std::max(x0, o.x0), h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return w > 0.0f && h > 0.0f ? w * h : 0.0f;
    }
};

// A node's rectangle of `size` units on the canvas, at its parent's scale grown by `swell` (the
// node's own scale as a clip swells it left out).
Rect CanvasRect(const cl::Node& n, cl::Vec2 size, float swell = 1.0f) {
    const cl::Vec2 c = n.CanvasPosition(), half = size * (0.5f * swell * n.Parent()->CanvasTransform().UniformScale());
    return {c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
}

} // namespace

// The display's banner stays on the board, so inside the screen and clear of the top bar, by the
// core, and hides no unit: on every catalogue level turned to its answer (the core in a corner, on
// an edge, in a crowd), no other unit has more than 45 % of its place under the banner as it swells.
// An elf that would only touch it with a corner of its place does not push it onto the core: on
// levels 7, 33 and 64 (the core by the board's top or foot, an elf on its diagonal) it leaves the
// core in sight.
TEST_F(ExtrasTest, ThePerfectBannerStaysOnTheBoardByTheCoreAndHidesNoUnit) {
    BoardHands hands{app};
    constexpr float Elf = 150.0f, Swell = 1.05f;   // an elf's place in its cell; the banner's loop
    const std::vector<int> coreInSight{6, 32, 63};
    for (int level = 0; level < 150; ++level) {
        SCOPED_TRACE(level + 1);
        OpenLevel(level);
        ASSERT_TRUE(hands.TapToSolution("level"));
        ASSERT_TRUE(Until([&] { return G().objWanMeiMov->ActiveSelf(); }, 1.0f));
        const cl::Node& banner = *G().wm[6];
        const Rect ribbon = CanvasRect(banner, banner.GetSprite()->size, Swell);
        Rect board{1e9f, 1e9f, -1e9f, -1e9f};
        const cl::Node& cells = *G().boardPanel->Find("cells");
        for (std::size_t i = 0; i < cells.ChildCount(); ++i) {
            const Rect cell = CanvasRect(cells.GetChild(i), cells.GetChild(i).GetSprite()->size);
            board = {std::min(board.x0, cell.x0), std::min(board.y0, cell.y0), std::max(board.x1, cell.x1),
                     std::max(board.y1, cell.y1)};
        }
        EXPECT_TRUE(ribbon.Inside(board)) << "banner " << ribbon.x0 << ".." << ribbon.x1 << " x " << ribbon.y0 << ".."
                                          << ribbon.y1;
        for (const cl::Node* top : {G().buttonWinHelp, G().noteFillView->Parent()->Find("back")})
            EXPECT_EQ(ribbon.Overlap(CanvasRect(*top, top->GetSprite()->size)), 0.0f)
                << top->Name();
        const cl::Node& core = G().UnitAtChild(G().EndIndex())->GetNode();
        const float cell = 180.0f * core.CanvasTransform().UniformScale();
        const cl::Vec2 off = banner.CanvasPosition() - core.CanvasPosition();
        EXPECT_LE(std::abs(off.x), cell) << "by the core";
        EXPECT_LE(std::abs(off.y), cell) << "by the core";
        if (std::find(coreInSight.begin(), coreInSight.end(), level) != coreInSight.end()) {
            EXPECT_EQ(ribbon.Overlap(CanvasRect(core, {Elf, Elf})), 0.0f) << "the core in sight";
        }
        for (int i = 0; i < G().UnitCount(); ++i) {
            const cl::Node& unit = G().UnitAtChild(i)->GetNode();
            if (i == G().EndIndex() || !unit.ActiveSelf()) continue;
            const Rect place = CanvasRect(unit, {Elf, Elf});
            EXPECT_LE(ribbon.Overlap(place) / place.Overlap(place), 0.45f) << "unit " << i;
        }
    }
}
