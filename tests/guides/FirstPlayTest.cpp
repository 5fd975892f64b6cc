// The first play of levels 1 and 2: a tutorial that points at the one unit to turn, then at the
// launch button, and takes no other tap; and the first levels once they are won.
#include "GuidePlay.h"

#include "board/ButtonStart.h"
#include "board/GameController.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "results/WinPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

using namespace guides;

namespace {

class FirstPlay : public ::testing::Test {
protected:
    Game& G() { return *app.Board(); }
    UIManager& UI() { return *app.Screens(); }
    LocalData& Data() { return LocalData::GetInstance(); }
    UIStep Step() { return UI().CurrentStep(); }
    bool Shoots() { return G().CurrentGameState() == GameState::GameShoot; }

    // The launch button pressed and let go.
    void Launch()
    {
        app.TapCanvas(TestApp::TapPoint(*G().buttonShoot));
        app.Step(1);
    }
    SelectLevel& Map() { return *app.Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>(); }
    bool PanelOpen() { return Map().panelStartGame->GetNode().ActiveInHierarchy(); }
    // The start button of the map's level start panel; returns once the board waits.
    void StartFromThePanel()
    {
        ASSERT_TRUE(app.RunUntil([&] { return PanelOpen(); }, 4.0f)) << "the start panel opens";
        app.RunFor(0.2f);   // the panel pops in
        ASSERT_TRUE(app.Tap(*Map().panelStartGame->btn1));
        ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::Game; }, 3.0f));
    }
    // Runs the launched chain to the win panel and takes its OK back to the map.
    void WinAndContinue()
    {
        ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::Win; }, 20.0f));
        cl::Node& ok = *UI().win->btnOK;
        ASSERT_TRUE(app.RunUntil([&] { return ok.ActiveInHierarchy(); }, 10.0f));
        app.RunFor(0.5f);
        ASSERT_TRUE(app.Tap(ok));
        ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::SelectLevel && !UI().panelCloud->ActiveSelf(); },
                                 5.0f));
    }
    // The cloud that covered the level's opening has gone and takes no more taps.
    void WaitForTheCloud() { ASSERT_TRUE(app.RunUntil([&] { return !UI().panelCloud->ActiveSelf(); }, 4.0f)); }
    cl::Node& UnitNode(int boardPosition) { return G().UnitAtChild(boardPosition)->GetNode(); }

    TestApp app;
};

} // namespace

// A brand-new player's first minute: the map opens level 1 by itself, on the tutorial's first
// step; only the unit it points at turns, the launch works only once the tutorial has moved on to
// it; level 2, from the start panel the map opens after the win, walks its three steps in order;
// level 1 played again after winning it has no tutorial.
TEST_F(FirstPlay, ABrandNewPlayersFirstMinute)
{
    ASSERT_EQ(Step(), UIStep::SelectLevel);
    ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::Game; }, 6.0f)) << "level 1 opens by itself";
    ASSERT_EQ(GameController::GetInstance().currentLevel, 0);
    EXPECT_EQ(Data().guidCurrentStep, 0);
    EXPECT_EQ(GuideText(G()), "Click to rotate the elves");
    EXPECT_TRUE(MaskUp(G()));
    EXPECT_TRUE(PointsAt(G(), UnitNode(1)));
    EXPECT_TRUE(UI().objClickNotRect->ActiveSelf()) << "the guide takes no taps in its first second";
    app.RunFor(1.05f);
    EXPECT_FALSE(UI().objClickNotRect->ActiveSelf());
    WaitForTheCloud();

    // The core and the launch do nothing yet.
    EXPECT_FALSE(UnitTurns(app, G(), 0));
    Launch();
    EXPECT_FALSE(Shoots()) << "the launch waits for the tutorial's tap";
    // The pointed unit turns; 0.3 s later the guide points at the launch button.
    EXPECT_TRUE(UnitTurns(app, G(), 1));
    app.RunFor(0.1f);
    EXPECT_EQ(Data().guidCurrentStep, 2);
    EXPECT_EQ(GuideText(G()), "Click trigger attack");
    EXPECT_TRUE(PointsAt(G(), *G().buttonShoot));
    EXPECT_FALSE(UnitTurns(app, G(), 1)) << "no more turns in this level";
    Launch();
    EXPECT_FALSE(Shoots()) << "not in the guide's first second";
    app.RunFor(1.0f);
    Launch();
    ASSERT_TRUE(Shoots());
    EXPECT_FALSE(G().hand->ActiveInHierarchy());
    EXPECT_FALSE(MaskUp(G()));
    EXPECT_EQ(GuideText(G()), "");
    WinAndContinue();
    EXPECT_EQ(Data().maxOpenLevel, 2);

    // Level 2: step 3, then 4, then 2, each on its own unit.
    StartFromThePanel();
    ASSERT_EQ(GameController::GetInstance().currentLevel, 1);
    EXPECT_EQ(Data().guidCurrentStep, 3);
    EXPECT_EQ(GuideText(G()), "Can not attack, can only be destroyed by the ombrisa elves");
    EXPECT_TRUE(PointsAt(G(), UnitNode(4)));
    WaitForTheCloud();
    EXPECT_FALSE(UnitTurns(app, G(), 0)) << "step 4's unit waits for its step";
    Launch();
    EXPECT_FALSE(Shoots());
    EXPECT_TRUE(UnitTurns(app, G(), 4));
    EXPECT_EQ(Data().guidCurrentStep, 4);
    EXPECT_EQ(GuideText(G()), "Try another method to hit the ombrisa elves");
    EXPECT_TRUE(PointsAt(G(), UnitNode(0)));
    app.RunFor(1.0f);
    EXPECT_FALSE(UnitTurns(app, G(), 4)) << "turned once only";
    EXPECT_TRUE(UnitTurns(app, G(), 0));
    app.RunFor(0.1f);
    EXPECT_EQ(Data().guidCurrentStep, 2);
    EXPECT_EQ(GuideText(G()), "Click trigger attack");
    EXPECT_TRUE(PointsAt(G(), *G().buttonShoot));
    app.RunFor(1.0f);
    Launch();
    ASSERT_TRUE(Shoots());
    EXPECT_FALSE(G().IsShowGuid());
    WinAndContinue();
    EXPECT_EQ(Data().maxOpenLevel, 3);

    // Level 1 again, from its button on the map: no guide, every tap and the launch are free.
    app.RunFor(3.0f);   // the map walks to level 3 and points at the home
    ASSERT_TRUE(app.RunUntil([&] { return !UI().objClickNotRect->ActiveSelf(); }, 2.0f));
    ASSERT_TRUE(app.Tap(Map().PageButton(0)->GetNode()));
    StartFromThePanel();
    ASSERT_EQ(GameController::GetInstance().currentLevel, 0);
    EXPECT_FALSE(G().hand->ActiveInHierarchy());
    EXPECT_EQ(GuideText(G()), "");
    EXPECT_FALSE(UI().objClickNotRect->ActiveSelf());
    WaitForTheCloud();
    app.RunFor(1.05f);   // the board's first second
    EXPECT_TRUE(UnitTurns(app, G(), 1));
    EXPECT_TRUE(UnitTurns(app, G(), 1));
    Launch();
    EXPECT_TRUE(Shoots());
}
