// The game scene is assembled in one place, the board included, and its wiring is checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "TestApp.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "platform/Node.h"
#include "platform/Wiring.h"
#include "scene/LevelRunner.h"
#include "screens/UIManager.h"

namespace {

// Walks depth first, a parent before its children and siblings in index order, so two lists are
// equal only when names, nesting and order all agree. A child B of root A gives "/A" and then
// "/A/B".
void CollectPaths(const cl::Node& node, const std::string& prefix, std::vector<std::string>& out) {
    const std::string path = prefix + "/" + node.Name();
    out.push_back(path);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectPaths(node.GetChild(i), path, out);
}

// Leaves out a root named LevelRunner with all below it, so that a scene opened on a level can be
// compared with a normal one, which has no runner.
std::vector<std::string> NodePaths(const cl::Scene& scene) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < scene.RootCount(); ++i)
        if (scene.GetRoot(i).Name() != "LevelRunner") CollectPaths(scene.GetRoot(i), "", out);
    return out;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TEST(GameScene, NormalStartHasTheWholeWiredSceneWithTheBoardHidden) {
    TestApp app;
    ASSERT_NE(app.Board(), nullptr);
    ASSERT_NE(app.Screens(), nullptr);
    EXPECT_EQ(app.Runner(), nullptr);
    EXPECT_TRUE(cl::MissingReferences(app.GetScene()).empty());
    EXPECT_EQ(app.Screens()->game, &app.Board()->GetNode());
    EXPECT_EQ(Game::GetInstance(), app.Board());
    app.RunFor(4.0f);
    EXPECT_FALSE(app.Board()->GetNode().ActiveInHierarchy());
    EXPECT_EQ(app.Screens()->CurrentStep(), UIStep::SelectLevel);
}

TEST(GameScene, OpeningOnALevelBuildsTheSameSceneAndShowsTheBoard) {
    TestApp normal;
    TestApp level(TestApp::OnLevel(12, true));
    // Compared before any step, so both lists show the scenes as built.
    EXPECT_EQ(NodePaths(level.GetScene()), NodePaths(normal.GetScene()));
    ASSERT_NE(level.Runner(), nullptr);
    level.Step(1);
    EXPECT_TRUE(level.Board()->GetNode().ActiveInHierarchy());
    EXPECT_EQ(level.Screens()->CurrentStep(), UIStep::Game);
    // Levels count from zero here: 12 is the thirteenth. The true given to OnLevel arrives as
    // curModel 1, the hard mode.
    EXPECT_EQ(level.Controller().currentLevel, 12);
    EXPECT_EQ(level.Controller().curModel, 1);
    EXPECT_GT(level.Board()->UnitCount(), 0);
}

// The template builds each unit only the looks it can show: every unit of a built board still has
// the references of its kind and teleport colour (teleports, locks and badges on 50 and 54,
// launchers on 105, a full hard board on 140).
TEST(GameScene, EveryUnitOfABuiltBoardIsWired) {
    for (const auto& [level, hard] : {std::pair{50, false}, std::pair{54, false}, std::pair{105, false}, std::pair{140, true}}) {
        SCOPED_TRACE(level);
        TestApp app(TestApp::OnLevel(level, hard));
        app.Step(1);
        // Without units the check below would pass with nothing proved.
        ASSERT_GT(app.Board()->UnitCount(), 0);
        const std::vector<std::string> missing = cl::MissingReferences(app.GetScene());
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(missing.empty()) << missing.front();
    }
}

TEST(GameScene, AReferenceLeftUnsetIsNamed) {
    TestApp app;
    app.Board()->buttonShoot = nullptr;
    app.Board()->effectBack[3] = nullptr;
    app.Screens()->board = nullptr;
    const std::vector<std::string> missing = cl::MissingReferences(app.GetScene());
    // The exact count shows that nothing beyond the three cleared references is reported. An array
    // element is named with its index.
    EXPECT_EQ(missing.size(), 3u);
    EXPECT_TRUE(Contains(missing, "Game.buttonShoot"));
    EXPECT_TRUE(Contains(missing, "Game.effectBack[3]"));
    EXPECT_TRUE(Contains(missing, "UIManager.board"));
}

#ifndef NDEBUG
TEST(GameSceneDeathTest, AnUnsetReferenceStopsADebugBuildWithItsName) {
    // In this style the child process runs the test again from its start, so it builds its own
    // scene and clears the reference itself before the call that must die.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestApp app;
    app.Board()->screens = nullptr;
    // Passes only if the call ends the process with an error and its stderr matches this text.
    EXPECT_DEATH(cl::RequireWiring(app.GetScene()), "references not set: Game.screens");
}
#endif
