// Panels over busy screens, drawn by the real renderer on the offscreen video driver: the panel's
// card shows whole whatever the screen below shows at the time (the perfect display, the map's
// guide). With CHAINLIGHT_PICTURES set to a folder, each moment is also written there as a PNG:
//   CHAINLIGHT_PICTURES=docs build/dev/tests/tests_app --gtest_filter='ScreenPictures.*'
#include "PngFiles.h"
#include "TestApp.h"
#include "TestBoards.h"
#include "board/BoardCursor.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "board/HardMode.h"
#include "board/UnitCicle.h"
#include "daily/DailyChallenge.h"
#include "daily/DailyPanel.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlResources.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWindow.h"
#include "screens/SettingPanel.h"
#include "screens/UIManager.h"
#include "screens/UISelect.h"
#include "store/LocalData.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace {

class ScreenPictures : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        cl::SetLogMuted(true);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        TTF_Init();
        window_ = std::make_unique<cl::SdlWindow>();
        std::string error;
        ASSERT_TRUE(window_->Open(540, 960, false, false, error)) << error;
        resources_ = std::make_unique<cl::SdlResources>(CHAINLIGHT_BINARY_DIR "/assets", window_->Renderer());
        text_ = std::make_unique<cl::SdlText>(window_->Renderer(), resources_->FontPath("latin.ttf"),
                                              resources_->FontPath("cjk.ttc"));
        renderer_ = std::make_unique<cl::SdlRenderer>(*window_, *resources_, *text_);
    }
    void TearDown() override {
        app.reset();
        renderer_.reset();
        text_.reset();
        resources_.reset();
        window_.reset();
        TTF_Quit();
        SDL_Quit();
        cl::SetLogMuted(false);
    }

    UIManager& UI() { return *app->Screens(); }
    Game& Board() { return *app->Board(); }
    SelectLevel& Map() { return *app->Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>(); }
    LocalData& LD() { return LocalData::GetInstance(); }

    // A fresh game with the progress of the case's choosing, past the start-up logo.
    void Start(const std::function<void()>& progress) {
        app.reset();   // the game's singletons belong to one harness at a time
        app = std::make_unique<TestApp>();
        progress();
        app->RunFor(UIManager::HideLogoDelay + 0.1f);
    }

    // The frame as the window shows it, one ARGB pixel each.
    std::vector<Uint32> Draw() {
        cl::DrawList list;
        app->GetScene().BuildDrawList(list);
        window_->BeginFrame();
        renderer_->Draw(list);
        std::vector<Uint32> px(540u * 960u);
        SDL_RenderReadPixels(window_->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 540 * 4);
        return px;
    }
    void Write(const std::vector<Uint32>& px, const std::string& name) {
        const char* folder = std::getenv("CHAINLIGHT_PICTURES");
        if (!folder || !*folder) return;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(px.data()), 540, 960, 32, 540 * 4,
                                                            SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(PngFiles::Save(s, std::filesystem::path(folder) / (name + ".png")));
        SDL_FreeSurface(s);
    }
    // The largest gap of one channel between two frames inside a node's picture, its rim left out.
    int GapInside(const std::vector<Uint32>& a, const std::vector<Uint32>& b, const cl::Node& card) {
        const cl::Sprite* s = card.GetSprite();
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        const cl::Vec2 c = card.CanvasPosition(), half = s->size * 0.5f;
        window_->CanvasToPixel(c.x - half.x, c.y + half.y, x0, y0);
        window_->CanvasToPixel(c.x + half.x, c.y - half.y, x1, y1);
        int worst = 0;
        for (int y = static_cast<int>(y0) + 12; y < static_cast<int>(y1) - 12; ++y)
            for (int x = static_cast<int>(x0) + 12; x < static_cast<int>(x1) - 12; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 540u + static_cast<std::size_t>(x);
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff)));
            }
        return worst;
    }

    std::unique_ptr<TestApp> app;
    std::unique_ptr<cl::SdlWindow> window_;
    std::unique_ptr<cl::SdlResources> resources_;
    std::unique_ptr<cl::SdlText> text_;
    std::unique_ptr<cl::SdlRenderer> renderer_;
};

