/*
 * Steps the logo scene at a fixed 60 steps a second against a recording host to check when it asks
 * for the next scene, and checks that names the builder does not know are refused.
 */
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/headless/RecordingHost.h"
#include "scene/SceneBuilder.h"
#include "screens/LogoMenu.h"

#include <gtest/gtest.h>

namespace {

// The logo scene hands over to the game scene 2.5 s after it starts, once.
TEST(LogoScene, LoadsTheGameSceneAfterTwoAndAHalfSeconds) {
    cl::RecordingHost host;
    cl::Services services;
    services.host = &host;
    cl::Scene scene(&services);
    ASSERT_TRUE(SceneBuilder::Build("Logo", scene));

    constexpr float dt = 1.0f / 60.0f;
    float t = 0.0f;
    // Stopping 0.05 s short keeps rounding in the summed float steps from crossing the delay
    // early.
    while (t + dt < LogoMenu::Delay - 0.05f) {
        scene.Step(dt);
        t += dt;
    }
    EXPECT_TRUE(host.SceneLoads().empty()) << "loaded early, at " << t << " s";
    for (int i = 0; i < 12; ++i) scene.Step(dt);
    ASSERT_EQ(host.SceneLoads(), std::vector<std::string>{"Game"});
    // Another 5 s, twice the delay, would show a timer that fires again.
    for (int i = 0; i < 300; ++i) scene.Step(dt);
    EXPECT_EQ(host.SceneLoads().size(), 1u);
}

TEST(LogoScene, UnknownSceneNamesBuildNothing) {
    cl::Scene scene;
    EXPECT_FALSE(SceneBuilder::Build("game", scene));
    EXPECT_FALSE(SceneBuilder::Build("", scene));
}

} // namespace
