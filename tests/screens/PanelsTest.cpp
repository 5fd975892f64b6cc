// The small panels: tips, pause, settings, the start menu and its exit confirmation, the advert
// loading overlay, the window keeper and the diagnostic labels.
#include <string>

#include "ScreensPlay.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "screens/NewBehaviourScript.h"
#include "screens/PausePanel.h"
#include "screens/SettingPanel.h"
#include "screens/Test_1.h"
#include "screens/TipsPanel.h"
#include "screens/ViewLoadAd.h"
#include "screens/WindowModel.h"

namespace {

using Panels = ScreensPlay;

TEST_F(Panels, TipClosesAfterThreeSecondsAndGivesBackItsStep)
{
    UI().ShowOrHideUI(UIStep::TipsPanel, true, "level not unlock");
    EXPECT_EQ(Step(), UIStep::TipsPanel);
    app.Step(1);
    EXPECT_TRUE(UI().tipsPanel->ActiveSelf());
    EXPECT_EQ(UI().tips->Text(), "level not unlock");
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundTips"), 1);
    // The map's buttons wait for the tip: the settings button is under it.
    app.RunFor(2.9f);
    EXPECT_TRUE(UI().tipsPanel->ActiveSelf());
    app.RunFor(0.15f);
    EXPECT_FALSE(UI().tipsPanel->ActiveSelf());
    EXPECT_EQ(Step(), UIStep::SelectLevel);
}

// The press that closes a tip is not lost: it goes on to the button under the tip, which takes it
// with its own step current again, whether the release comes in a later frame or the same one.
TEST_F(Panels, TipClosesAtTheNextPressButNotAtThePressThatRaisedIt)
{
    // A button that raises a tip as it is pressed.
    cl::Node& raiser = app.Find("Canvas")->AddChild("Raiser");
    raiser.sortOrder = 5000;
    raiser.SetLocalPosition({300.0f, -500.0f, 0.0f});
    raiser.AddPointerTarget({100.0f, 100.0f}).onPointerDown = [this](const cl::PointerEvent&) {
        UI().ShowOrHideUI(UIStep::TipsPanel, true, "star not enough");
    };
    app.GetScene().PointerDown({300.0f, -500.0f});
    app.Step(1);
    EXPECT_TRUE(UI().tipsPanel->ActiveSelf()) << "the press that raised it";
    app.GetScene().PointerUp({300.0f, -500.0f});
    app.Step(5);
    EXPECT_TRUE(UI().tipsPanel->ActiveSelf());
    // A button under the tip that acts only while the map's step is current.
    cl::Node& under = app.Find("Canvas")->AddChild("Under");
    under.sortOrder = UI().tipsPanel->sortOrder.value_or(0) - 1;
    under.SetLocalPosition({-300.0f, 500.0f, 0.0f});
    int acted = 0;
    under.AddPointerTarget({100.0f, 100.0f}).onClick = [this, &acted](const cl::PointerEvent&) {
        if (Step() == UIStep::SelectLevel) ++acted;
    };
    app.TapCanvas({-300.0f, 500.0f});
    EXPECT_FALSE(UI().tipsPanel->ActiveSelf());
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    EXPECT_EQ(acted, 1) << "the press that closed the tip pressed the button";

    // Press and release within one frame (a touchpad's tap): the same.
    UI().ShowOrHideUI(UIStep::TipsPanel, true, "star not enough");
    app.Step(2);
    app.GetScene().PointerDown({-300.0f, 500.0f});
    app.GetScene().PointerUp({-300.0f, 500.0f});
    app.Step(1);
    EXPECT_FALSE(UI().tipsPanel->ActiveSelf());
    EXPECT_EQ(acted, 2);
}

TEST_F(Panels, TipOverATipTakesItsPlaceAndKeepsTheFirstStep)
{
    UI().ShowOrHideUI(UIStep::TipsPanel, true, "get star X3");
    app.RunFor(2.0f);
    UI().ShowOrHideUI(UIStep::TipsPanel, true, "Please wait for a moment");
    app.Step(1);
    EXPECT_EQ(UI().tips->Text(), "Please wait for a moment");
    app.RunFor(2.0f);
    EXPECT_TRUE(UI().tipsPanel->ActiveSelf()) << "the second tip has its own 3 s";
    app.RunFor(1.1f);
    EXPECT_FALSE(UI().tipsPanel->ActiveSelf());
    EXPECT_EQ(Step(), UIStep::SelectLevel);
}

// A tip up while the cloud swaps the map for a board (a store notice, a map button pressed as the
// level starts): the tip closing leaves the board its step instead of giving back the map's.
TEST_F(Panels, ATipThatOutlivesTheScreenItInterruptedLeavesTheNewStep)
{
    UI().ShowOrHideUI(UIStep::TipsPanel, true, "Please wait for a moment");
    UI().ShowOrHideUI(UIStep::SelectLevel, false);
    UI().ShowOrHideUI(UIStep::Game, true);
    app.Step(1);
    ASSERT_TRUE(UI().tipsPanel->ActiveSelf());
    ASSERT_TRUE(app.RunUntil([this] { return !UI().tipsPanel->ActiveSelf(); }, 3.5f));
    EXPECT_EQ(Step(), UIStep::Game);
    EXPECT_TRUE(UI().game->ActiveSelf());
    EXPECT_FALSE(UI().selectLevel->ActiveSelf());
}

TEST_F(Panels, PauseAndResumeRestoreTheExactStateTheyInterrupted)
{
    OpenLevel(12, false, PerfectBoard());
    // The pause button: planning.
    app.TapCanvas(TestApp::TapPoint(*G().buttonHelp));
    ASSERT_EQ(Step(), UIStep::Pause);
    EXPECT_EQ(G().CurrentGameState(), GameState::GamePause);
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "");
    ASSERT_TRUE(app.Tap("Canvas/PausePanel/btnNo"));
    EXPECT_EQ(Step(), UIStep::Game);
    EXPECT_EQ(G().CurrentGameState(), GameState::GameWait);
    EXPECT_FALSE(UI().pausePanel->ActiveSelf());
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "sfx/MusicGame0");

    // A pause while the chain runs gives the chain back, and the run is then decided.
    app.TapCanvas(TestApp::TapPoint(*G().buttonShoot));
    ASSERT_EQ(G().CurrentGameState(), GameState::GameShoot);
    G().PauseGame();
    EXPECT_EQ(G().CurrentGameState(), GameState::GamePause);
    app.RunFor(1.0f);
    ASSERT_TRUE(app.Tap("Canvas/PausePanel/btnNo"));
    EXPECT_EQ(G().CurrentGameState(), GameState::GameShoot);
    EXPECT_TRUE(app.RunUntil([&] { return Step() == UIStep::Win || Step() == UIStep::Lose; }, 10.0f));
}

