// The remote-control key navigation: with it on, every screen with a focus group is driven by the
// keys alone (the pointer goes to the right button, confirm presses it, back does the screen's
// way back); with it off no key does anything and no pointer shows.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "TestApp.h"
#include "TestBoards.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "board/UnitCicle.h"
#include "home/HomePan.h"
#include "home/ViewHome.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "platform/Node.h"
#include "results/LosePanel.h"
#include "results/WinPanel.h"
#include "screens/ExitPanel.h"
#include "screens/PausePanel.h"
#include "screens/ShopPanel.h"
#include "screens/StartMenu.h"
#include "screens/TipsPanel.h"
#include "screens/UIManager.h"
#include "screens/UISelect.h"
#include "store/LocalData.h"

namespace {

using cl::Key;

TestApp::Options Keys(bool on) {
    TestApp::Options o;
    o.handleType = on ? 1 : 0;
    return o;
}

LevelGrid LosingBoard() { return MakeGrid({{0, 0, 61}, {4, 2, 1}}); }

class KeyNavigation : public ::testing::Test {
protected:
    explicit KeyNavigation(bool on = true) : app(Keys(on)) {}

    void SetUp() override {
        LocalData::GetInstance().maxOpenLevel = 15;   // past the tutorials; the frontier on page 1
        app.RunFor(UIManager::HideLogoDelay + 0.1f);
        ASSERT_EQ(Step(), UIStep::SelectLevel);
    }

    UIManager& UI() { return *app.Screens(); }
    UISelect& Nav() { return *UI().hand; }
    Game& G() { return *app.Board(); }
    SelectLevel& Map() { return *app.Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>(); }
    cl::Node& Level(int index) { return Map().PageButton(index)->GetNode(); }
    UIStep Step() { return UI().CurrentStep(); }
    bool PointerShown() { return Nav().hand->ActiveInHierarchy(); }

    // The pointer's fingertip lies on the focused button.
    void ExpectPointerOn(const cl::Node& button) {
        ASSERT_EQ(Nav().Focused(), &button) << "focus on " << (Nav().Focused() ? Nav().Focused()->Name() : "none")
                                            << ", expected " << button.Name();
        ASSERT_TRUE(PointerShown());
        const cl::Vec2 at = Nav().GetNode().CanvasPosition();
        const cl::PointerTarget* t = button.GetPointerTarget();
        ASSERT_NE(t, nullptr);
        const cl::Vec2 local = button.CanvasTransform().Inverse().Apply(at);
        EXPECT_LE(std::abs(local.x), t->size.x * 0.5f) << button.Name();
        EXPECT_LE(std::abs(local.y), t->size.y * 0.5f) << button.Name();
    }

    // Presses each key in turn and checks where the focus lands.
    struct Move {
        Key key;
        const cl::Node* to;
    };
    void Walk(std::initializer_list<Move> moves) {
        int n = 0;
        for (const Move& m : moves) {
            SCOPED_TRACE("move " + std::to_string(n++) + " " + cl::KeyName(m.key));
            app.Press(m.key);
            ExpectPointerOn(*m.to);
        }
    }

    void OpenLevel(int level, const LevelGrid& grid) {
        GameController::GetInstance().currentLevel = level;
        GameController::GetInstance().curModel = 0;
        G().UseCustomBoard(grid);
        UI().ShowOrHideUI(UIStep::SelectLevel, false);
        UI().ShowOrHideUI(UIStep::Game, true);
        app.Step(1);
        app.RunFor(1.05f);
    }
    void Launch() {
        app.TapCanvas(TestApp::TapPoint(*G().buttonShoot));
        ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::Win || Step() == UIStep::Lose; }, 20.0f));
    }

    TestApp app;
};

class KeyNavigationOff : public KeyNavigation {
protected:
    KeyNavigationOff() : KeyNavigation(false) {}
};

