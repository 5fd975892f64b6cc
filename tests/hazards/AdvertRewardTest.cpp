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

// The board's time stands still under the advert, as a phone pauses the game: from the press, over
// the loading overlay and the card, no countdown moves, no delayed step of the run comes due; once
// the card closes the run goes on where it was.
TEST_F(AdvertRewards, AnAdvertHoldsTheBoardsTimeWhileItIsUp)
{
    app.Host().UseStandIn(true);
    const cl::Node& card = *app.Find("Canvas/ViewStandInAd")->GetBehaviour<ViewStandInAd>()->card;
    const cl::Node& loading = *app.Find("Canvas/ViewLoadAd");
    Open(13, true);   // page 1: stones every 10 s
    ASSERT_EQ(G().BuffList(), (HazardList{0, 1, 0, 0}));
    app.RunFor(2.5f);   // the banner has placed its stone
    ASSERT_TRUE(RunUntilCountdown(Hazard::Stones, 9.0f));
    Held(Item::Hammer) = 0;
    Button(Item::Hammer).RefureshTextNum();
    app.TapCanvas(TestApp::TapPoint(ItemButton(Item::Hammer)));
    ASSERT_EQ(LastTag(), "5");
    ASSERT_TRUE(loading.ActiveInHierarchy()) << "the host answers with its loading overlay";
    const float left = Icon(Hazard::Stones).time;
    const float gameTime = app.GetScene().Time();
    ASSERT_GT(left, 3.0f);
    bool due = false;
    G().Invoke("TestStep", 0.5f, [&due] { due = true; });
    ASSERT_TRUE(app.RunUntil([&] { return card.ActiveInHierarchy(); }, 2.0f));
    EXPECT_EQ(Icon(Hazard::Stones).time, left) << "held under the loading overlay";
    EXPECT_EQ(app.GetScene().Time(), gameTime);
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

// A rod an advert brings with none stored is seen standing: the strike that was about to come waits
// a whole countdown from the moment the card closes, the rod says it takes one strike and takes it,
// and breaks; no unit is struck and the stored count stays 0.
TEST_F(AdvertRewards, ARodFromAnAdvertStandsAWholeCountdownBeforeItsStrike)
{
    app.Host().UseStandIn(true);
    Open(3, true);   // page 0: lightning
    Held(Item::LightningRod) = 0;
    Button(Item::LightningRod).RefureshTextNum();
    ASSERT_TRUE(RunUntilCountdown(Hazard::Lightning, 0.5f));
    app.TapCanvas(TestApp::TapPoint(ItemButton(Item::LightningRod)));
    ASSERT_EQ(LastTag(), "5");
    ASSERT_TRUE(app.RunUntil([&] { return Rod() != nullptr; }, 8.0f)) << "watched to the end, the rod stands";
    const float full = static_cast<float>(GC().gameTotalSignNum) + 3.0f;
    EXPECT_NEAR(Icon(Hazard::Lightning).time, full, 0.05f) << "the strike waits a whole countdown";
    app.RunFor(0.6f);
    EXPECT_EQ(Rod()->Find("textNum/Num")->GetText()->String(), "1") << "it takes one strike";
    EXPECT_TRUE(StruckUnits().empty());
    const float placed = G().GameTime() - 0.6f;
    ASSERT_TRUE(app.RunUntil([&] { return Sounds("BuffBileizhen") > 0; }, full + 1.0f));
    EXPECT_NEAR(G().GameTime() - placed, full + 0.5f, 0.1f) << "the strike, and the rod takes it 0.5 s later";
    app.RunFor(1.3f);
    EXPECT_FALSE(Rod()) << "spent";
    EXPECT_TRUE(StruckUnits().empty());
    EXPECT_EQ(Held(Item::LightningRod), 0);
}

// The loading overlay keeps its own rules while it holds the game's time: its spinner turns and
// its button closes it once it has been up 5 s of frame time; closed, the board's time runs again.
TEST_F(AdvertRewards, TheLoadingOverlayRunsOnItsOwnTime)
{
    Open(13, true);
    const cl::Node& loading = *app.Find("Canvas/ViewLoadAd");
    const cl::Node& spinner = *app.Find("Canvas/ViewLoadAd/Spinner");
    Answer("ShowLoad", "");   // a host whose advert never comes
    ASSERT_TRUE(loading.ActiveInHierarchy());
    const float gameTime = app.GetScene().Time();
    const float turn = spinner.RotationZ();
    app.RunFor(0.25f);
    EXPECT_NE(spinner.RotationZ(), turn) << "the spinner turns";
    app.RunFor(1.75f);
    app.TapCanvas({0.0f, 0.0f});
    EXPECT_TRUE(loading.ActiveInHierarchy()) << "not closable in its first 5 s";
    app.RunFor(3.5f);
    EXPECT_EQ(app.GetScene().Time(), gameTime);
    app.TapCanvas({0.0f, 0.0f});
    EXPECT_FALSE(loading.ActiveInHierarchy());
    app.RunFor(1.0f);
    EXPECT_NEAR(app.GetScene().Time() - gameTime, 1.0f, 0.05f);
}

} // namespace
