// The level start panel and the energy it spends: the cost, the advert when energy is short and
// its reward, the regeneration restarting at the cap, the energy potion and closing.
#include <string>

#include "MapPlay.h"
#include "levelmap/AptFlyLevel.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "platform/headless/MemoryStore.h"
#include "platform/headless/RecordingHost.h"
#include "scene/SceneBuilder.h"

namespace {

class StartPanel : public MapPlay {
protected:
    // A player past the first levels, on page 0.
    void SetUp() override
    {
        Start([this] {
            LD().maxOpenLevel = 5;
            LD().itemNum[0] = 5;
        });
    }
    // Taps level 3's button; returns once the panel has popped in.
    void OpenPanel()
    {
        app.Tap(Button(2).GetNode());
        ASSERT_TRUE(PanelOpen());
        app.RunFor(0.2f);
    }
    void PressStart()
    {
        app.Tap(*Panel().btn1);
        app.RunFor(0.15f);   // the button's bounce, then the start
    }
    // From a started run back to the map, as quitting it would.
    void BackFromBoard()
    {
        ASSERT_TRUE(app.RunUntil([this] { return Step() == UIStep::Game; }, 2.0f));
        UI().ShowOrHideUI(UIStep::Game, false);
        app.Board()->Clear();
        UI().ShowOrHideUI(UIStep::SelectLevel, true);
        ASSERT_TRUE(app.RunUntil([this] { return !CloudShown(); }, 3.0f));
    }
    std::string Text(const cl::Node* n) { return n->GetText()->String(); }
    int AdvertsAsked(const std::string& tag)
    {
        int n = 0;
        for (const auto& call : app.Host().ActivityCalls())
            if (call.method == "ShowRewardAd" && call.argument == tag) ++n;
        return n;
    }
};

} // namespace

TEST_F(StartPanel, ARunCostsTenAndSpendingAtTheCapRestartsTheCountdown)
{
    struct Case {
        int energy, after;
        bool restarts;   // at or above the cap, regeneration waits a full period from now
    };
    for (const Case c : {Case{10, 0, false}, Case{200, 190, true}, Case{230, 220, true}}) {
        SCOPED_TRACE(c.energy);
        LD().ATP = c.energy;
        UI().atpCurTime = 12.0f;
        Map().textATPTime->SetActive(c.energy < 200);
        OpenPanel();
        EXPECT_EQ(Text(Panel().textLevel), "Level 3");
        EXPECT_EQ(Text(Panel().textAtp), "-10");
        PressStart();
        EXPECT_EQ(LD().ATP, c.after);
        EXPECT_EQ(Text(Map().textATP), std::to_string(c.after));
        EXPECT_TRUE(Map().textATPTime->ActiveSelf()) << "the countdown shows";
        if (c.restarts) {
            EXPECT_NEAR(UI().atpCurTime, 60.0f, 0.2f);
        }
        EXPECT_EQ(app.Store().GetInt("ATP", -1), c.after) << "the start is saved";
        EXPECT_TRUE(CloudShown());
        EXPECT_EQ(Step(), UIStep::SelectLevel) << "the map stays until the cloud is in";
        app.RunFor(1.0f);
        EXPECT_EQ(Step(), UIStep::Game);
        EXPECT_EQ(GC().currentLevel, 2);
        BackFromBoard();
    }
    // Energy at 220 after the last start: the countdown stands still until energy drops below 200.
    const float countdown = UI().atpCurTime;
    app.RunFor(1.0f);
    EXPECT_EQ(UI().atpCurTime, countdown);
}

TEST_F(StartPanel, TooLittleEnergyAsksForTheAdvertWhoseRewardStartsTheRun)
{
    LD().ATP = 9;
    OpenPanel();
    PressStart();
    EXPECT_EQ(AdvertsAsked("1"), 1);
    EXPECT_EQ(LD().ATP, 9);
    EXPECT_FALSE(CloudShown());
    EXPECT_TRUE(PanelOpen()) << "an advert not watched changes nothing";
    EXPECT_TRUE(Panel().isClick) << "the player may ask again";

    // Watched: +20, then the start spends 10.
    app.Host().Answer("SuccessRewardAd", "1");
    app.Step(1);
    EXPECT_EQ(LD().ATP, 19);
    EXPECT_TRUE(CloudShown());
    app.RunFor(1.0f);
    EXPECT_EQ(Step(), UIStep::Game);

    // A reward that comes back once the panel is gone only adds its energy.
    BackFromBoard();
    ASSERT_FALSE(PanelOpen());
    app.Host().Answer("SuccessRewardAd", "1");
    app.Step(1);
    EXPECT_EQ(LD().ATP, 39);
    EXPECT_FALSE(CloudShown());
    EXPECT_EQ(Step(), UIStep::SelectLevel);
}

// A level that costs more than the energy with the reward: the start asks for the advert again.
TEST_F(StartPanel, ARewardThatStillFallsShortAsksForAnotherAdvert)
{
    LD().ATP = 9;
    OpenPanel();
    Panel().atpNum = 50;
    PressStart();
    ASSERT_EQ(AdvertsAsked("1"), 1);
    app.Host().Answer("SuccessRewardAd", "1");
    app.Step(1);
    EXPECT_EQ(LD().ATP, 29);
    EXPECT_EQ(AdvertsAsked("1"), 2);
    EXPECT_FALSE(CloudShown());
    EXPECT_TRUE(PanelOpen());
}

