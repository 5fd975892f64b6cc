// Tweens: exact end values, loops, callbacks, paths, lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace {

// Starts tweens on nodes of a real scene, lets Step advance them and compares the nodes with the
// values expected at that time. End values are mostly compared with EXPECT_EQ, since a finished
// tween has to land on its target bit for bit, while values on the way are compared with a
// tolerance. Handles returned by the manager are used to pause, restart or kill a tween and to ask
// whether it still lives. Callbacks count plays, completions and waypoints, and some of them
// change the tween table while it is being updated. The path tests at the end check shape, speed
// and odd point lists.
constexpr float Dt = 1.0f / 60.0f;

struct TweenTest : ::testing::Test {
    cl::Scene scene;
    // Refers into the scene, which therefore has to be declared first.
    cl::TweenManager& tweens = scene.Tweens();
    cl::Node& node = scene.CreateRoot("n");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(Dt);
    }
};

// Exact equality matters because some curves miss their end by formula. An exponential 1 -
// 2^(-10t), for instance, gives only about 0.999 at t = 1.
TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    using cl::Ease;
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::OutExpo, Ease::InBack, Ease::OutBack, Ease::InFlash, Ease::OutFlash, Ease::InOutFlash,
                   Ease::OutBounce, Ease::InOutSine}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(cl::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(cl::Evaluate(e, 1.0f), 1.0f);
        // Continuous near the ends: no jump on the last frame.
        EXPECT_NEAR(cl::Evaluate(e, 0.999f), 1.0f, 0.02f);
        EXPECT_NEAR(cl::Evaluate(e, 0.001f), 0.0f, 0.02f);
    }
}