TEST_F(Panels, QuitFromPauseClearsTheRunAndShowsTheMap)
{
    OpenLevel(12, false, PerfectBoard());
    // Read once the level is open, so the later check covers the quit alone: it neither takes
    // energy nor gives it back.
    const int energy = LD().ATP;
    app.TapCanvas(TestApp::TapPoint(*G().buttonHelp));
    ASSERT_TRUE(app.Tap("Canvas/PausePanel/btnYse"));
    app.Step(1);
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    EXPECT_TRUE(UI().selectLevel->ActiveSelf());
    EXPECT_FALSE(UI().game->ActiveSelf());
    EXPECT_FALSE(UI().pausePanel->ActiveSelf());
    EXPECT_EQ(G().UnitCount(), 0);
    EXPECT_EQ(LD().ATP, energy);
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "sfx/MusicUI");
    // The panel's buttons do nothing off the pause step.
    app.Find("Canvas/PausePanel")->GetBehaviour<PausePanel>()->NoClick();
    // NoClick is called directly because the hidden panel cannot be tapped. Acting on it here
    // would move the step away from the map.
    EXPECT_EQ(Step(), UIStep::SelectLevel);
}

// Levels count from 0 in the code: index 3 is the fourth level and asks for nothing, index 4 is
// the fifth and asks for one advert.
TEST_F(Panels, PauseAsksForAnInterstitialFromTheFifthLevelOn)
{
    struct Case {
        int level;
        int adverts;
    };
    for (const Case c : {Case{3, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.level);
        // Clears the recorded host calls, so each case counts its own adverts only.
        app.Host().Clear();
        OpenLevel(c.level, false, PerfectBoard());
        app.TapCanvas(TestApp::TapPoint(*G().buttonHelp));
        ASSERT_EQ(Step(), UIStep::Pause);
        EXPECT_EQ(app.Host().CountActivity("ShowInterstitialAd"), c.adverts);
        // Quitting brings the map back, which leaves the next case a clean start for opening its
        // level.
        ASSERT_TRUE(app.Tap("Canvas/PausePanel/btnYse"));
        app.Step(1);
    }
}

TEST_F(Panels, SettingsToggleVibrationAndSoundWithMirroredArtAndClose)
{
    app.Tap("Canvas/SelectLevel/TopBar/btnSet");
    SettingPanel& set = *app.Find("Canvas/SettingPanel")->GetBehaviour<SettingPanel>();
    ASSERT_TRUE(set.GetNode().ActiveSelf());
    EXPECT_EQ(app.Host().CountActivity("ShowViewExit"), 1);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundUIShow"), 1);
    // Vibration off at start, sound on: mirrored shows on.
    EXPECT_EQ(set.btn0->LocalScale().x, 1.0f);
    // A negative x scale is the mirrored art, so -1 reads as on and 1 as off for both switches.
    EXPECT_EQ(set.btn1->LocalScale().x, -1.0f);
    app.Tap(*set.btn0);
    EXPECT_EQ(GC().stateZhen, 1);
    EXPECT_EQ(set.btn0->LocalScale().x, -1.0f);
    app.Tap(*set.btn0);
    EXPECT_EQ(GC().stateZhen, 0);
    EXPECT_EQ(set.btn0->LocalScale().x, 1.0f);
    app.Tap(*set.btn1);
    // The panel and the audio manager each hold a sound state. They have to change together, or
    // the art and what is heard would disagree.
    EXPECT_EQ(set.soundState, 0);
    EXPECT_EQ(AudioManager::GetInstance()->soundState, 0);
    EXPECT_EQ(set.btn1->LocalScale().x, 1.0f);
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "");
    app.Tap(*set.btn1);
    EXPECT_EQ(AudioManager::GetInstance()->soundState, 1);
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "sfx/MusicUI");

    // Either close button hides the panel and the host's exit view.
    for (cl::Node* close : {set.btn3, set.btnClose}) {
        app.Tap("Canvas/SelectLevel/TopBar/btnSet");
        ASSERT_TRUE(set.GetNode().ActiveSelf());
        // The count is taken after reopening, so the check below asks for exactly one more hide
        // call from this button, whatever came before.
        const int hides = app.Host().CountActivity("HideViewExit");
        app.Tap(*close);
        EXPECT_FALSE(set.GetNode().ActiveSelf());
        EXPECT_EQ(app.Host().CountActivity("HideViewExit"), hides + 1);
    }
    app.Tap("Canvas/SelectLevel/TopBar/btnSet");
    // Tried last because this button asks the host to quit instead of closing the panel.
    app.Tap(*set.btn2);
    EXPECT_TRUE(app.Host().QuitRequested());
}