TEST_F(ScreenPictures, APanelShowsWholeOverWhatItsScreenShows) {
    struct Case {
        const char* picture;
        // Brings the moment about; answers the panel's card and what of the screen below to hide.
        std::function<std::pair<const cl::Node*, std::vector<cl::Node*>>()> show;
    };
    const Case cases[] = {
        {"pause-over-perfect",
         [&]() -> std::pair<const cl::Node*, std::vector<cl::Node*>> {
             // Level 21 from its button on the map, turned to its answer, then paused.
             Start([&] { LD().maxOpenLevel = 21; });
             EXPECT_TRUE(app->Tap(Map().PageButton(0)->GetNode()));
             app->RunFor(0.4f);
             EXPECT_TRUE(app->Tap(*Map().panelStartGame->btn1));
             EXPECT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 5.0f));
             app->TurnBoardToWin();
             app->RunFor(1.0f);
             EXPECT_TRUE(app->Tap(*Board().buttonHelp));
             app->RunFor(0.6f);
             EXPECT_TRUE(UI().pausePanel->ActiveInHierarchy());
             return {UI().pausePanel->Find("Card"), {Board().objWanMeiMov}};
         }},
        {"settings-over-guide",
         [&]() -> std::pair<const cl::Node*, std::vector<cl::Node*>> {
             // The first switch to hard mode shows its guide in the middle of the map.
             Start([&] { LD().maxOpenLevel = 21; });
             Map().ClickBig(0);
             EXPECT_TRUE(app->Tap(*Map().buttonModel));
             app->RunFor(1.2f);
             EXPECT_TRUE(app->Tap(*Map().btnSet));
             app->RunFor(0.6f);
             EXPECT_TRUE(Map().panelSet->GetNode().ActiveInHierarchy());
             return {Map().panelSet->GetNode().Find("Card"), {Map().textGuid, Map().objGuid}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const auto [card, below] = c.show();
        ASSERT_NE(card, nullptr);
        for (const cl::Node* n : below) ASSERT_TRUE(n->ActiveInHierarchy()) << n->Name() << " is on show";
        const std::vector<Uint32> shown = Draw();
        Write(shown, c.picture);
        // Hidden or not, what lies below changes the card by what shows through its veil and its
        // 90 % night blue, no more.
        for (cl::Node* n : below) n->SetActive(false);
        const std::vector<Uint32> bare = Draw();
        EXPECT_LE(GapInside(shown, bare, *card), 16);
    }
}

// The key cursor: a gold ring round the elf the keys act on, over a busy board.
TEST_F(ScreenPictures, TheKeyCursorRingsTheElfTheKeysActOn) {
    app.reset();
    app = std::make_unique<TestApp>(TestApp::OnLevel(106));
    app->RunFor(2.0f);
    for (cl::Key key : {cl::Key::Up, cl::Key::Up, cl::Key::Up, cl::Key::Left}) app->Press(key);
    app->RunFor(0.25f);
    cl::Node& ring = *app->Find("Canvas/Game/boardFit/boardPanel/keyCursor/ring");
    ASSERT_TRUE(ring.ActiveInHierarchy());
    const std::vector<Uint32> shown = Draw();
    Write(shown, "board-cursor");
    ring.SetActive(false);
    EXPECT_GT(GapInside(shown, Draw(), ring), 100) << "the ring shows over the elf";
}

// The key cursor off the board: the ring round the hammer's button on the item bar (hard level 11,
// a stone level), wholly in sight at the button's size, then the hammer it took out carried
// beside the ring on an elf.
TEST_F(ScreenPictures, TheKeyCursorRingsTheItemBarsButtonAndCarriesTheTool) {
    app.reset();
    app = std::make_unique<TestApp>(TestApp::OnLevel(10, true));
    LD().GuidItemStep1 = 1;   // the hammer's guide seen
    LD().ItemCount(Item::Hammer) = 3;
    Game& game = *app->Board();
    app->RunFor(3.0f);   // the banner
    cl::Node& hammer = *game.hardMode->ItemButtonNode(Item::Hammer);
    BoardCursor& cursor = *game.GetNode().GetBehaviourInChildren<BoardCursor>();
    app->Press(cl::Key::PadDown);
    for (int i = 0; i < 8 && cursor.OnRow() != BoardCursor::Row::Bar; ++i) app->Press(cl::Key::PadDown);
    for (int i = 0; i < 6 && cursor.Stop() && cursor.Stop() != &hammer; ++i) app->Press(cl::Key::PadRight);
    ASSERT_EQ(cursor.Stop(), &hammer);
    app->RunFor(0.25f);
    cl::Node& ring = *app->Find("Canvas/Game/keyCursorRows/ring");
    ASSERT_TRUE(ring.ActiveInHierarchy());
    const cl::Affine2 t = ring.Parent()->CanvasTransform();
    const float radius = (t.Apply({102.0f * 1.08f, 0.0f}) - t.Apply({0.0f, 0.0f})).Length();   // at its widest
    EXPECT_LE(radius, 62.0f) << "the ring fits the button";
    EXPECT_GE(ring.CanvasPosition().y - radius, -640.0f) << "the ring is wholly in sight";
    const std::vector<Uint32> shown = Draw();
    Write(shown, "board-cursor-items");
    ring.SetActive(false);
    EXPECT_NE(shown, Draw()) << "the ring shows round the button";
    ring.SetActive(true);

    app->Press(cl::Key::PadA);
    ASSERT_EQ(cursor.Carried(), Item::Hammer);
    for (cl::Key key : {cl::Key::PadUp, cl::Key::PadUp}) app->Press(key);
    app->RunFor(0.25f);
    Write(Draw(), "board-cursor-carry");
}

} // namespace

