// The screen manager: the normal start, switching by step, the click blocker, the energy tick and
// the cloud transition.
#include <string>
#include <vector>

#include "ScreensPlay.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "screens/PanelCloud.h"

namespace {

using Manager = ScreensPlay;

// Every screen root the manager switches, with its step.
std::vector<std::pair<UIStep, cl::Node*>> Screens(UIManager& ui) {
    // The order of the list is fixed, so two snapshots taken through it can be compared position
    // by position.
    return {{UIStep::StartMenu, ui.startMenu}, {UIStep::ExitPanel, ui.exitPanel}, {UIStep::SelectLevel, ui.selectLevel},
            {UIStep::TipsPanel, ui.tipsPanel}, {UIStep::Game, ui.game},           {UIStep::Pause, ui.pausePanel},
            {UIStep::Win, ui.winPanel},        {UIStep::Lose, ui.losePanel},      {UIStep::Shop, ui.shopPanel}};
}

TEST(NormalStart, LogoSceneThenTheMapUnderTheStartUpLogo)
{
    TestApp::Options options;
    options.scene = "Logo";
    TestApp app(options);
    app.RunFor(2.4f);
    EXPECT_EQ(app.Screens(), nullptr) << "still the logo scene";
    EXPECT_FALSE(app.Store().WasRead("ATP"));
    app.RunFor(0.2f);
    ASSERT_NE(app.Screens(), nullptr) << "the game scene follows after 2.5 s";
    UIManager& ui = *app.Screens();
    EXPECT_TRUE(app.Store().WasRead("ATP")) << "progress loads as the manager is created";
    app.Step(1);
    EXPECT_EQ(ui.CurrentStep(), UIStep::SelectLevel);
    EXPECT_TRUE(ui.Logo->ActiveSelf());
    EXPECT_GE(ui.logoIndex, 1);
    EXPECT_LE(ui.logoIndex, UIManager::LogoCount);
    EXPECT_EQ(ui.materialLogo->GetSprite()->texture, "MaterialTexture/" + std::to_string(ui.logoIndex));
    EXPECT_TRUE(ui.selectLevel->ActiveInHierarchy()) << "the map lies under the logo";
    EXPECT_FALSE(ui.objClickNotRect->ActiveSelf());
    EXPECT_NE(app.Audio().AudibleMusic(cl::AudioChannel::Music), "sfx/MusicUI");
    app.Tap("Canvas/SelectLevel/panelBtn/Level1");
    EXPECT_FALSE(app.Find("Canvas/SelectLevel/panelStartGame")->ActiveSelf()) << "the map under the logo takes no taps";
    app.RunFor(3.4f);
    EXPECT_FALSE(ui.Logo->ActiveSelf());
    EXPECT_FALSE(ui.objTips->ActiveSelf());
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "sfx/MusicUI");
}

// The step is the topmost screen's: asked for, a panel over the map is current at once and shows
// at the end of the frame's logic; hidden, the map under it is current again.
TEST_F(Manager, TheStepIsTheTopmostScreensAndShowsAtTheEndOfTheFrame)
{
    // Screens shown without a run to initialise: the ones whose showing is only a switch.
    for (const auto& [step, root] : Screens(UI())) {
        if (step == UIStep::SelectLevel || step == UIStep::Game || step == UIStep::Win || step == UIStep::Lose ||
            step == UIStep::TipsPanel)
            continue;
        SCOPED_TRACE(static_cast<int>(step));
        UI().ShowOrHideUI(step, true);
        EXPECT_EQ(Step(), step);
        EXPECT_FALSE(root->ActiveSelf());
        app.Step(1);
        EXPECT_TRUE(root->ActiveSelf());
        UI().ShowOrHideUI(step, false);
        EXPECT_EQ(Step(), UIStep::SelectLevel);
        app.Step(1);
        EXPECT_FALSE(root->ActiveSelf());
        EXPECT_EQ(Step(), UIStep::SelectLevel);
    }
    // Of two panels on one layer, the later in the table lies over: the exit question over the
    // start menu.
    UI().ShowOrHideUI(UIStep::ExitPanel, true);
    UI().ShowOrHideUI(UIStep::StartMenu, true);
    app.Step(1);
    EXPECT_EQ(Step(), UIStep::ExitPanel);
}

