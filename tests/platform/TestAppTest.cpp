// The headless harness itself: taps, drags, keys, scene loads.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "platform/Behaviour.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/headless/RecordingHost.h"

namespace {

// Runs the headless TestApp against a small hand-built screen and checks that taps, drags and keys
// arrive in the scene. BuildPanel wires the handlers to write into a Panel, which each test
// creates before the app, because the handlers keep a reference to it. TestApp finds nodes by
// path, turns actions into frames and counts them, and its host records the scene loads asked for.
// The last tests cover the empty scene, its services and the full game scene.
struct Panel {
    std::vector<std::string> log;
};

// A small screen: a button at (0, -200) with its pivot at the bottom-left corner, a draggable
// area, and a node that asks the host for a scene load on Escape.
void BuildPanel(cl::Scene& scene, Panel& panel) {
    cl::Node& canvas = scene.CreateRoot("Canvas");
    cl::Node& button = canvas.AddChild("Button");
    button.SetLocalPosition({0, -200, 0});
    cl::PointerTarget& t = button.AddPointerTarget({100, 60});
    // Puts the node's position at the corner of the target, which then spans x 0 to 100 and y -200
    // to -140. Its centre is (50, -170), so a tap on the node's own position would be told apart.
    t.pivot = {0.0f, 0.0f};
    t.onClick = [&panel](const cl::PointerEvent& e) {
        panel.log.push_back("click " + std::to_string(static_cast<int>(e.canvasPosition.x)) + "," +
                            std::to_string(static_cast<int>(e.canvasPosition.y)));
    };
    cl::Node& hidden = canvas.AddChild("Hidden");
    hidden.AddPointerTarget({50, 50});
    // Has a target like the button, but can be found and not tapped.
    hidden.SetActive(false);
    cl::Node& area = canvas.AddChild("Area");
    area.SetLocalPosition({0, 300, 0});
    cl::PointerTarget& a = area.AddPointerTarget({400, 200});
    a.onBeginDrag = [&panel](const cl::PointerEvent&) { panel.log.push_back("begin"); };
    a.onEndDrag = [&panel](const cl::PointerEvent& e) {
        panel.log.push_back("end " + std::to_string(static_cast<int>(e.canvasPosition.x)));
    };
    // Looks for the key in Update, so a press must still be visible when the scene's behaviours
    // are updated.
    struct Keys : cl::Behaviour {
        Panel* panel = nullptr;
        void Update(float) override {
            if (GetScene().KeyDown(cl::Key::Escape)) {
                panel->log.push_back("escape");
                GetServices().host->LoadScene("Logo");
            }
        }
    };
    // Set right after the behaviour is added, before a frame can run Update, which uses panel
    // without a check.
    canvas.AddBehaviour<Keys>().panel = &panel;
}

TEST(TestApp, TapsANodeAtTheCentreOfItsTarget) {
    Panel panel;
    TestApp app([&panel](cl::Scene& s) { BuildPanel(s, panel); });
    EXPECT_TRUE(app.Tap("Canvas/Button"));
    EXPECT_EQ(panel.log, std::vector<std::string>{"click 50,-170"});
    EXPECT_EQ(app.FramesRun(), 2u);
}

TEST(TestApp, TappingAnAbsentOrHiddenNodeFailsTheTest) {
    Panel panel;
    TestApp app([&panel](cl::Scene& s) { BuildPanel(s, panel); });
    // Passes only if the tap reports exactly one non-fatal failure containing this text. The
    // harness has to fail the test by itself, even when the caller ignores the result of Tap.
    EXPECT_NONFATAL_FAILURE(app.Tap("Canvas/Nope"), "no node at 'Canvas/Nope'");
    EXPECT_NONFATAL_FAILURE(app.Tap("Canvas/Hidden"), "inactive");
    // The same rule for the overload that takes a node. Find returns hidden nodes too, so the
    // refusal comes from Tap.
    EXPECT_NONFATAL_FAILURE(app.Tap(*app.Find("Canvas/Hidden")), "inactive");
    EXPECT_TRUE(panel.log.empty());
}

TEST(TestApp, DragRunsABeginAndEndAtTheTarget) {
    Panel panel;
    TestApp app([&panel](cl::Scene& s) { BuildPanel(s, panel); });
    app.Drag({-100, 300}, {120, 300}, 6);
    EXPECT_EQ(panel.log, (std::vector<std::string>{"begin", "end 120"}));
}

TEST(TestApp, KeysReachTheSceneAndSceneLoadsAreCarriedOut) {
    Panel panel;
    TestApp app([&panel](cl::Scene& s) { BuildPanel(s, panel); });
    app.Press(cl::Key::Escape);
    EXPECT_EQ(panel.log, std::vector<std::string>{"escape"});
    // The host writes the request down, and the app then replaces the scene, which is why the
    // button can no longer be found.
    EXPECT_EQ(app.Host().SceneLoads(), std::vector<std::string>{"Logo"});
    EXPECT_EQ(app.Find("Canvas/Button"), nullptr) << "the old scene is gone";
    app.RunFor(1.0f);
    // 60 frames for the second plus one for the key press. The count goes on across the scene
    // change.
    EXPECT_EQ(app.FramesRun(), 61u);
}

TEST(TestApp, EmptySceneAndServices) {
    TestApp app(TestApp::EmptyScene);
    EXPECT_EQ(app.GetScene().RootCount(), 0u);
    EXPECT_EQ(app.GetScene().GetServices().store, &app.Store());
    EXPECT_EQ(app.GetScene().GetServices().random, &app.Rand());
    const int loaded = app.LoadClips();
    EXPECT_EQ(loaded, static_cast<int>(app.GetScene().Clips().Size()));
    EXPECT_GT(app.GetScene().Clips().Size(), 0u);
    int frames = 0;
    // The condition counts its own calls and turns true on the third, far inside the limit of one
    // second.
    EXPECT_TRUE(app.RunUntil([&] { return ++frames == 3; }, 1.0f));
    // A condition that never holds must end with false once the time is up.
    EXPECT_FALSE(app.RunUntil([] { return false; }, 0.1f));
}

// The whole game scene builds headless and runs; its clips are loaded.
TEST(TestApp, BuildsAndRunsTheGameScene) {
    TestApp app;
    EXPECT_GT(app.GetScene().RootCount(), 0u);
    EXPECT_GT(app.GetScene().Clips().Size(), 0u);
    app.RunFor(5.0f);
    // 5 s at 60 frames per second.
    EXPECT_EQ(app.FramesRun(), 300u);
}

} // namespace