namespace {

class ScreenMoments : public ScreenPictures {
protected:
    // Level `level` (on the first page) from its button and its start panel, turned to its answer,
    // launched, won, and the win panel's OK pressed; returns once the cloud has left the map.
    void WinFromMap(int level) {
        ASSERT_TRUE(app->Tap(Map().PageButton(level)->GetNode()));
        app->RunFor(0.4f);
        ASSERT_TRUE(app->Tap(*Map().panelStartGame->btn1));
        ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 5.0f));
        app->RunFor(1.05f);
        app->TurnBoardToWin();
        app->RunFor(0.5f);
        ASSERT_TRUE(app->Tap(*Board().buttonShoot));
        ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Win; }, 20.0f));
        cl::Node* ok = app->Find("Canvas/WinPanel/btnOK");
        ASSERT_TRUE(app->RunUntil([&] { return ok->ActiveInHierarchy(); }, 8.0f));
        app->RunFor(0.5f);
        ASSERT_TRUE(app->Tap(*ok));
        ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::SelectLevel && !UI().panelCloud->ActiveSelf(); }, 5.0f));
    }
};

} // namespace

// What the map plays after a win, one screen at a time: after level 5 passes the first wisdom
// milestone the walk opens level 6, then the gallery reveals its first picture (the start panel
// waits for it); after level 10 the chapter's marker opens, then the next chapter on the lowered
// strip, in sight for the player to go on with.
TEST_F(ScreenMoments, TheMapsSequencesPlayInSight) {
    // Levels passed with the scores a good player has, and the milestones they passed paid.
    const auto passed = [&](int levels, int score) {
        LD().maxOpenLevel = levels + 1;
        for (int i = 0; i < levels; ++i) LD().zhihuiNumNormal[static_cast<std::size_t>(i)] = score;
        for (std::size_t m = 1; m < SelectLevel::zhSmallZhui.size(); ++m)
            LD().stateStarReward[m] = levels * score >= SelectLevel::zhSmallZhui[m] ? 1 : 0;
    };
    Start([&] { passed(4, 95); });
    WinFromMap(4);
    cl::Node& gallery = *UI().viewPin;
    ASSERT_TRUE(app->RunUntil([&] { return gallery.ActiveSelf(); }, 5.0f));
    EXPECT_FALSE(Map().panelStartGame->GetNode().ActiveInHierarchy()) << "the start panel waits";
    app->RunFor(1.2f);   // the picture's cover lifts under its sparkles
    Write(Draw(), "gallery-after-level-5");

    Start([&] { passed(9, 85); });   // no milestone passed: nothing waits after the sequence
    WinFromMap(9);
    SelectLevel& map = Map();
    ASSERT_TRUE(app->RunUntil([&] { return map.mask0->ActiveSelf(); }, 4.0f));
    app->RunFor(0.5f);
    Write(Draw(), "chapter-end-1-walked");
    ASSERT_TRUE(app->RunUntil([&] { return map.objPanelBtnBig->ActiveSelf(); }, 4.0f));
    app->RunFor(0.4f);
    EXPECT_TRUE(map.buttonModel->ActiveSelf()) << "the mode switch has come";
    EXPECT_FALSE(map.imgR0->ActiveSelf()) << "the strip is up while the marker opens";
    Write(Draw(), "chapter-end-2-marker");
    const cl::Sprite* next = map.btnBig[1]->GetSprite();
    ASSERT_TRUE(app->RunUntil([&] { return next->texture == map.sprBig[1][1]; }, 4.0f)) << "chapter 2 opens";
    app->RunFor(0.3f);
    EXPECT_TRUE(map.imgR0->ActiveSelf()) << "on the strip, dropped into sight";
    Write(Draw(), "chapter-end-3-next-chapter");
    ASSERT_TRUE(app->RunUntil([&] { return !GameController::GetInstance().hasNew; }, 4.0f));
    EXPECT_EQ(map.CurrentPage(), 0) << "the map stays on its page";
}

