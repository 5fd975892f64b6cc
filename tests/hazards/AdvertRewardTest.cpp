// The rewards of the board's adverts as the host answers them: an item advert (tag "5") and the
// win-help advert (tag "4") act on the run that asked while it is still played; a failed advert
// spends nothing; a reward that comes once the run is over is kept in the stored counts.
#include "HazardPlay.h"
#include "platform/Scene.h"
#include "screens/PausePanel.h"
#include "screens/UIManager.h"
#include "screens/ViewStandInAd.h"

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
        ASSERT_EQ(app.Screens()->CurrentStep(), UIStep::Pause);
        app.Screens()->pausePanel->GetBehaviour<PausePanel>()->YseClick();
        ASSERT_EQ(app.Screens()->CurrentStep(), UIStep::SelectLevel);
    }
    const std::string& LastTag() { return app.Host().ActivityCalls().back().argument; }
};

TEST_F(AdvertRewards, AFailedItemAdvertSpendsNothingAndALateRewardKeepsTheItem)
{
    Open(13, true);
    Held(Item::Hammer) = 0;
    Button(Item::Hammer).RefureshTextNum();
    PressItem(Item::Hammer);
    ASSERT_EQ(LastTag(), "5");
    Answer("FailedRewardAd", "5");
    EXPECT_FALSE(ToolIn(G().parentChuizi));
    EXPECT_EQ(Held(Item::Hammer), 0);

    // Watched on the run that asked: the hammer comes out, nothing stored is spent.
    Answer("SuccessRewardAd", "5");
    ASSERT_TRUE(ToolIn(G().parentChuizi));
    EXPECT_EQ(Held(Item::Hammer), 0);
    // A second reward while the hammer is out cannot be used now: it is kept.
    Answer("SuccessRewardAd", "5");
    EXPECT_EQ(G().parentChuizi->ChildCount(), 1u);
    EXPECT_EQ(Held(Item::Hammer), 1);

    // Asked, and the run ends before the answer: the item goes into the stored counts, saved.
    Held(Item::Hammer) = 0;
    PressItem(Item::Hammer);
    ASSERT_EQ(LastTag(), "5");
    QuitRun();
    Answer("SuccessRewardAd", "5");
    EXPECT_EQ(Held(Item::Hammer), 1);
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

// The board's time stands still under the advert, as a phone pauses the game: no countdown moves,
// no delayed step of the run comes due; once the card closes the run goes on where it was.
TEST_F(AdvertRewards, AnAdvertHoldsTheBoardsTimeWhileItIsUp)
{
    app.Host().UseStandIn(true);
    const cl::Node& card = *app.Find("Canvas/ViewStandInAd")->GetBehaviour<ViewStandInAd>()->card;
    Open(13, true);   // page 1: stones every 10 s
    ASSERT_EQ(G().BuffList(), (HazardList{0, 1, 0, 0}));
    app.RunFor(2.5f);   // the banner has placed its stone
    ASSERT_TRUE(RunUntilCountdown(Hazard::Stones, 9.0f));
    Held(Item::Hammer) = 0;
    Button(Item::Hammer).RefureshTextNum();
    PressItem(Item::Hammer);
    ASSERT_EQ(LastTag(), "5");
    ASSERT_TRUE(app.RunUntil([&] { return card.ActiveInHierarchy(); }, 2.0f));
    const float left = Icon(Hazard::Stones).time;
    const float gameTime = app.GetScene().Time();
    ASSERT_GT(left, 3.0f);
    bool due = false;
    G().Invoke("TestStep", 0.5f, [&due] { due = true; });
    app.RunFor(4.5f);
    ASSERT_TRUE(card.ActiveInHierarchy());
    EXPECT_EQ(Icon(Hazard::Stones).time, left);
    EXPECT_EQ(Icon(Hazard::Stones).state, IconState::Counting);
    EXPECT_EQ(app.GetScene().Time(), gameTime);
    EXPECT_FALSE(due) << "a delayed step of the run waits";

    ASSERT_TRUE(app.RunUntil([&] { return !card.ActiveInHierarchy(); }, 1.0f));
    app.Step(1);
    EXPECT_TRUE(ToolIn(G().parentChuizi)) << "watched to the end: the hammer comes out";
    app.RunFor(1.0f);
    EXPECT_TRUE(due);
    EXPECT_NEAR(Icon(Hazard::Stones).time, left - 1.0f, 0.1f);
}

} // namespace