TEST_F(Manager, AStepOutsideTheTableSwitchesNothing)
{
    std::vector<bool> before;
    for (const auto& [step, root] : Screens(UI())) before.push_back(root->ActiveSelf());
    UI().ShowOrHideUI(static_cast<UIStep>(9), true);
    UI().ShowOrHideUI(static_cast<UIStep>(-1), false);
    app.Step(1);
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    std::vector<bool> after;
    for (const auto& [step, root] : Screens(UI())) after.push_back(root->ActiveSelf());
    EXPECT_EQ(after, before);
}

// The requests of a frame are carried out in their order, once each, where its logic ends: the
// map hidden and shown again initialises once; a screen a delayed call shows starts its tweens in
// that frame (the map's strip is in place 0.1 s after it shows, as before the requests waited).
TEST_F(Manager, AFramesRequestsAreCarriedOutInOrderBeforeItsTweens)
{
    cl::Node& strip = *UI().selectLevel->FindDeep("buttonPage");
    LD().ATP = 120;
    UI().ShowOrHideUI(UIStep::SelectLevel, false);
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    EXPECT_EQ(TextOf("Canvas/SelectLevel/TopBar/textATP"), "100") << "not yet initialised";
    app.Step(1);
    EXPECT_TRUE(UI().selectLevel->ActiveSelf());
    EXPECT_EQ(TextOf("Canvas/SelectLevel/TopBar/textATP"), "120");
    app.RunFor(0.5f);

    const float from = strip.WorldPosition().y;
    UI().Invoke("ShowTheMap", 2.0f * TestApp::FrameTime, [this] { UI().ShowOrHideUI(UIStep::SelectLevel, true); });
    app.Step(2);   // the call is due in the second frame: the strip starts to move in it
    EXPECT_NE(strip.WorldPosition().y, from);
    app.Step(5);
    const float to = strip.WorldPosition().y;
    app.Step(1);
    EXPECT_EQ(strip.WorldPosition().y, to) << "in place 0.1 s after the map shows";
}

TEST_F(Manager, ShowingTheMapInitialisesItAndHidingTheBoardStartsTheMenuMusic)
{
    LD().ATP = 137;
    UI().ShowOrHideUI(UIStep::SelectLevel, true);
    app.Step(1);
    EXPECT_EQ(TextOf("Canvas/SelectLevel/TopBar/textATP"), "137");
    // Even when the board was already hidden.
    ASSERT_FALSE(UI().game->ActiveSelf());
    app.Audio().ClearEvents();
    UI().ShowOrHideUI(UIStep::Game, false);
    app.Step(1);
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "sfx/MusicUI");
    EXPECT_FALSE(app.Audio().Events().empty());
}

TEST_F(Manager, ClickBlockerStopsTapsForOneSecond)
{
    UI().SetClickNotShow();
    EXPECT_TRUE(UI().objClickNotRect->ActiveSelf());
    EXPECT_EQ(UI().timeClickNot, 1.0f);
    app.Tap("Canvas/SelectLevel/TopBar/btnSet");
    EXPECT_FALSE(app.Find("Canvas/SettingPanel")->ActiveSelf()) << "the tap met the blocker";
    // Still blocked after 0.9 s; the further 0.1 s completes the one second set in timeClickNot.
    app.RunFor(0.9f);
    EXPECT_TRUE(UI().objClickNotRect->ActiveSelf());
    app.RunFor(0.1f);
    EXPECT_FALSE(UI().objClickNotRect->ActiveSelf());
    app.Tap("Canvas/SelectLevel/TopBar/btnSet");
    EXPECT_TRUE(app.Find("Canvas/SettingPanel")->ActiveSelf());
}

