// Level 3's guide: after 2 s of waiting it points once at the win-help button; the button blinks
// from the start and keeps blinking after it.
#include "GuidePlay.h"

#include "board/GameController.h"
#include "scene/LevelRunner.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

using namespace guides;

namespace {

class WinHelpGuide : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalData::GetInstance().maxOpenLevel = 10;
        LocalData::GetInstance().itemNum[1] = 2;
        app.Step(1);   // the runner opens level 3
    }
    Game& G() { return *app.Board(); }
    bool Blinks() { return G().objHintAni->ActiveInHierarchy(); }

    TestApp app{TestApp::OnLevel(2)};
};

} // namespace

TEST_F(WinHelpGuide, PointsOnceAtTheWinHelpButtonAfterTwoSecondsOfWaiting)
{
    LocalData& data = LocalData::GetInstance();
    app.RunFor(1.2f);
    EXPECT_TRUE(Blinks()) << "the button blinks from the start";
    EXPECT_FALSE(G().hand->ActiveSelf());
    // A tap restarts the wait.
    EXPECT_TRUE(UnitTurns(app, G(), FirstTurnable(G())));
    app.RunFor(1.6f);
    EXPECT_FALSE(G().hand->ActiveSelf()) << "2 s since the tap have not passed";
    app.RunFor(0.5f);
    EXPECT_EQ(data.GuidZhiYin, 1);
    EXPECT_EQ(GuideText(G()), "Use items to win quickly");
    EXPECT_TRUE(PointsAt(G(), *G().buttonWinHelp));
    EXPECT_FALSE(UIManager::GetInstance()->objClickNotRect->ActiveSelf())
        << "no blocker: a press held on the launch button goes on";
    app.RunFor(0.3f);
    EXPECT_TRUE(Blinks()) << "and keeps blinking";

    // The button takes the guide away, mask and all, and starts a hint.
    app.TapCanvas(TestApp::TapPoint(*G().buttonWinHelp));
    EXPECT_TRUE(GameController::GetInstance().winHelp);
    EXPECT_FALSE(G().hand->ActiveSelf());
    EXPECT_FALSE(MaskUp(G()));
    EXPECT_EQ(GuideText(G()), "");
    EXPECT_FALSE(Blinks()) << "no blink while the hint runs";

    // The next run of level 3 only blinks.
    app.Runner()->Open();
    app.RunFor(4.0f);
    EXPECT_FALSE(G().hand->ActiveSelf());
    EXPECT_TRUE(Blinks());
}
