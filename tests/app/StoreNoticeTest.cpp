// What the progress store has to tell the player reaches the screen as a tip, once, at start-up.
#include <gtest/gtest.h>

#include "TestApp.h"
#include "platform/headless/MemoryStore.h"
#include "scene/SceneBuilder.h"
#include "screens/TipsPanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

// A memory store with one notice to hand out.
class NoticeStore final : public cl::KeyValueStore {
public:
    int GetInt(const std::string& key, int d) const override { return inner.GetInt(key, d); }
    std::string GetString(const std::string& key, const std::string& d) const override { return inner.GetString(key, d); }
    bool HasKey(const std::string& key) const override { return inner.HasKey(key); }
    void SetInt(const std::string& key, int value) override { inner.SetInt(key, value); }
    void SetString(const std::string& key, const std::string& value) override { inner.SetString(key, value); }
    void DeleteKey(const std::string& key) override { inner.DeleteKey(key); }
    bool Flush() override { return inner.Flush(); }
    // Counts the call, then hands out the text and leaves notice empty in one step, so a second
    // call returns "" but still raises taken.
    std::string TakeNotice() override {
        ++taken;
        return std::exchange(notice, "");
    }

    cl::MemoryStore inner;
    std::string notice = "Progress cannot be saved because the progress folder is read-only.";
    int taken = 0;
};

TEST(StoreNotice, ShownOnceAsATipWhenTheGameStarts) {
    // Declared before app, so it is destroyed after it and the reference bound below stays valid
    // for the app's whole life.
    NoticeStore store;
    TestApp::Options options;
    TestApp app(
        [&store](cl::Scene& scene) {
            // Bound before the scene is built, so the notice is already in place when the game
            // starts.
            LocalData::Bind(store, *scene.GetServices().clock);
            SceneBuilder::Build("Game", scene);
        },
        options);
    app.Step(1);
    UIManager* ui = UIManager::GetInstance();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->CurrentStep(), UIStep::TipsPanel);
    EXPECT_EQ(ui->tips->Text(), "Progress cannot be saved because the progress folder is read-only.");
    // Checked before the direct TakeNotice call at the end, which would raise the count to 2.
    EXPECT_EQ(store.taken, 1);
    // Long enough for the tip, still up after the first step, to close by itself.
    app.RunFor(3.5f);
    EXPECT_EQ(ui->CurrentStep(), UIStep::SelectLevel) << "the tip closes and gives the step back";
    EXPECT_EQ(store.TakeNotice(), "") << "handed out once";
}

TEST(StoreNotice, NoNoticeNoTip) {
    TestApp app;
    app.Step(1);
    ASSERT_NE(UIManager::GetInstance(), nullptr);
    EXPECT_EQ(UIManager::GetInstance()->CurrentStep(), UIStep::SelectLevel);
    // The step alone would not show a text that was set without the panel opening.
    EXPECT_TRUE(UIManager::GetInstance()->tips->Text().empty());
}

} // namespace