TEST_F(KeyNavigation, TheMapIsWalkedFromTheFrontierLevelAndConfirmOpensTheStartPanel)
{
    // Level 15 is the fifth button of page 1.
    ASSERT_EQ(Map().CurrentPage(), 1);
    ExpectPointerOn(Level(4));
    // The mode switch is hidden until the page is finished: the focus passes over it.
    ASSERT_FALSE(Map().buttonModel->ActiveInHierarchy());
    Walk({{Key::Right, Map().buttonAD},   // the last of the first row goes up to the top bar
          {Key::Right, &Level(0)},
          {Key::Left, Map().buttonAD},
          {Key::Left, &Level(9)},           // and from there to the end of the second row
          {Key::Up, &Level(4)},
          {Key::Left, &Level(3)},
          {Key::Down, &Level(8)},
          {Key::Down, Map().buttonPage},
          {Key::Left, app.Find("Canvas/SelectLevel/btnDaily")},   // the daily board, from level 4 on
          {Key::Left, Map().btnPin},
          {Key::Left, Map().btnBook},
          {Key::Left, Map().btnHome},
          {Key::Down, Map().btnSet},        // the bottom row goes round to the top
          {Key::Down, &Level(0)},
          {Key::Right, &Level(1)}});
    app.Press(Key::Enter);
    EXPECT_TRUE(Map().panelStartGame->GetNode().ActiveInHierarchy()) << "level 12's start panel opens";
    EXPECT_EQ(GameController::GetInstance().currentLevel, 11);
    // Back closes the start panel; on the map it asks whether to quit.
    app.Press(Key::Escape);
    app.RunFor(0.5f);
    EXPECT_FALSE(Map().panelStartGame->GetNode().ActiveInHierarchy());
    app.Press(Key::Escape);
    ASSERT_EQ(Step(), UIStep::ExitPanel);
    app.Press(Key::Escape);
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    EXPECT_FALSE(app.Host().QuitRequested());
}

// The mode switch builds the page's level buttons anew under the focus: the focus goes to the new
// button at its position (a focus on the old one read freed memory), and confirm opens it.
TEST_F(KeyNavigation, TheFocusFollowsTheLevelButtonsTheModeSwitchRebuilds)
{
    LocalData& d = LocalData::GetInstance();
    d.maxOpenLevel = LocalData::MAXLEVELNUM;
    d.curLevelHard = LocalData::MAXLEVELNUM + 1;
    d.levelWmState.fill(1);
    UI().ShowOrHideUI(UIStep::SelectLevel, false);
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    app.RunFor(0.5f);
    ASSERT_TRUE(Map().buttonModel->ActiveInHierarchy()) << "a finished page offers the switch";
    ASSERT_EQ(Nav().CurrentGroup()->name, "map");
    const int first = Nav().First(*Nav().CurrentGroup()) + 3;   // the map's first level
    const int position = Nav().currentButtonIndex;
    ASSERT_GE(position, first);
    ASSERT_LT(position, first + 10);
    const cl::NodeRef old(Level(position - first));
    ExpectPointerOn(*old);
    for (const int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        app.Tap(*Map().buttonModel);
        app.RunFor(1.0f);
        ASSERT_EQ(GameController::GetInstance().curModel, mode);
        EXPECT_FALSE(old) << "the switch rebuilds the buttons";
        EXPECT_EQ(Nav().currentButtonIndex, position);
        app.Press(Key::Up);   // the tap hid the pointer: the first key shows it again
        ExpectPointerOn(Level(position - first));
    }
    app.Press(Key::Enter);
    EXPECT_TRUE(Map().panelStartGame->GetNode().ActiveInHierarchy());
    EXPECT_EQ(GameController::GetInstance().currentLevel, Map().PageButton(position - first)->level);
}