// Started muted (--mute): the game starts with its sound off and the settings switch says so; the
// switch turned on brings the sound, the menu music the map is at included, and off again holds.
TEST(MutedStart, TheSoundSwitchShowsOffAndTheSoundFollowsIt)
{
    TestApp::Options muted;
    muted.mute = true;
    TestApp app(muted);
    LocalData::GetInstance().maxOpenLevel = 5;   // the settings open from the second level on
    app.RunFor(UIManager::HideLogoDelay + 0.1f);
    EXPECT_EQ(AudioManager::GetInstance()->soundState, 0);
    EXPECT_TRUE(app.Audio().OneShots().empty());
    EXPECT_EQ(app.Audio().RunningMusic(cl::AudioChannel::Music), "") << "no track started";
    app.Tap("Canvas/SelectLevel/TopBar/btnSet");
    SettingPanel& set = *app.Find("Canvas/SettingPanel")->GetBehaviour<SettingPanel>();
    ASSERT_TRUE(set.GetNode().ActiveSelf());
    EXPECT_EQ(set.soundState, 0);
    EXPECT_EQ(set.btn1->LocalScale().x, 1.0f) << "the switch shows off";
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundButtonClick"), 0);

    app.Tap(*set.btn1);
    EXPECT_EQ(AudioManager::GetInstance()->soundState, 1);
    EXPECT_FALSE(app.Audio().Muted());
    EXPECT_EQ(set.btn1->LocalScale().x, -1.0f);
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "sfx/MusicUI");
    app.Tap(*set.btn1);
    EXPECT_EQ(AudioManager::GetInstance()->soundState, 0);
    EXPECT_EQ(set.btn1->LocalScale().x, 1.0f);
    EXPECT_EQ(app.Audio().AudibleMusic(cl::AudioChannel::Music), "");
    const int clicks = app.Audio().CountOneShots("sfx/SoundButtonClick");
    app.Tap(*set.btn0);
    EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundButtonClick"), clicks) << "off holds";
}