TEST_F(Manager, EnergyRegeneratesToTheCapAndIdlesAboveIt)
{
    struct Case {
        int energy;
        int after;
        bool countdownShown;
    };
    // A gain is 2 but stops at the cap of 200: 199 gives 200, not 201, and 198 lands on it
    // exactly. Reaching the cap hides the countdown, while at 250 the tick leaves energy and
    // labels as they were.
    for (const Case c : {Case{199, 200, false}, Case{198, 200, false}, Case{150, 152, true}, Case{250, 250, true}}) {
        SCOPED_TRACE(c.energy);
        // Both labels are switched on first, so a hidden one was hidden by the tick.
        for (cl::Node* n : UI().textATPTime) n->SetActive(true);
        LD().ATP = c.energy;
        // 0.01 s is less than one frame at 60 frames a second, so the single step below runs the
        // countdown out.
        UI().atpCurTime = 0.01f;
        UI().saveTime = 0.0f;
        app.Step(1);
        EXPECT_EQ(LD().ATP, c.after);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(UI().textATPTime[i]->ActiveSelf(), c.countdownShown) << i;
            if (c.energy < 200) {
                EXPECT_EQ(UI().textATP[i]->GetText()->String(), std::to_string(c.after)) << i;
                EXPECT_EQ(UI().textATPTime[i]->GetText()->String(), "00:60") << "right after a gain";
            }
        }
        if (c.energy >= 200) {
            EXPECT_EQ(UI().atpCurTime, 0.01f) << "no countdown above the cap";
            EXPECT_EQ(UI().saveTime, 0.0f);
        }
    }
}

TEST_F(Manager, CountdownReadsWholeSecondsAndSavesTheOfflineTimeEveryTwoMinutes)
{
    // The fraction is dropped, not rounded: 59.5 reads 59, and 0.2 already reads 00:00 before the
    // gain comes.
    EXPECT_EQ(UIManager::CountdownText(9.99f), "00:09");
    EXPECT_EQ(UIManager::CountdownText(10.0f), "00:10");
    EXPECT_EQ(UIManager::CountdownText(59.5f), "00:59");
    EXPECT_EQ(UIManager::CountdownText(0.2f), "00:00");
    LD().ATP = 100;
    // The clock is expected to stand still while game time runs: after two minutes of play the
    // saved minute is still 37.
    app.Clock().Set({2026, 6, 15, 14, 37, 0});
    // SetUp has already run frames, so the count towards the save is restarted here. 119 s stays
    // short of two minutes, and 1.1 s more makes 120.1 s.
    UI().saveTime = 0.0f;
    app.RunFor(119.0f);
    EXPECT_FALSE(app.Store().HasKey("saveHour"));
    app.RunFor(1.1f);
    EXPECT_EQ(app.Store().GetInt("saveHour", -1), 14);
    EXPECT_EQ(app.Store().GetInt("saveMinu", -1), 37);
    EXPECT_EQ(LD().ATP, 104) << "two gains in two minutes";
    EXPECT_EQ(TextOf("Canvas/SelectLevel/TopBar/textATP"), "104");
}

TEST_F(Manager, CloudComesInHoldsAndLeavesOnItsTimes)
{
    PanelCloud& cloud = *UI().cloud;
    cl::ClipPlayer& clips = *cloud.ani;
    UI().ShowCloud(2.0f);
    EXPECT_TRUE(UI().panelCloud->ActiveSelf());
    EXPECT_TRUE(cloud.isStart);
    EXPECT_EQ(clips.Current(), "JiaZaiZhong-JingRu");
    UI().ShowCloud(5.0f);   // ignored while one runs
    EXPECT_EQ(cloud.time, 2.0f);
    // The cloud takes about 1 s to come in, holds for the 2 s asked for and leaves in about 0.5 s.
    // The checks fall at 1.05, 2.95, 3.05, 3.45 and 3.55 s, on either side of the later changes.
    app.RunFor(1.05f);
    EXPECT_EQ(clips.Current(), "JiaZaiZhong-ChiXu");
    app.RunFor(1.9f);
    EXPECT_EQ(clips.Current(), "JiaZaiZhong-ChiXu");
    app.RunFor(0.1f);
    EXPECT_EQ(clips.Current(), "JiaZaiZhong-Chu");
    app.RunFor(0.4f);
    EXPECT_TRUE(UI().panelCloud->ActiveSelf());
    app.RunFor(0.1f);
    EXPECT_FALSE(UI().panelCloud->ActiveSelf());
    EXPECT_FALSE(cloud.isStart);
    // Covering the whole canvas while it holds, and keeping taps from what lies under it.
    UI().ShowCloud(1.0f);
    // 1.1 s lies inside the hold, which runs from about 1 s to 2 s.
    app.RunFor(1.1f);
    const cl::Node* hit = app.GetScene().Raycast({0.0f, -280.0f});
    EXPECT_EQ(hit, UI().panelCloud);
}

} // namespace