// The undo beside the pause on a board being planned, and the daily board's button and panel:
// before the day's play and after it, with the line to share copied.
TEST_F(ScreenMoments, TheUndoAndTheDailyBoardInSight) {
    // Level 26 from its button, two turns made and one taken back: the undo is ready for the other.
    Start([&] { LD().maxOpenLevel = 26; });
    EXPECT_TRUE(app->Tap(Map().PageButton(5)->GetNode()));
    app->RunFor(0.4f);
    EXPECT_TRUE(app->Tap(*Map().panelStartGame->btn1));
    ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 5.0f));
    app->RunFor(1.05f);
    for (int i = 0; i < Board().UnitCount(); ++i) {
        UnitCicle& u = *Board().UnitAtChild(i);
        if (!IsTurnableKind(u.ImageID()) || u.IsLock()) continue;
        EXPECT_TRUE(app->Tap(u.GetNode()));
        app->RunFor(0.35f);
        if (Board().UndoSteps() == 2) break;
    }
    EXPECT_TRUE(app->Tap(*Board().buttonUndo));
    app->RunFor(0.5f);
    EXPECT_TRUE(Board().CanUndo());
    EXPECT_EQ(Board().buttonUndo->color.a, 1.0f);
    EXPECT_TRUE(Board().buttonWinHelp->ActiveSelf());
    Write(Draw(), "board-undo");

    Start([&] {
        app->Clock().Set({2027, 1, 2, 10, 0, 0});
        LD().maxOpenLevel = 75;
        LD().dailyWonDate = "2027:01:01";
        LD().dailyStreak = 4;
    });
    DailyChallenge& daily = *app->Find("Canvas/DailyChallenge")->GetBehaviour<DailyChallenge>();
    ASSERT_TRUE(app->RunUntil([&] { return daily.Board() != nullptr; }, 2.0f));
    ASSERT_TRUE(app->Tap(*daily.button));
    app->RunFor(0.5f);
    ASSERT_TRUE(daily.panel->IsOpen());
    Write(Draw(), "daily-panel");

    ASSERT_TRUE(app->Tap(*daily.panel->btnPlay));
    ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Game && !UI().panelCloud->ActiveSelf(); }, 5.0f));
    app->RunFor(1.05f);

    app->TurnBoardToWin();
    app->RunFor(0.5f);
    ASSERT_TRUE(app->Tap(*Board().buttonShoot));
    ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::SelectLevel && daily.panel->IsOpen(); }, 20.0f));
    ASSERT_TRUE(app->RunUntil([&] { return !UI().panelCloud->ActiveSelf(); }, 3.0f));
    app->RunFor(0.5f);
    ASSERT_TRUE(app->Tap(*daily.panel->btnCopy));
    app->RunFor(0.3f);
    EXPECT_TRUE(daily.panel->textCopied->ActiveInHierarchy());
    Write(Draw(), "daily-panel-played");
    ASSERT_TRUE(app->Tap(*daily.panel->body->Find("btnClose")));
    app->RunFor(0.4f);
    Write(Draw(), "map-daily");
}