TEST(Ease, ShapesOfTheNamedCurves) {
    using cl::Ease;
    struct Case { Ease ease; float t, value; };
    // The expected values are worked out by hand at t = 0.5. InCubic gives 0.5³ = 0.125, InFlash
    // 0.5⁴ = 0.0625, OutFlash the mirror image 1 - 0.0625, and OutExpo 1 - 2⁻⁵.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},   {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InCubic, 0.5f, 0.125f},    {Ease::InFlash, 0.5f, 0.0625f}, {Ease::OutFlash, 0.5f, 0.9375f},
        {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f}, {Ease::InOutQuad, 0.5f, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(cl::Evaluate(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease);
    // The two back curves leave the range 0 to 1 on purpose, so code that uses an eased value must
    // not assume it stays inside.
    EXPECT_LT(cl::Evaluate(Ease::InBack, 0.3f), 0.0f) << "in back pulls back first";
    EXPECT_GT(cl::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "out back overshoots";
}

// Awkward durations and eases whose float arithmetic does not land on the end by itself.
TEST_F(TweenTest, EveryKindEndsExactlyOnItsEndValue) {
    // Fill writes to the sprite's fillAmount, so the node needs a sprite first.
    node.SetSprite(cl::Sprite{"pic"});
    node.SetLocalPosition({13.7f, -2.2f, 0.3f});
    node.SetLocalScale(0.37f);
    node.SetRotationZ(12.5f);
    node.color.a = 1.0f;
    float value = 0.0f;
    // From large to small values: a + (b - a) · 1 misses b by an ulp for these.
    tweens.LocalMove(node, {0.3f, 77.7f, 1.1f}, 0.37f).SetEase(cl::Ease::InBack);
    tweens.Scale(node, 1.0f, 0.41f).SetEase(cl::Ease::OutExpo);
    tweens.Rotate(node, 93.3f, 0.29f).SetEase(cl::Ease::InOutSine);
    tweens.Fade(node, 0.01f, 0.33f).SetEase(cl::Ease::InFlash);
    tweens.FadeGroup(node, 0.7f, 0.23f);
    tweens.Fill(node, 0.61f, 0.19f).SetEase(cl::Ease::OutBounce);
    tweens.Float(13.7f, 0.73f, 0.31f, [&](float v) { value = v; });
    // 40 frames are about 0.67 s, and the longest of these tweens takes 0.41 s.
    Frames(40);
    EXPECT_EQ(node.LocalPosition(), (cl::Vec3{0.3f, 77.7f, 1.1f}));
    EXPECT_EQ(node.LocalScale(), (cl::Vec3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(node.RotationZ(), 93.3f);
    EXPECT_EQ(node.color.a, 0.01f);
    EXPECT_EQ(node.groupAlpha, 0.7f);
    EXPECT_EQ(node.GetSprite()->fillAmount, 0.61f);
    EXPECT_EQ(value, 0.73f);
    EXPECT_EQ(tweens.ActiveCount(), 0u) << "finished tweens are removed";
}

TEST_F(TweenTest, WorldMoveEndsOnTheWorldPointUnderAScaledParent) {
    cl::Node& parent = scene.CreateRoot("p");
    parent.SetLocalPosition({50.0f, 20.0f, 0.0f});
    parent.SetLocalScale(2.0f);
    cl::Node& child = parent.AddChild("c");
    // The target is in world units. Under this parent the local value has to become (1.5 - 50) / 2
    // = -24.25 and (-0.5 - 20) / 2 = -10.25.
    tweens.Move(child, {1.5f, -0.5f, 0.0f}, 0.2f);
    Frames(15);
    // Compared with a tolerance, unlike local moves, because the way through the parent's
    // transform and back rounds.
    EXPECT_NEAR(child.WorldPosition().x, 1.5f, 1e-5f);
    EXPECT_NEAR(child.WorldPosition().y, -0.5f, 1e-5f);
}

// Yoyo with an even count returns to the start, and each play is one step.
TEST_F(TweenTest, LoopCountsAndYoyoEnds) {
    // Expected scale and number of plays for one setting. Restart ends on the target whatever the
    // count, and yoyo does so only for an odd count.
    struct Case { int loops; cl::LoopType type; float endScale; int steps; };
    const Case cases[] = {
        {1, cl::LoopType::Restart, 2.0f, 1}, {3, cl::LoopType::Restart, 2.0f, 3},
        {2, cl::LoopType::Yoyo, 1.0f, 2},    {3, cl::LoopType::Yoyo, 2.0f, 3},
        {4, cl::LoopType::Yoyo, 1.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        // The previous case may have left the scale at 2, and the tween takes its start value from
        // the node.
        node.SetLocalScale(1.0f);
        int steps = 0, completes = 0;
        tweens.Scale(node, 2.0f, 0.1f)
            .SetEase(cl::Ease::OutQuad)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        // One second is enough for the longest case, 4 plays of 0.1 s.
        Frames(60);
        EXPECT_EQ(node.LocalScale().x, c.endScale);
        EXPECT_EQ(steps, c.steps);
        // Completion belongs to the whole tween, so it comes once however many plays there were.
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, YoyoGoesBackDuringTheSecondPlay) {
    node.SetLocalScale(1.0f);
    tweens.Scale(node, 2.0f, 0.5f).SetEase(cl::Ease::Linear).SetLoops(2, cl::LoopType::Yoyo);
    scene.Step(0.25f);
    EXPECT_NEAR(node.LocalScale().x, 1.5f, 1e-4f);
    scene.Step(0.5f);   // 0.75 s: half way back
    EXPECT_NEAR(node.LocalScale().x, 1.5f, 1e-4f);
    // 0.95 s in total is 0.45 s into the second play, or 90 % of the way back: 2 - 0.9 = 1.1.
    scene.Step(0.2f);
    EXPECT_NEAR(node.LocalScale().x, 1.1f, 1e-4f);
}

TEST_F(TweenTest, InfiniteLoopsKeepGoingUntilKilled) {
    int steps = 0;
    cl::TweenHandle h = tweens.Rotate(node, 90.0f, 0.1f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    // 61 frames are about 1.017 s. The extra frame carries the tenth play clearly over its end,
    // and the eleventh would end only at 1.1 s.
    Frames(61);
    EXPECT_EQ(steps, 10);
    EXPECT_TRUE(h.IsPlaying());
    h.Kill();
    // The handle goes dead at once, without waiting for the next step.
    EXPECT_FALSE(h.IsActive());
    Frames(10);
    EXPECT_EQ(steps, 10);
}

TEST_F(TweenTest, ABigFrameEndsSeveralPlaysAndStillLandsExactly) {
    int steps = 0;
    node.SetLocalScale(1.0f);
    tweens.Scale(node, 1.3f, 0.05f).SetLoops(6, cl::LoopType::Yoyo).OnStepComplete([&] { ++steps; });
    // One step of 1 s spans all six plays of 0.05 s. Each of them must still be reported, and the
    // even yoyo ends on the start value.
    scene.Step(1.0f);
    EXPECT_EQ(steps, 6);
    EXPECT_EQ(node.LocalScale().x, 1.0f);
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreTakenWhenTheTweenStarts) {
    node.SetLocalPosition({0, 0, 0});
    tweens.LocalMoveX(node, 100.0f, 0.2f).SetDelay(0.5f).SetEase(cl::Ease::Linear);
    scene.Step(0.25f);
    node.SetLocalPosition({40.0f, 7.0f, 0});   // moved during the delay
    // 0.45 s so far, still inside the delay of 0.5 s.
    scene.Step(0.2f);
    EXPECT_EQ(node.LocalPosition().x, 40.0f) << "nothing happens during the delay";
    // 0.6 s in total, so the tween is half way from 40 to 100, at 70. A start value of 0, taken
    // when the tween was created, would give 50.
    scene.Step(0.15f);   // 0.1 s into the tween, from 40
    EXPECT_NEAR(node.LocalPosition().x, 70.0f, 0.01f);
    // LocalMoveX drives x alone and must keep the y that was set during the delay.
    EXPECT_EQ(node.LocalPosition().y, 7.0f);
    scene.Step(0.2f);
    EXPECT_EQ(node.LocalPosition().x, 100.0f);
}

TEST_F(TweenTest, RotateFastTakesTheShortWayBeyond360TheLongOne) {
    node.SetRotationZ(350.0f);
    // The short way from 350 to 10 is 20 degrees forward, so half way is 360.
    tweens.Rotate(node, 10.0f, 0.2f).SetEase(cl::Ease::Linear);
    scene.Step(0.1f);
    EXPECT_NEAR(node.RotationZ(), 360.0f, 1e-3f) << "through 0, not back through 180";
    scene.Step(0.2f);
    // Ends on the value asked for and not on the equal angle 370.
    EXPECT_EQ(node.RotationZ(), 10.0f);

    node.SetRotationZ(0.0f);
    tweens.Rotate(node, 720.0f, 0.2f, cl::RotateMode::Beyond360).SetEase(cl::Ease::Linear);
    scene.Step(0.1f);
    EXPECT_NEAR(node.RotationZ(), 360.0f, 1e-3f);
    scene.Step(0.2f);
    // Here the angle is kept as given, two full turns, and is not wrapped to 0.
    EXPECT_EQ(node.RotationZ(), 720.0f);
}

// The button press effect: back on exactly the scale it had, even when pressed again mid-punch.
TEST_F(TweenTest, PunchReturnsToTheRestingScaleAlsoWhenRepeated) {
    node.SetLocalScale(1.0f);
    tweens.Punch(node, 0.8f, 0.1f);
    // 0.05 s, half way through the punch, so the scale is away from 1 when the next one starts.
    Frames(3);
    EXPECT_LT(node.LocalScale().x, 1.0f);
    // Taking the present scale as the resting one would leave the node a little smaller after each
    // quick press.
    tweens.Punch(node, 0.8f, 0.1f);
    Frames(4);
    tweens.Punch(node, 0.8f, 0.1f);
    Frames(30);
    EXPECT_EQ(node.LocalScale(), (cl::Vec3{1.0f, 1.0f, 1.0f}));
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndReportsOnce) {
    int completes = 0;
    node.SetLocalScale(1.0f);
    cl::TweenHandle h = tweens.Scale(node, 3.0f, 1.0f).OnComplete([&] { ++completes; });
    Frames(2);
    // Completing on kill sets the end value and calls OnComplete right here, without another step.
    h.Kill(true);
    EXPECT_EQ(node.LocalScale().x, 3.0f);
    EXPECT_EQ(completes, 1);
    h.Kill(true);   // a dead handle does nothing
    // Setters on a dead handle have no effect but still return a handle, so a chain of them can be
    // written without a check.
    h.SetEase(cl::Ease::InBack).SetLoops(3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());

    // Starts from the 3 that the first tween left. With two yoyo plays the final value is that
    // start, not the target 2.
    cl::TweenHandle y = tweens.Scale(node, 2.0f, 1.0f).SetLoops(2, cl::LoopType::Yoyo);
    Frames(2);
    y.Kill(true);
    EXPECT_EQ(node.LocalScale().x, 3.0f) << "an even yoyo completes at its start";
}

TEST_F(TweenTest, PauseHoldsAndRestartGoesBackToTheStart) {
    node.SetLocalPosition({0, 0, 0});
    int completes = 0;
    // Without SetAutoKill(false) the tween would be removed on completion, and Restart would have
    // nothing to act on.
    cl::TweenHandle h = tweens.LocalMoveY(node, 60.0f, 0.5f).SetEase(cl::Ease::Linear).SetAutoKill(false)
                            .OnComplete([&] { ++completes; });
    scene.Step(0.25f);
    h.Pause();
    const float held = node.LocalPosition().y;
    scene.Step(0.5f);
    EXPECT_EQ(node.LocalPosition().y, held);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    // 0.25 s were played before the pause, so 0.5 s more runs past the end. The time spent paused
    // does not count.
    scene.Step(0.5f);
    EXPECT_EQ(node.LocalPosition().y, 60.0f);
    EXPECT_TRUE(h.IsComplete()) << "kept: not auto-killed";
    // Puts the node back to its start value at once, before a step has run.
    h.Restart();
    EXPECT_EQ(node.LocalPosition().y, 0.0f);
    scene.Step(0.25f);
    EXPECT_NEAR(node.LocalPosition().y, 30.0f, 0.01f);
    scene.Step(0.5f);
    EXPECT_EQ(completes, 2) << "each run completes";
}

// A tween on a destroyed node must neither touch it nor call back (ASan catches the former).
TEST_F(TweenTest, TweensDieWithTheirNode) {
    cl::Node& parent = scene.CreateRoot("p");
    cl::Node& child = parent.AddChild("c");
    bool completed = false, floatCalled = false;
    cl::TweenHandle a = tweens.Scale(child, 2.0f, 0.5f).OnComplete([&] { completed = true; });
    cl::TweenHandle b = tweens.LocalPath(child, {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}, 0.5f);
    // This tween has no node of its own to animate. The last argument ties it to child, so that it
    // dies with the child as well.
    cl::TweenHandle c = tweens.Float(0, 1, 0.5f, [&](float) { floatCalled = true; }, &child);
    Frames(2);
    parent.Destroy();
    Frames(1);   // still animated this frame: destruction waits for its end
    // The callback may have run in the frames before the destruction, so only calls from here on
    // count.
    floatCalled = false;
    // A full second, twice the length of the tweens, gives a survivor time to reach its end and be
    // noticed.
    Frames(60);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(floatCalled);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByNodeLeavesOtherNodesAndChildren) {
    cl::Node& child = node.AddChild("c");
    cl::Node& other = scene.CreateRoot("o");
    cl::TweenHandle onNode = tweens.Scale(node, 2.0f, 1.0f);
    cl::TweenHandle onChild = tweens.Scale(child, 2.0f, 1.0f);
    cl::TweenHandle onOther = tweens.Scale(other, 2.0f, 1.0f);
    // Matches tweens on exactly this node. Destroying a node takes its children along, but killing
    // its tweens does not.
    tweens.Kill(node);
    EXPECT_FALSE(onNode.IsActive());
    EXPECT_TRUE(onChild.IsActive());
    EXPECT_TRUE(onOther.IsActive());
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
    // A completion starting the next tween (the common chain) and one killing another.
    node.SetLocalScale(1.0f);
    cl::Node& other = scene.CreateRoot("o");
    // Lasts 1 s, so it is still running when the completion below kills it at 0.1 s.
    cl::TweenHandle victim = tweens.Scale(other, 5.0f, 1.0f);
    // Runs while the manager is going through its tweens. Adding fifty more may move their
    // storage, and neither the update nor this callback may depend on the old place.
    tweens.Scale(node, 2.0f, 0.1f).OnComplete([&] {
        victim.Kill();
        for (int i = 0; i < 50; ++i) tweens.Fade(other, 0.5f, 0.1f);   // grows the table mid-update
        tweens.Scale(node, 1.0f, 0.1f);
    });
    // 0.5 s covers the first tween, the one chained to it and the fades, 0.1 s each.
    Frames(30);
    EXPECT_EQ(node.LocalScale().x, 1.0f);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(other.color.a, 0.5f);
}

// ---------------------------------------------------------------- paths

TEST_F(TweenTest, PathPassesItsPointsReportsWaypointsInOrderAndEndsOnTheLast) {
    const std::vector<cl::Vec3> points{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    std::vector<int> reached;
    std::vector<cl::Vec3> positions;
    bool done = false;
    tweens.LocalPath(node, points, 1.0f)
        .SetEase(cl::Ease::Linear)
        .OnWaypointChange([&](int w) {
            reached.push_back(w);
            positions.push_back(node.LocalPosition());
        })
        .OnComplete([&] { done = true; });
    Frames(70);
    EXPECT_TRUE(done);
    // Index 0 counts as well: the first point is reported, not only those reached later.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    // Stops the test here if the count is wrong, because the loop below reads four positions. Its
    // tolerance of 6 is about one frame of travel, as a path of a little over 300 units in 60
    // frames moves some 5 units each.
    ASSERT_EQ(positions.size(), 4u);
    // Reported once the node is at (or just past) the point.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_LT((positions[i] - points[i]).Length(), 6.0f) << "waypoint " << i;
    EXPECT_EQ(node.LocalPosition(), points.back());
}

TEST_F(TweenTest, PathMovesAtConstantSpeedAlongTheCurve) {
    // A short first segment and a long second one: equal time steps, equal distances.
    tweens.LocalPath(node, {{0, 0, 0}, {20, 0, 0}, {60, 40, 0}}, 1.0f).SetEase(cl::Ease::Linear);
    // The first step takes the node onto the path. Distances are measured from there, so the jump
    // to the start is not among them.
    scene.Step(Dt);
    cl::Vec3 last = node.LocalPosition();
    float shortest = 1e9f, longest = 0.0f;
    // With one step before and one after the loop this makes 60 frames, the whole second.
    for (int i = 0; i < 58; ++i) {
        scene.Step(Dt);
        const float d = (node.LocalPosition() - last).Length();
        shortest = std::min(shortest, d);
        longest = std::max(longest, d);
        last = node.LocalPosition();
    }
    // The straight distances are 20 and about 56.6. Giving each segment the same time would make
    // the second nearly three times as fast, while the small margin here only allows for the error
    // of measuring along a curve.
    EXPECT_LT(longest / shortest, 1.15f);
    scene.Step(Dt);
    EXPECT_EQ(node.LocalPosition(), (cl::Vec3{60, 40, 0}));
}

TEST_F(TweenTest, PathCurvesSmoothlyThroughACorner) {
    // Catmull-Rom rounds the corner outward, not along the two straight legs.
    tweens.LocalPath(node, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 1.0f).SetEase(cl::Ease::Linear);
    float maxX = 0.0f;
    for (int i = 0; i < 60; ++i) {
        scene.Step(Dt);
        // Along straight legs x could never pass 100, so a larger value shows the curve swinging
        // out at the corner.
        maxX = std::max(maxX, node.LocalPosition().x);
    }
    EXPECT_GT(maxX, 100.5f);
}

TEST_F(TweenTest, WorldPathJumpsToTheFirstPointAndEndsOnTheLastInWorldUnits) {
    cl::Node& parent = scene.CreateRoot("p");
    parent.SetLocalPosition({200.0f, 0, 0});
    cl::Node& child = parent.AddChild("c");
    tweens.Path(child, {{-1.0f, 1.0f, 0}, {0.5f, 2.0f, 0}, {1.0f, -3.0f, 0}}, 0.5f).SetEase(cl::Ease::OutExpo);
    // Just enough time to start the tween. OutExpo is fastest at the beginning, and a whole frame
    // would already carry the child well away from the first point.
    scene.Step(Dt * 0.01f);
    EXPECT_NEAR(child.WorldPosition().x, -1.0f, 0.05f);
    Frames(40);
    // The parent stands at x = 200, so points taken as local ones would end near 201 instead of 1.
    EXPECT_NEAR(child.WorldPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(child.WorldPosition().y, -3.0f, 1e-5f);
}

TEST_F(TweenTest, DegeneratePathsStillComplete) {
    struct Case { std::vector<cl::Vec3> points; cl::Vec3 end; std::vector<int> waypoints; };
    const Case cases[] = {
        {{}, {5, 5, 0}, {}},                                   // nothing to follow: stays
        {{{40, 0, 0}}, {40, 0, 0}, {0}},                       // one point: jumps there
        {{{10, 0, 0}, {10, 0, 0}, {30, 0, 0}}, {30, 0, 0}, {0, 1, 2}},   // a repeated point
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        // A start away from the path points shows the difference between staying put, as with no
        // points, and jumping to the first point.
        node.SetLocalPosition({5, 5, 0});
        bool done = false;
        std::vector<int> reached;
        tweens.LocalPath(node, c.points, 0.2f)
            .OnWaypointChange([&](int w) { reached.push_back(w); })
            .OnComplete([&] { done = true; });
        Frames(20);
        EXPECT_TRUE(done);
        EXPECT_EQ(node.LocalPosition(), c.end);
        // A repeated point makes a segment of length zero. Both of its ends must still be
        // reported, each with its own index.
        EXPECT_EQ(reached, c.waypoints);
    }
}

TEST_F(TweenTest, AKilledPathReportsNoMoreWaypoints) {
    std::vector<int> reached;
    // Declared apart from the assignment, because the callback captures it by reference and uses
    // it later, when the steps run.
    cl::TweenHandle h;
    h = tweens.LocalPath(node, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, 0.3f)
            .SetEase(cl::Ease::Linear)
            .OnWaypointChange([&](int w) {
                reached.push_back(w);
                if (w == 1) h.Kill();   // killing from inside its own callback
            });
    // Runs on to more than twice the path's 0.3 s, so waypoints 2 and 3 would have been reported
    // if the kill had not worked.
    Frames(40);
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
}

} // namespace
