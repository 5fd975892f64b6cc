// The advert bridge between the game and the host: requests go to the host by name, answers come
// back between frames and are dispatched by tag; the stand-in host shows the loading overlay, the
// game's advert card and answers; a host without an activity leaves every advert button inert;
// random answers at random moments never break the game.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ScreensPlay.h"
#include "bridges/AndroidADAPI.h"
#include "home/ViewHome.h"
#include "levelmap/SelectLevel.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Wiring.h"
#include "screens/ViewStandInAd.h"
#include "screens/TipsPanel.h"

namespace {

class Adverts : public ScreensPlay {
protected:
    void Answer(const std::string& method, const std::string& tag) {
        app.Host().Answer(method, tag);
        // The host answers after a frame; a screen the answer asks for shows in the next.
        app.Step(2);
    }
    SelectLevel& Map() { return *app.Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>(); }
    ViewStandInAd& Card() { return *app.Find("Canvas/ViewStandInAd")->GetBehaviour<ViewStandInAd>(); }
    bool CardShown() { return Card().card->ActiveInHierarchy(); }
    bool LoadShown() { return Shown("Canvas/ViewLoadAd"); }

    struct Snapshot {
        int atp, stars;
        std::array<int, 7> items;
        UIStep step;
        std::size_t hostCalls;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() { return {LD().ATP, LD().starNum, LD().itemNum, Step(), app.Host().Calls().size()}; }
};

TEST_F(Adverts, OnlyTheTagsOfTheTableGrantAnything)
{
    LD().ATP = 100;
    const Snapshot before = Take();
    for (const char* tag : {"7", "", "00", "0 ", "2", "١"}) Answer("SuccessRewardAd", tag);
    for (const char* tag : {"0", "1", "4", "5", "6"}) Answer("FailedRewardAd", tag);
    Answer("RewardAd", "0");
    Answer("", "0");
    EXPECT_TRUE(Take() == before);
    EXPECT_FALSE(Shown("Canvas/TipsPanel"));

    // The star advert pays on the map too; the tip is the home's own.
    Answer("SuccessRewardAd", "6");
    EXPECT_EQ(LD().starNum, before.stars + 3);
    EXPECT_FALSE(Shown("Canvas/TipsPanel"));
    app.Tap(*Map().btnHome);
    app.RunFor(0.5f);
    ASSERT_TRUE(Map().viewHome->GetNode().ActiveInHierarchy());
    Answer("SuccessRewardAd", "6");
    EXPECT_EQ(LD().starNum, before.stars + 6);
    ASSERT_TRUE(Shown("Canvas/TipsPanel"));
    EXPECT_EQ(UI().tips->Text(), "get star X3");
}

TEST_F(Adverts, TheHostShowsAndHidesTheLoadingOverlay)
{
    Answer("ShowLoad", "whatever");
    EXPECT_TRUE(LoadShown());
    Answer("HideLoad", "");
    EXPECT_FALSE(LoadShown());
}

TEST_F(Adverts, TheStandInHostShowsItsAdvertAndAnswersWithTheTagItReceived)
{
    app.Host().UseStandIn(true);
    LD().ATP = 100;
    app.Tap(*Map().buttonAD);
    // Loading first, then the card with its countdown.
    ASSERT_TRUE(LoadShown());
    EXPECT_FALSE(CardShown());
    ASSERT_TRUE(app.RunUntil([&] { return CardShown(); }, 2.0f));
    EXPECT_FALSE(LoadShown());
    app.RunFor(1.5f);
    EXPECT_EQ(TextOf("Canvas/ViewStandInAd/Card/textTime"), "Reward in 4 s");
    EXPECT_EQ(LD().ATP, 100) << "nothing before the advert has run";
    ASSERT_TRUE(app.RunUntil([&] { return !CardShown(); }, 5.0f));
    app.Step(1);
    EXPECT_EQ(LD().ATP, 120);

    // Skipped: the host answers that it failed, and nothing is granted.
    app.Tap(*Map().buttonAD);
    ASSERT_TRUE(app.RunUntil([&] { return CardShown(); }, 2.0f));
    app.Tap(*Card().btnSkip);
    EXPECT_FALSE(CardShown());
    app.RunFor(6.0f);
    EXPECT_EQ(LD().ATP, 120);

    // Two requests in a row: each has its advert and its own reward.
    AndroidADAPI::GetInstance()->ShowRewardAd("0");
    AndroidADAPI::GetInstance()->ShowRewardAd("0");
    app.RunFor(13.0f);
    EXPECT_FALSE(app.Host().StandIn().Busy());
    EXPECT_EQ(LD().ATP, 160);

    // The pause's interstitial shows the card and grants nothing.
    OpenLevel(6, false, PerfectBoard());
    G().ClickHelp();
    ASSERT_EQ(app.Host().CountActivity("ShowInterstitialAd"), 1);
    app.Step(1);
    EXPECT_TRUE(CardShown());
    const Snapshot paused = Take();
    app.RunFor(3.5f);
    EXPECT_FALSE(CardShown());
    EXPECT_TRUE(Take() == paused);
}

TEST(AdvertHost, WithoutAnActivityEveryRequestOnlyLogs)
{
    TestApp app;
    app.Host().SetHasActivity(false);
    LocalData::GetInstance().maxOpenLevel = 12;
    LocalData::GetInstance().ATP = 100;
    app.RunFor(UIManager::HideLogoDelay + 0.1f);
    SelectLevel& map = *app.Find("Canvas/SelectLevel")->GetBehaviour<SelectLevel>();
    app.Tap(*map.buttonAD);
    app.Tap(*map.btnSet);
    AndroidADAPI& ads = *AndroidADAPI::GetInstance();
    EXPECT_EQ(ads.activity, nullptr);
    ads.ShowBannerAd();
    ads.ShowRewardAd("1");
    EXPECT_TRUE(app.Host().ActivityCalls().empty());
    EXPECT_EQ(LocalData::GetInstance().ATP, 100);
}

// Answers of every kind with every tag, at random moments of random play on every screen (keys
// included): the game keeps going, its counts stay sound and its wiring whole.
TEST(AdvertHost, RandomAnswersAtRandomMomentsBreakNothing)
{
    const std::vector<std::string> methods = {"SuccessRewardAd", "SuccessRewardAd", "SuccessRewardAd", "FailedRewardAd",
                                              "ShowLoad", "HideLoad", "Unknown", ""};
    const std::vector<std::string> tags = {"0", "1", "3", "4", "5", "6", "7", "", "44", "\xff\xfe", std::string(300, '4')};
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TestApp::Options options;
        options.seed = seed;
        options.handleType = 1;
        TestApp app(options);
        LocalData::GetInstance().maxOpenLevel = seed == 3 ? 150 : 12;   // 150 opens the hard mode
        cl::Random r(seed * 7919u);
        for (int frame = 0; frame < 60 * 50; ++frame) {
            switch (r.Range(0, 12)) {
            case 0: app.Host().Answer(methods[static_cast<std::size_t>(r.Range(0, static_cast<int>(methods.size())))],
                                      tags[static_cast<std::size_t>(r.Range(0, static_cast<int>(tags.size())))]);
                    break;
            case 1: app.TapCanvas({r.Range(-360.0f, 360.0f), r.Range(-640.0f, 640.0f)}); break;
            case 2: app.Press(static_cast<cl::Key>(r.Range(0, static_cast<int>(cl::Key::Count)))); break;
            default: app.Step(1); break;
            }
        }
        const LocalData& ld = LocalData::GetInstance();
        EXPECT_GE(ld.ATP, 0);
        for (int n : ld.itemNum) EXPECT_GE(n, 0);
        EXPECT_TRUE(cl::MissingReferences(app.GetScene()).empty());
    }
}

} // namespace