namespace {

// The key pointer on each screen's focus group: wholly on the screen wherever the arrows take it
// (the top bar's gear at the right edge, the bottom row), drawn over the button it marks.
TEST_F(ScreenPictures, TheKeyPointerStaysWhollyOnEveryScreen) {
    Start([&] {
        LD().maxOpenLevel = 15;
        LD().starNum = 20;
        LD().ATP = 100;
        app->Host().UseStandIn(true);
    });
    UISelect& nav = *UI().hand;
    bool sawGear = false;   // the settings' gear in the map's top right corner
    struct Screen {
        const char* name;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {"map", [] {}},
        {"start-panel", [&] { app->Press(cl::Key::Enter); }},
        {"settings", [&] { app->Tap(*Map().btnSet); }},
        {"home", [&] { app->Tap(*Map().btnHome); }},
        {"book", [&] { app->Tap(*Map().btnBook); }},
        {"gallery", [&] { app->Tap(*Map().btnPin); }},
        {"wisdom-meter", [&] { app->Tap(*Map().GetNode().FindDeep("btnZhihui")); }},
        {"exit-panel", [&] { app->Press(cl::Key::Escape); }},
        {"advert", [&] { app->Tap(*Map().buttonAD); }},
    };
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.open();
        app->RunFor(1.6f);
        app->Press(cl::Key::Down);   // shows the pointer
        ASSERT_TRUE(nav.hand->ActiveInHierarchy());
        int seen = 0;
        for (cl::Key k : {cl::Key::Right, cl::Key::Right, cl::Key::Up, cl::Key::Right, cl::Key::Up, cl::Key::Left,
                          cl::Key::Down, cl::Key::Down, cl::Key::Down, cl::Key::Left, cl::Key::Down, cl::Key::Right}) {
            app->Press(k);
            if (!nav.hand->ActiveInHierarchy()) continue;
            ++seen;
            sawGear = sawGear || nav.Focused() == Map().btnSet;
            const std::array<float, 4> r = nav.PointerRect();
            EXPECT_GE(r[0], -cl::CanvasWidth / 2 - 0.5f) << nav.Focused()->Name();
            EXPECT_GE(r[1], -cl::CanvasHeight / 2 - 0.5f) << nav.Focused()->Name();
            EXPECT_LE(r[2], cl::CanvasWidth / 2 + 0.5f) << nav.Focused()->Name();
            EXPECT_LE(r[3], cl::CanvasHeight / 2 + 0.5f) << nav.Focused()->Name();
        }
        EXPECT_GT(seen, 6);
        if (std::string(s.name) == "map") {
            EXPECT_TRUE(sawGear);
        }
        app->RunFor(0.6f);   // a pulse's end, the same in every picture
        Write(Draw(), std::string("keys-") + s.name);
        // Back to the map by its way back (the map's own asks whether to quit; a chapter strip
        // lowered on the way back to the map is raised by its own).
        if (std::string(s.name) == "map") continue;
        for (int i = 0; i < 2 && nav.CurrentGroup() && nav.CurrentGroup()->name != "map"; ++i) {
            app->Press(cl::Key::Escape);
            app->RunFor(2.0f);
        }
        ASSERT_NE(nav.CurrentGroup(), nullptr);
        EXPECT_EQ(nav.CurrentGroup()->name, "map") << "back leaves the " << s.name;
    }
}

} // namespace

