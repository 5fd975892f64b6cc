// The shot objects beside the chain: the free-flying run shot and the demo's pooled bullets.
#include "ExtrasFixture.h"
#include "board/Bullet.h"
#include "board/ObjectPool.h"
#include "board/ShootSigns.h"
#include "board/gameManager.h"
#include "platform/Scene.h"

struct FreeShotCase {
    const char* name;
    int kind;          // kind of the shot
    int startsLine;    // line of the unit it starts (the shot leaves from line 6 going up)
};

class FreeShotTest : public ExtrasTest, public ::testing::WithParamInterface<FreeShotCase> {};

// A shot from line 6 up the middle column past a unit at line 5: a one-cell shot starts that unit;
// a two-cell shot passes it and starts the unit at line 4.
TEST_P(FreeShotTest, StartsTheUnitItsStepReaches) {
    const FreeShotCase c = GetParam();
    OpenBoard(MakeGrid({{0, 0, 61}, {4, 2, 2}, {5, 2, 2}}));   // both point right, at empty cells
    UnitCicle& near = UnitAtCell(5, 2);
    UnitCicle& far = UnitAtCell(4, 2);
    G().CreateShootSign(c.kind, cl::Vec3{0.0f, CellY(6), 0.0f}, 0.0f, 6);
    Seconds(1.5f);
    EXPECT_EQ(near.CurrentUnitState() != unitCicleState::wait, c.startsLine == 5) << c.name;
    EXPECT_EQ(far.CurrentUnitState() != unitCicleState::wait, c.startsLine == 4) << c.name;
    EXPECT_EQ(G().shootPanel->ChildCount(), 1u) << "only the launch shot is left";
}

INSTANTIATE_TEST_SUITE_P(Kinds, FreeShotTest,
                         ::testing::Values(FreeShotCase{"OneCell", 1, 5}, FreeShotCase{"TwoCells", 3, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The demo spawner's pool: a press hands out a bullet at the origin; after 3 s it is back in the
// pool, and the next press reuses it instead of making another.
TEST(ObjectPoolTest, BulletsComeBackAndAreReused) {
    TestApp app(TestApp::EmptyScene);
    cl::Scene& scene = app.GetScene();
    scene.CreateRoot("demo").AddBehaviour<gameManager>();
    app.TapCanvas({100.0f, 100.0f});
    ObjectPool& pool = ObjectPool::GetInstance(scene);
    ASSERT_EQ(pool.GetNode().ChildCount(), 1u);
    cl::Node& bullet = pool.GetNode().GetChild(0);
    EXPECT_TRUE(bullet.ActiveSelf());
    EXPECT_GT(bullet.WorldPosition().z, 0.0f) << "it moves forward";
    EXPECT_EQ(bullet.WorldPosition().x, 0.0f);
    app.RunFor(3.1f);
    EXPECT_FALSE(bullet.ActiveSelf());
    EXPECT_EQ(pool.PooledCount(), 1u);
    app.TapCanvas({-50.0f, 0.0f});
    EXPECT_EQ(pool.GetNode().ChildCount(), 1u) << "reused, not made anew";
    EXPECT_TRUE(bullet.ActiveSelf());
    EXPECT_EQ(pool.PooledCount(), 0u);
    EXPECT_LT(bullet.WorldPosition().z, 1.0f) << "back at the origin when handed out again";
}