TEST_F(StartPanel, ThePotionPulsesOnlyWhenEnergyIsShortAndFliesInForTwenty)
{
    struct Case {
        int energy, potions;
        bool pulses, grey;
    };
    for (const Case c : {Case{9, 1, true, false}, Case{10, 1, false, false}, Case{5, 0, false, true}}) {
        SCOPED_TRACE(c.energy * 10 + c.potions);
        LD().ATP = c.energy;
        LD().itemNum[0] = c.potions;
        OpenPanel();
        EXPECT_EQ(Panel().tween.IsPlaying(), c.pulses);
        EXPECT_EQ(Panel().imageAptHui->ActiveSelf(), c.grey);
        EXPECT_EQ(Text(Panel().textItemApt), std::to_string(c.potions));
        app.Tap(*Panel().btn2);
        app.RunFor(0.3f);
    }

    // One potion left at 9 energy: it flies to the energy label and adds 20 when it lands.
    LD().ATP = 9;
    LD().itemNum[0] = 1;
    OpenPanel();
    app.Tap(*Panel().buttonApt);
    EXPECT_EQ(LD().itemNum[0], 0);
    EXPECT_TRUE(Panel().imageAptHui->ActiveSelf());
    EXPECT_FALSE(Panel().tween.IsPlaying()) << "the pulse stops";
    EXPECT_NE(Panel().parentApt->FindDeep("AptFlyLevel"), nullptr);
    app.RunFor(0.4f);
    EXPECT_EQ(LD().ATP, 9);
    app.RunFor(0.2f);
    EXPECT_EQ(LD().ATP, 29);
    EXPECT_EQ(Text(Map().textATP), "29");
    EXPECT_EQ(app.Store().GetInt("ATP", -1), 29);
    EXPECT_EQ(app.Store().GetInt("itemNum0", -1), 0);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundStarUI"), 1);
    app.Step(1);
    EXPECT_EQ(Panel().parentApt->FindDeep("AptFlyLevel"), nullptr) << "the potion removes itself";

    // None left: a tip.
    app.Tap(*Panel().buttonApt);
    EXPECT_EQ(TipText(), "Item not enough,please get frome home");
    EXPECT_EQ(LD().ATP, 29);
}

TEST_F(StartPanel, ClosingGivesTheMapBackButNotToANewPlayer)
{
    OpenPanel();
    Map().StarWaits();   // the page's pieces hold their taps
    app.Tap(*Panel().btnClose);
    EXPECT_FALSE(PanelOpen());
    EXPECT_TRUE(Map().CanClick());

    // A new player's panel stays.
    LD().maxOpenLevel = 1;
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    app.Step(1);
    app.Tap(Button(0).GetNode());
    ASSERT_TRUE(PanelOpen());
    app.RunFor(0.2f);
    app.Tap(*Panel().btnClose);
    EXPECT_TRUE(PanelOpen());
}

TEST_F(StartPanel, LockedLevelsAndTipsKeepThePanelShut)
{
    app.Tap(Button(7).GetNode());
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(TipText(), "level not unlock");
    EXPECT_EQ(Button(7).aniBlack->Current(), "WJS-DJ");
    // While the tip shows, the map's buttons take no taps (the tip takes the first one itself).
    Map().ClickLevelButton(1);
    EXPECT_FALSE(PanelOpen());
    Button(1).ClickLevel();
    EXPECT_FALSE(PanelOpen());
    app.RunFor(3.1f);
    ASSERT_EQ(Step(), UIStep::SelectLevel);
    Map().ClickLevelButton(7);
    app.Step(1);
    EXPECT_EQ(TipText(), "level is lock");
    app.RunFor(3.1f);
    Map().ClickLevelButton(1);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(GC().currentLevel, 1);
}

// Energy spent on a start stays spent when the game starts again on the same store, however the
// session ended (a closed window, a signal, a reloaded page: no exit panel, well inside the two
// minutes of the periodic offline record); the time away counts from the save of the start.
TEST(EnergyAcrossStarts, EnergySpentStaysSpentWhenTheGameStartsAgain)
{
    cl::MemoryStore store;   // what the progress file keeps between two runs of the program
    store.SetInt("max level", 2);
    const auto onStore = [&store](cl::Scene& scene) {
        LocalData::Bind(store, *scene.GetServices().clock);
        SceneBuilder::Build("Game", scene);
    };
    TestApp::Options at;
    const auto energyShown = [](TestApp& app) {
        return app.Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>()->textATP->GetText()->String();
    };
    at.now = {2026, 6, 15, 10, 0, 5};
    {
        TestApp app(onStore, at);
        app.RunFor(UIManager::HideLogoDelay + 0.1f);
        SelectLevel& map = *app.Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>();
        ASSERT_EQ(energyShown(app), "100");
        app.Tap(map.PageButton(1)->GetNode());
        app.RunFor(0.2f);
        app.Tap(*map.panelStartGame->btn1);
        ASSERT_TRUE(app.RunUntil([] { return UIManager::GetInstance()->CurrentStep() == UIStep::Game; }, 3.0f));
        ASSERT_EQ(LocalData::GetInstance().ATP, 90);
        app.RunFor(20.0f);
        // The window closes: the program saves what it has, as every way out does.
        LocalData::GetInstance().SaveLocalData();
    }
    at.now = {2026, 6, 15, 10, 0, 50};
    {
        TestApp app(onStore, at);
        app.RunFor(UIManager::HideLogoDelay + 0.1f);
        EXPECT_EQ(LocalData::GetInstance().ATP, 90) << "no energy given back by the restart";
        EXPECT_EQ(energyShown(app), "90");
    }
    at.now = {2026, 6, 15, 10, 3, 0};
    {
        TestApp app(onStore, at);
        app.RunFor(UIManager::HideLogoDelay + 0.1f);
        EXPECT_EQ(LocalData::GetInstance().ATP, 96) << "three minutes away: +2 each";
    }
}
