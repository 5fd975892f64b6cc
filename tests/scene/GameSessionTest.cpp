// The game session as the desktop and the page run it, on devices of the test's own: a level
// played straight away (--level, ?level=) leaves every stored value as it found it, however it
// spends and saves on the way.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "TestApp.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/StandInHost.h"
#include "platform/headless/HeadlessResources.h"
#include "platform/headless/MemoryFiles.h"
#include "platform/headless/MemoryStore.h"
#include "platform/headless/RecordingAudio.h"
#include "scene/GameSession.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

class SessionHost final : public cl::StandInHost {
public:
    SessionHost() : StandInHost(stdout) {}
    void Vibrate() override {}
    bool WindowSize(int& width, int& height) const override {
        width = 540;
        height = 960;
        return true;
    }
    void SetResolution(int, int) override {}
};

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        LocalData::ResetForTests();
        GameController::ResetForTests();
        resources.SetAcceptAll(true);
    }
    void TearDown() override {
        session.reset();
        LocalData::ResetForTests();
        GameController::ResetForTests();
    }
    void Open(std::optional<int> level) {
        GameSession::Options options;
        options.clipFolder = TestApp::ClipFolder();
        options.opening.level = level;
        options.seed = 3;
        session = std::make_unique<GameSession>(GameSession::Devices{store, audio, host, files, resources}, options);
        std::string error;
        ASSERT_TRUE(session->LoadFirstScene(error)) << error;
    }
    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += TestApp::FrameTime) {
            session->Step(TestApp::FrameTime);
            session->LoadPendingScene();
        }
    }
    void Tap(const cl::Node& node) {
        const cl::Vec2 at = TestApp::TapPoint(node);
        session->GetScene().PointerDown(at);
        RunFor(TestApp::FrameTime);
        session->GetScene().PointerUp(at);
        RunFor(TestApp::FrameTime);
    }

    cl::MemoryStore store;
    cl::RecordingAudio audio;
    SessionHost host;
    cl::MemoryFiles files;
    cl::HeadlessResources resources;
    std::unique_ptr<GameSession> session;
};

// Level 6 played straight away spends a win help (saved at once in play), pauses (a screen change,
// saved in play) and ends with the program's last save: the store holds what it held, the day's
// refill and date included.
TEST_F(Session, ALevelPlayedStraightAwayLeavesTheStoreAsItFoundIt) {
    store.SetString("strTodayDate", "2001:01:01");   // a new day: the load refills in memory
    store.SetInt("max level", 40);
    store.SetInt("ATP", 30);
    store.SetInt("itemNum1", 3);
    store.SetInt("GuidZhiYin", 1);
    const auto before = store.Values();
    Open(5);
    RunFor(1.5f);
    const Game& board = *UIManager::GetInstance()->board;
    ASSERT_EQ(board.CurrentGameState(), GameState::GameWait);
    Tap(*board.buttonWinHelp);
    EXPECT_EQ(LocalData::GetInstance().itemNum[1], 2) << "the run spends as it would";
    RunFor(4.0f);
    Tap(*board.buttonHelp);
    ASSERT_EQ(UIManager::GetInstance()->CurrentStep(), UIStep::Pause);
    RunFor(0.5f);
    session->SaveProgress();
    EXPECT_EQ(store.Values(), before);
}

// A normal start on the same store saves as it plays: the day's refill reaches the store at once
// at the first change of screen.
TEST_F(Session, ANormalStartSavesAsItPlays) {
    store.SetString("strTodayDate", "2001:01:01");
    store.SetInt("max level", 40);
    store.SetInt("ATP", 30);
    Open(std::nullopt);
    RunFor(7.0f);
    session->SaveProgress();
    EXPECT_EQ(store.GetInt("ATP", 0), 100);
    EXPECT_NE(store.GetString("strTodayDate", ""), "2001:01:01");
}

// Progress is saved as the screen changes, once a change: not every frame, not when the screen
// shown is shown again, and not for a panel of the map's that has no step.
TEST_F(Session, ProgressIsSavedOnceAtEachChangeOfScreen) {
    store.SetInt("max level", 40);
    Open(std::nullopt);
    RunFor(7.0f);   // the logo scene, then the map under the start-up picture
    UIManager& ui = *UIManager::GetInstance();
    ASSERT_EQ(ui.CurrentStep(), UIStep::SelectLevel);
    const int before = store.FlushCount();
    ui.ShowOrHideUI(UIStep::SelectLevel, true);
    RunFor(0.5f);
    Tap(*ui.selectLevel->FindDeep("btnSet"));
    RunFor(0.5f);
    EXPECT_EQ(store.FlushCount(), before);
    ui.ShowOrHideUI(UIStep::TipsPanel, true, "level not unlock");
    RunFor(TestApp::FrameTime);
    EXPECT_EQ(store.FlushCount(), before + 1) << "the tip's step";
    RunFor(3.5f);
    EXPECT_EQ(ui.CurrentStep(), UIStep::SelectLevel);
    EXPECT_EQ(store.FlushCount(), before + 2) << "the map's step again";
}

} // namespace
