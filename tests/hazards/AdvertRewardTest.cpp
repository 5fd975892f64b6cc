// The rewards of the board's adverts as the host answers them: an item advert (tag "5") and the
// win-help advert (tag "4") act on the run that asked while it is still played; a failed advert
// spends nothing; a reward that comes once the run is over is kept in the stored counts.
#include "HazardPlay.h"
#include "screens/PausePanel.h"
#include "screens/UIManager.h"

namespace {

class AdvertRewards : public HazardPlay {
protected:
    void Answer(const std::string& method, const std::string& tag)
    {
        app.Host().Answer(method, tag);
        app.Step(1);
    }
    // Pause and quit to the map: the run is over and its board cleared.
    void QuitRun()
    {
        G().ClickHelp();
        ASSERT_EQ(app.Screens()->currentUIStep, UIStep::Pause);
        app.Screens()->pausePanel->GetBehaviour<PausePanel>()->YseClick();
        ASSERT_EQ(app.Screens()->currentUIStep, UIStep::SelectLevel);
    }
    const std::string& LastTag() { return app.Host().ActivityCalls().back().argument; }
};

TEST_F(AdvertRewards, AFailedItemAdvertSpendsNothingAndALateRewardKeepsTheItem)
{
    Open(13, true);
    Held(6) = 0;
    Item(6).RefureshTextNum();
    PressItem(6);
    ASSERT_EQ(LastTag(), "5");
    Answer("FailedRewardAd", "5");
    EXPECT_FALSE(ToolIn(G().parentChuizi));
    EXPECT_EQ(Held(6), 0);

    // Watched on the run that asked: the hammer comes out, nothing stored is spent.
    Answer("SuccessRewardAd", "5");
    ASSERT_TRUE(ToolIn(G().parentChuizi));
    EXPECT_EQ(Held(6), 0);
    // A second reward while the hammer is out cannot be used now: it is kept.
    Answer("SuccessRewardAd", "5");
    EXPECT_EQ(G().parentChuizi->ChildCount(), 1u);
    EXPECT_EQ(Held(6), 1);

    // Asked, and the run ends before the answer: the item goes into the stored counts, saved.
    Held(6) = 0;
    PressItem(6);
    ASSERT_EQ(LastTag(), "5");
    QuitRun();
    Answer("SuccessRewardAd", "5");
    EXPECT_EQ(Held(6), 1);
    EXPECT_EQ(app.Store().GetInt("itemNum6", -1), 1);
    EXPECT_EQ(G().parentChuizi->ChildCount(), 0u) << "no hammer on the cleared board";
}

TEST_F(AdvertRewards, AWinHelpRewardStartsTheHintOnlyOnTheRunThatAsked)
{
    Data().itemNum[1] = 0;
    Open(6, false);
    app.TapCanvas(TestApp::TapPoint(*G().buttonWinHelp));
    ASSERT_EQ(LastTag(), "4");
    EXPECT_FALSE(GC().winHelp);

    Answer("SuccessRewardAd", "4");
    EXPECT_TRUE(GC().winHelp) << "the hint starts";
    EXPECT_EQ(Data().itemNum[1], 0);
    // Another reward while the hint runs would end it: it is kept instead, and shown on the button.
    Answer("SuccessRewardAd", "4");
    EXPECT_TRUE(GC().winHelp);
    EXPECT_EQ(Data().itemNum[1], 1);
    EXPECT_EQ(G().textHelpNum->GetText()->String(), "1");
    EXPECT_FALSE(G().imageHelpAD->ActiveSelf());

    // After the run has ended a late reward adds a win-help item to the stored counts.
    QuitRun();
    Answer("SuccessRewardAd", "4");
    EXPECT_EQ(Data().itemNum[1], 2);
    EXPECT_EQ(app.Store().GetInt("itemNum1", -1), 2);
}

} // namespace