TEST_F(Panels, StartMenuAndExitConfirmationActOnlyOnTheirSteps)
{
    UI().ShowOrHideUI(UIStep::StartMenu, true);
    app.Step(1);
    // The question's buttons act only on its step: a yes pressed in the frame its no was, with the
    // question on its way out, does nothing.
    app.Tap("Canvas/StartMenu/buttonExit");
    ASSERT_EQ(Step(), UIStep::ExitPanel);
    for (const char* button : {"Canvas/ExitPanel/ButtonNo", "Canvas/ExitPanel/ButtonYes"}) {
        const cl::Vec2 at = TestApp::TapPoint(*app.Find(button));
        app.GetScene().PointerDown(at);
        app.GetScene().PointerUp(at);
    }
    app.Step(1);
    EXPECT_FALSE(app.Host().QuitRequested());
    EXPECT_EQ(Step(), UIStep::StartMenu);

    LD().coin = 42;
    app.Tap("Canvas/StartMenu/buttonExit");
    EXPECT_EQ(Step(), UIStep::ExitPanel);
    EXPECT_EQ(app.Store().GetInt("coin", 0), 42) << "progress saved before the question";
    app.Tap("Canvas/ExitPanel/ButtonNo");
    EXPECT_EQ(Step(), UIStep::StartMenu);
    EXPECT_FALSE(UI().exitPanel->ActiveSelf());

    app.Tap("Canvas/StartMenu/buttonExit");
    LD().coin = 43;
    app.Clock().Set({2026, 6, 15, 9, 5, 0});
    app.Tap("Canvas/ExitPanel/ButtonYes");
    EXPECT_TRUE(app.Host().QuitRequested());
    EXPECT_EQ(app.Store().GetInt("coin", 0), 43);
    EXPECT_EQ(app.Store().GetInt("saveHour", -1), 9);
    EXPECT_EQ(app.Store().GetInt("saveMinu", -1), 5);

    // Start leads to the map.
    app.Host().Clear();
    UI().ShowOrHideUI(UIStep::ExitPanel, false);
    app.Step(1);
    ASSERT_EQ(Step(), UIStep::StartMenu) << "the start menu under the question";
    app.Tap("Canvas/StartMenu/buttonStart");
    EXPECT_EQ(Step(), UIStep::SelectLevel);
    EXPECT_FALSE(UI().startMenu->ActiveSelf());
}