// Lowered by the map itself on a return, the chapter strip leaves the focus on the frontier level;
// the chapters tab hands it to the page's card, and the arrows lead from the strip back to the map.
TEST_F(KeyNavigation, TheLoweredChapterStripLeadsBackToTheMap)
{
    // Back from the home to chapter 2, where level 15 is.
    GameController::GetInstance().playPage = 1;
    app.Tap(*Map().btnHome);
    app.RunFor(1.5f);
    ASSERT_EQ(Nav().CurrentGroup()->name, "home");
    app.Press(Key::Escape);
    app.RunFor(1.5f);
    ASSERT_EQ(Nav().CurrentGroup()->name, "map");
    ASSERT_TRUE(Map().imgR0->ActiveSelf()) << "the return lowers the strip";
    ASSERT_EQ(Map().CurrentPage(), 1);
    app.Press(Key::Up);   // the tap hid the pointer: the first key shows it
    ExpectPointerOn(Level(4));
    // Level 20 under the strip is passed over.
    Walk({{Key::Down, app.Find("Canvas/SelectLevel/btnDaily")}, {Key::Right, Map().buttonPage}});
    app.Press(Key::Enter);   // raises the strip
    app.RunFor(0.3f);
    ASSERT_FALSE(Map().imgR0->ActiveSelf());
    const auto isOneOf = [&](std::initializer_list<const cl::Node*> nodes) {
        for (const cl::Node* n : nodes)
            if (Nav().Focused() == n) return true;
        return false;
    };
    for (const Key arrow : {Key::Down, Key::Up}) {
        SCOPED_TRACE(cl::KeyName(arrow));
        ExpectPointerOn(*Map().buttonPage);
        app.Press(Key::Enter);   // lowers it: the focus goes to the page's card
        app.RunFor(0.3f);
        ASSERT_TRUE(Map().imgR0->ActiveSelf());
        ExpectPointerOn(*Map().btnBig[1]);
        Walk({{Key::Right, Map().btnBig[2]}, {Key::Left, Map().btnBig[1]}});
        app.Press(arrow);
        ASSERT_NE(Nav().Focused(), nullptr);
        if (arrow == Key::Down)
            EXPECT_TRUE(isOneOf({&Level(0), &Level(1), &Level(2), &Level(3), &Level(4), &Level(5), &Level(6),
                                 &Level(7), &Level(8), &Level(9)}))
                << Nav().Focused()->Name();
        else
            EXPECT_TRUE(isOneOf({Map().btnSet, Map().buttonAD})) << Nav().Focused()->Name();
        // Back on a card: the strip rises and the focus returns to the tab.
        Nav().currentButtonIndex = Nav().First(*Nav().CurrentGroup()) + 18 + 1;   // chapter 2's card
        app.Step(1);
        ExpectPointerOn(*Map().btnBig[1]);
        app.Press(Key::Escape);
        app.RunFor(0.3f);
        EXPECT_FALSE(Map().imgR0->ActiveSelf());
    }
}

// A guide that points at a button of the map puts the focus on it; confirm follows the guide.
TEST_F(KeyNavigation, AMapGuideTakesTheFocusToItsButton)
{
    ExpectPointerOn(Level(4));
    Map().ShowGuid(SelectLevel::MapGuid::HardMode);
    app.RunFor(1.5f);
    ExpectPointerOn(Level(0));
    Map().HideGuid();
    app.Press(Key::Right);
    ExpectPointerOn(Level(1));
    Map().ShowGuid(SelectLevel::MapGuid::Home);
    app.RunFor(1.5f);   // past the guide's click blocker
    ExpectPointerOn(*Map().btnHome);
    app.Press(Key::Enter);
    app.RunFor(1.5f);
    EXPECT_EQ(Nav().CurrentGroup()->name, "home");
}

// The home's collect guide points at the item the feeding dropped: the focus goes there, so the
// next confirm collects it instead of feeding the king another star.
TEST_F(KeyNavigation, TheHomesCollectGuideTakesTheFocusToTheDroppedItem)
{
    LocalData& ld = LocalData::GetInstance();
    ld.GuidHome0 = 1;   // the drag guide was seen
    ld.GuidHome1 = 0;
    ld.starNum = 3;
    app.Tap(*Map().btnHome);
    app.RunFor(1.5f);
    ASSERT_EQ(Nav().CurrentGroup()->name, "home");
    ViewHome& home = *UI().viewHome->GetBehaviour<ViewHome>();
    app.Press(Key::Down);   // shows the pointer, on the pan
    app.Press(Key::Enter);  // a star dragged onto the king
    ASSERT_TRUE(app.RunUntil([&] { return home.GuidedButton() != nullptr; }, 5.0f)) << "the collect guide";
    EXPECT_EQ(ld.starNum, 2);
    app.RunFor(1.1f);   // past the guide's click blocker
    ExpectPointerOn(*home.GuidedButton());
    app.Press(Key::Enter);
    app.RunFor(1.5f);
    EXPECT_EQ(ld.starNum, 2) << "no second star fed";
    EXPECT_EQ(ld.GuidHome1, 1) << "the item was collected";
    // The collected item is gone: the focus starts over on the pan rather than vanishing.
    ExpectPointerOn(home.pan->GetNode());
}