namespace {

// The key pointer over the board's panels: the pause (Escape on the board), the win panel and the
// lose panel (reached by a launch tapped on the board), and the lowered chapter strip.
TEST_F(ScreenPictures, TheKeyPointerOnTheBoardsPanelsAndTheChapterStrip) {
    Start([&] { LD().maxOpenLevel = 15; });
    UISelect& nav = *UI().hand;
    const auto open = [&](const LevelGrid& grid) {
        GameController::GetInstance().currentLevel = 6;
        GameController::GetInstance().curModel = 0;
        Board().UseCustomBoard(grid);
        UI().ShowOrHideUI(UIStep::SelectLevel, false);
        UI().ShowOrHideUI(UIStep::Game, true);
        app->RunFor(1.2f);
    };
    const auto launch = [&] {
        app->TapCanvas(TestApp::TapPoint(*Board().buttonShoot));
        ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::Win || UI().CurrentStep() == UIStep::Lose; },
                                  20.0f));
        app->RunFor(4.0f);   // the results counted, the buttons in
    };
    const auto picture = [&](const char* name, const char* group) {
        if (!nav.Active()) app->Press(cl::Key::Down);   // shows the pointer
        app->RunFor(0.6f);
        ASSERT_NE(nav.CurrentGroup(), nullptr) << name;
        EXPECT_EQ(nav.CurrentGroup()->name, group);
        EXPECT_TRUE(nav.hand->ActiveInHierarchy()) << name;
        Write(Draw(), std::string("keys-") + name);
    };

    open(PerfectBoard());
    app->Press(cl::Key::Escape);
    app->RunFor(0.5f);
    picture("pause", "pause");
    app->Press(cl::Key::Enter);   // the pause starts on Resume
    app->RunFor(0.5f);
    ASSERT_EQ(UI().CurrentStep(), UIStep::Game);
    const int target = Board().MapDataArrayWinIndex()[4][2];
    for (int i = 0; i < 4 && Board().UnitAt(4, 2)->RotateState() != target; ++i) {
        app->TapCanvas(TestApp::TapPoint(Board().UnitAt(4, 2)->GetNode()));
        app->RunFor(0.3f);
    }
    launch();
    picture("win", "win");
    app->Press(cl::Key::Enter);
    ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::SelectLevel; }, 4.0f));
    app->RunFor(4.0f);

    open(MakeGrid({{0, 0, 61}, {4, 2, 1}}));
    launch();
    picture("lose", "lose");
    app->Press(cl::Key::Escape);
    ASSERT_TRUE(app->RunUntil([&] { return UI().CurrentStep() == UIStep::SelectLevel; }, 4.0f));
    app->RunFor(4.0f);

    // The chapters tab pressed by keys lowers the strip and hands the focus to the page's card.
    if (Map().imgR0->ActiveInHierarchy()) Map().ShowPage();
    app->RunFor(1.0f);
    if (!nav.Active()) app->Press(cl::Key::Down);   // shows the pointer
    for (int p = 0; p < nav.CurrentGroup()->size; ++p)
        if (nav.ButtonOf("map", p) == Map().buttonPage) nav.currentButtonIndex = nav.First(*nav.CurrentGroup()) + p;
    app->Press(cl::Key::Enter);
    app->RunFor(1.0f);
    ASSERT_TRUE(Map().imgR0->ActiveInHierarchy());
    EXPECT_EQ(nav.Focused(), Map().btnBig[static_cast<std::size_t>(Map().CurrentPage())]);
    picture("chapters", "map");
}

} // namespace