TEST_F(Panels, LoadingOverlayCannotBeDismissedInItsFirstFiveSeconds)
{
    cl::Node& overlay = *app.Find("Canvas/ViewLoadAd");
    ViewLoadAd& view = *overlay.GetBehaviour<ViewLoadAd>();
    overlay.SetActive(true);
    // Presses on both sides of the limit: the one at about 4.9 s is ignored, the one just past 5 s
    // closes the overlay.
    app.RunFor(4.9f);
    app.TapCanvas({0.0f, 0.0f});
    EXPECT_TRUE(overlay.ActiveSelf());
    app.RunFor(0.2f);
    app.TapCanvas({0.0f, 0.0f});
    EXPECT_FALSE(overlay.ActiveSelf());
    // Closing by a press puts the time back to 0, so the next showing has its full five seconds
    // again.
    EXPECT_EQ(view.time, 0.0f);
    // Time caps at 10 and is kept while hidden.
    overlay.SetActive(true);
    app.RunFor(12.0f);
    EXPECT_EQ(view.time, ViewLoadAd::MaxTime);
    // Hidden directly, not by a press, so the time is not reset, and the second that follows adds
    // nothing to it.
    overlay.SetActive(false);
    app.RunFor(1.0f);
    EXPECT_EQ(view.time, ViewLoadAd::MaxTime);
}

TEST_F(Panels, WindowKeepsNineBySixteen)
{
    struct Case {
        int w, h;
        const char* asked;   // "" when nothing is asked
    };
    // Too wide keeps the width: 800 x 16 / 9 = 1422. Too tall keeps the height: 1200 x 9 / 16 =
    // 675. The last two are 9:16 already, so no call may be made.
    const Case cases[] = {{800, 960, "800x1422"}, {540, 1200, "675x1200"}, {540, 960, ""}, {720, 1280, ""}};
    WindowModel& model = *app.GetScene().Find("UIManager")->GetBehaviour<WindowModel>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Each case starts from the same remembered size, which differs from all the sizes tried,
        // so no case depends on the one before it.
        model.screenWidth = 768;
        model.screenHeight = 1170;
        app.Host().Clear();
        app.Host().SetWindowSize(c.w, c.h);
        app.Step(1);
        std::string asked;
        // The last request wins; with none made, the text stays empty and matches the cases that
        // expect no call.
        for (const auto& call : app.Host().Calls())
            if (call.method == "SetResolution") asked = call.argument;
        EXPECT_EQ(asked, c.asked);
    }
}

TEST(Diagnostics, ClockLabelAndFrameRateLabel)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // (Half a second past each whole second, as frame times add up in single precision.)
    for (const Case c : {Case{5.5f, "00:00:05"}, Case{125.5f, "00:02:05"}, Case{3725.5f, "01:02:05"},
                         Case{86399.5f, "23:59:59"}, Case{86400.5f, "00:00:00"}}) {
        SCOPED_TRACE(c.text);
        TestApp app;
        Test_1& clock = *app.Find("Canvas/Diagnostics/Test_1")->GetBehaviour<Test_1>();
        // Starts the timer one second short and lets the app run that second, so the day's end is
        // reached without simulating a day. 86400 s is 24 h, where the label starts again from
        // zero.
        clock.m_Timer = c.seconds - 1.0f;
        app.RunFor(1.0f);
        EXPECT_EQ(app.Find("Canvas/Diagnostics/Test_1")->GetText()->String(), c.text);
    }
    TestApp app;
    EXPECT_EQ(app.Host().TargetFrameRate(), NewBehaviourScript::TargetFrameRate);
    // Slightly over a second, so that the label has a full second of frames to report.
    app.RunFor(1.1f);
    const std::string fps = app.Find("Canvas/Diagnostics/NewBehaviourScript")->GetText()->String();
    EXPECT_TRUE(fps == "Debug:FPS: 60" || fps == "Debug:FPS: 59") << fps << " at 60 frames a second";
    EXPECT_GT(app.Find("Canvas/Diagnostics")->LocalPosition().x, cl::CanvasWidth / 2.0f) << "off the canvas";
}

} // namespace