TEST_F(KeyNavigation, TheStartMenuAndTheExitPanelGoByKeys)
{
    StartMenu& menu = *UI().startMenu->GetBehaviour<StartMenu>();
    ExitPanel& exit = *UI().exitPanel->GetBehaviour<ExitPanel>();
    UI().ShowOrHideUI(UIStep::StartMenu, true);
    app.Step(1);
    ExpectPointerOn(*menu.buttonStart);
    Walk({{Key::Left, menu.buttonSound},
          {Key::Left, menu.buttonExit},    // the row wraps round
          {Key::Right, menu.buttonSound},
          {Key::Down, menu.buttonStart}});
    // Back on the menu is its exit; on the exit panel it is "no".
    app.Press(Key::Escape);
    ASSERT_EQ(Step(), UIStep::ExitPanel);
    ExpectPointerOn(*exit.ButtonNo);   // a reflex confirm keeps the game
    Walk({{Key::Left, exit.ButtonYes}, {Key::Up, exit.ButtonNo}});
    app.Press(Key::Escape);
    ASSERT_EQ(Step(), UIStep::StartMenu);
    EXPECT_FALSE(UI().exitPanel->ActiveSelf());
    // Confirm with the first controller button: start goes to the map.
    ExpectPointerOn(*menu.buttonStart);
    app.Press(Key::JoyButton0);
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    EXPECT_FALSE(UI().startMenu->ActiveSelf());
    // Yes on the exit panel quits.
    UI().ShowOrHideUI(UIStep::ExitPanel, true);
    app.Step(1);
    Walk({{Key::Left, exit.ButtonYes}});
    app.Press(Key::P);
    EXPECT_TRUE(app.Host().QuitRequested());
}

TEST_F(KeyNavigation, PauseResumesOnConfirmAndBackQuitsTheRunToTheMap)
{
    OpenLevel(6, PerfectBoard());
    // The board's keys are its own (no focus pointer there): P presses its pause button.
    EXPECT_FALSE(PointerShown());
    PausePanel& pause = *UI().pausePanel->GetBehaviour<PausePanel>();
    app.Press(Key::P);
    ASSERT_EQ(Step(), UIStep::Pause);
    ExpectPointerOn(*pause.btnNo);   // the pause starts on Resume
    Walk({{Key::Up, pause.btnYse}, {Key::Down, pause.btnNo}});
    app.Press(Key::Enter);
    EXPECT_EQ(Step(), UIStep::Game);
    EXPECT_EQ(G().CurrentGameState(), GameState::GameWait);
    EXPECT_FALSE(PointerShown());

    app.Press(Key::PadStart);   // a controller's Start pauses too
    app.Step(1);
    ASSERT_EQ(Step(), UIStep::Pause);
    app.Press(Key::Escape);
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    EXPECT_FALSE(UI().game->ActiveSelf());
    EXPECT_EQ(G().UnitAt(4, 2), nullptr) << "the board is cleared";
}

TEST_F(KeyNavigation, TheWinPanelsOnlyButtonKeepsTheFocusAndConfirmGoesBackToTheMap)
{
    OpenLevel(6, PerfectBoard());
    const int target = G().MapDataArrayWinIndex()[4][2];
    for (int i = 0; i < 4 && G().UnitAt(4, 2)->RotateState() != target; ++i) {
        app.TapCanvas(TestApp::TapPoint(G().UnitAt(4, 2)->GetNode()));
        app.RunFor(0.3f);
    }
    Launch();
    ASSERT_EQ(Step(), UIStep::Win);
    WinPanel& win = *UI().win;
    ASSERT_TRUE(app.RunUntil([&] { return win.btnOK->ActiveInHierarchy(); }, 6.0f));
    // OK is the panel's only button: every arrow keeps it.
    Walk({{Key::Left, win.btnOK}, {Key::Up, win.btnOK}, {Key::Right, win.btnOK}});
    app.Press(Key::Enter);
    ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::SelectLevel; }, 3.0f));
}

TEST_F(KeyNavigation, TheLosePanelsButtonsAreARing)
{
    OpenLevel(6, LosingBoard());
    Launch();
    ASSERT_EQ(Step(), UIStep::Lose);
    LosePanel& lose = *UI().lose;
    EXPECT_FALSE(PointerShown()) << "no pointer before the buttons show";
    ASSERT_TRUE(app.RunUntil([&] { return lose.btnRestart->ActiveInHierarchy(); }, 3.0f));
    app.Step(1);
    EXPECT_FALSE(PointerShown()) << "the launch was a tap";
    app.Press(Key::Down);   // shows the pointer, moves nothing
    ExpectPointerOn(*lose.btnRestart);
    Walk({{Key::Down, lose.btnGoon}, {Key::Down, lose.btnRestart}, {Key::Left, lose.btnGoon}});
    app.Press(Key::Enter);
    ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::SelectLevel; }, 3.0f)) << "continue goes to the map";
    // Back on the lose panel is the way to the map too.
    app.RunFor(4.0f);
    OpenLevel(6, LosingBoard());
    Launch();
    ASSERT_TRUE(app.RunUntil([&] { return lose.btnRestart->ActiveInHierarchy(); }, 3.0f));
    app.Step(1);
    app.Press(Key::PadB);
    ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::SelectLevel; }, 3.0f)) << "B goes to the map";
}

TEST_F(KeyNavigation, TheShopRowWrapsAndBackPressesItsBackButton)
{
    ShopPanel& shop = *UI().shopPanel->GetBehaviour<ShopPanel>();
    int backs = 0;
    shop.buttonBack->GetPointerTarget()->onClick = [&backs](const cl::PointerEvent&) { ++backs; };
    UI().ShowOrHideUI(UIStep::Shop, true);
    app.Step(1);
    ExpectPointerOn(*shop.buttonGet0);
    Walk({{Key::Right, shop.buttonGet1},
          {Key::Right, shop.buttonGet2},
          {Key::Right, shop.buttonGet0},
          {Key::Left, shop.buttonGet2},
          {Key::Up, shop.buttonBack},
          {Key::Left, shop.buttonGet0}});
    app.Press(Key::Escape);
    EXPECT_EQ(backs, 1);
}

TEST_F(KeyNavigation, AButtonUnderAnotherScreenIsNotPressed)
{
    // The home covers the map (the step stays the map's): the keys go to the home's group.
    app.Tap(*Map().btnHome);
    app.RunFor(1.5f);   // past the guide's click blocker
    ASSERT_FALSE(Map().GetNode().ActiveInHierarchy());
    EXPECT_FALSE(PointerShown());
    app.Press(Key::Left);
    ASSERT_NE(Nav().CurrentGroup(), nullptr);
    EXPECT_EQ(Nav().CurrentGroup()->name, "home");
    for (Key k : {Key::Left, Key::Down}) app.Press(k);
    EXPECT_FALSE(Map().GetNode().ActiveInHierarchy());
    EXPECT_FALSE(Map().panelStartGame->GetNode().ActiveInHierarchy());
    app.Press(Key::Escape);
    app.RunFor(1.5f);
    ASSERT_TRUE(Map().GetNode().ActiveInHierarchy()) << "back leaves the home";
    // A key over a tip closes it, as a press does, and goes on to the map under it.
    UI().ShowOrHideUI(UIStep::TipsPanel, true, "level not unlock");
    app.Step(1);
    app.Press(Key::Up);
    const int focus = Nav().currentButtonIndex;
    UI().ShowOrHideUI(UIStep::TipsPanel, true, "level not unlock");
    app.Step(1);
    app.Press(Key::Right);
    app.Step(1);
    EXPECT_FALSE(UI().tipsPanel->ActiveSelf());
    EXPECT_NE(Nav().currentButtonIndex, focus);
}

// Without --keys the pointer waits for the first key: that key (an arrow, confirm, any controller
// button but B) only shows it, on the screen's first focus; the next pointer event hides it again.
TEST_F(KeyNavigationOff, ThePointerComesWithTheFirstKeyAndGoesWithThePointer)
{
    EXPECT_FALSE(PointerShown());
    for (Key first : {Key::Right, Key::Enter, Key::PadA, Key::PadDown}) {
        SCOPED_TRACE(cl::KeyName(first));
        app.Press(first);
        ExpectPointerOn(Level(4));
        EXPECT_FALSE(Map().panelStartGame->GetNode().ActiveInHierarchy()) << "nothing is pressed unseen";
        app.GetScene().PointerMove({0.0f, -300.0f});
        app.Step(1);
        EXPECT_FALSE(PointerShown());
    }
    // Back acts at once: the way back does not need the pointer.
    app.Press(Key::Escape);
    EXPECT_EQ(Step(), UIStep::ExitPanel);
    EXPECT_FALSE(PointerShown());
}

} // namespace
