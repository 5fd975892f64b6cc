// Delayed calls: order, ownership, cancellation; game time scaled and held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace {

// One frame at 60 per second, so a delay in seconds times 60 gives the frames it needs: 0.1 s is 6
// frames.
constexpr float Dt = 1.0f / 60.0f;

// Every recorder of a test appends to the same log, so the log shows the order of calls across
// different owners. The pointer starts null and Say does not check it; Make fills it in.
struct Recorder : cl::Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Say(const std::string& what) { log->push_back(id + ":" + what); }
};

struct SchedulerTest : ::testing::Test {
    cl::Scene scene;
    std::vector<std::string> log;
    // Without a parent the node becomes a root of the scene. The returned reference belongs to the
    // node and dangles once that node is destroyed.
    Recorder& Make(const std::string& id, cl::Node* parent = nullptr) {
        cl::Node& n = parent ? parent->AddChild(id) : scene.CreateRoot(id);
        Recorder& r = n.AddBehaviour<Recorder>();
        r.log = &log;
        r.id = id;
        return r;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(Dt);
    }
};

TEST_F(SchedulerTest, DueCallsRunInTimeOrderTiesInScheduleOrder) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    // Scheduled out of time order; three fall in one frame.
    a.Invoke("late", 0.30f, [&] { a.Say("late"); });
    b.Invoke("early", 0.10f, [&] { b.Say("early"); });
    // The tied calls have different owners, so calls grouped by owner would give another order.
    a.Invoke("tie1", 0.20f, [&] { a.Say("tie1"); });
    b.Invoke("tie2", 0.20f, [&] { b.Say("tie2"); });
    a.Invoke("mid", 0.21f, [&] { a.Say("mid"); });
    // One step passes all five due times, so the order comes from the sorting of the calls and not
    // from frame boundaries.
    scene.Step(0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"b:early", "a:tie1", "b:tie2", "a:mid", "a:late"}));
}

TEST_F(SchedulerTest, CallRunsOnTheFrameItFallsDueNotBefore) {
    Recorder& a = Make("a");
    a.Invoke("x", 0.1f, [&] { a.Say("x"); });
    int frames = 0;
    // The limit ends the loop if the call never runs; frames is then 100 and the check fails.
    while (log.empty() && frames < 100) {
        scene.Step(Dt);
        ++frames;
    }
    EXPECT_EQ(frames, 6);   // 6 × 1/60 s = 0.1 s: not slipped a frame by float drift
}

TEST_F(SchedulerTest, CallsScheduledWhileRunningWaitForTheNextFrame) {
    Recorder& a = Make("a");
    // A delay of zero inside a running call must not join the same pass, or a call that schedules
    // itself again would never let the frame end.
    a.Invoke("outer", 0.0f, [&] {
        a.Say("outer");
        a.Invoke("inner", 0.0f, [&] { a.Say("inner"); });
    });
    scene.Step(Dt);
    EXPECT_EQ(log, std::vector<std::string>{"a:outer"});
    scene.Step(Dt);
    EXPECT_EQ(log, (std::vector<std::string>{"a:outer", "a:inner"}));
}

// A destroyed owner's calls are dropped: under ASan a call on the freed object would be caught.
TEST_F(SchedulerTest, CallsAreDroppedWithTheirOwner) {
    Recorder& a = Make("a");
    Recorder& keep = Make("keep");
    Recorder& child = Make("child", &a.GetNode());
    a.Invoke("x", 0.1f, [&a] { a.Say("x"); });
    child.Invoke("y", 0.1f, [&child] { child.Say("y"); });
    keep.Invoke("z", 0.1f, [&keep] { keep.Say("z"); });
    a.GetNode().Destroy();   // takes the child with it
    // 20 frames are 0.33 s, well past the 0.1 s at which all three calls would have run.
    Frames(20);
    EXPECT_EQ(log, std::vector<std::string>{"keep:z"});
    // An empty queue shows that the dropped calls were removed, not just skipped when due.
    EXPECT_EQ(scene.GetScheduler().PendingCount(), 0u);
}

TEST_F(SchedulerTest, CallsStillRunWhileTheOwnerIsInactive) {
    Recorder& a = Make("a");
    a.Invoke("x", 0.05f, [&] { a.Say("x"); });
    a.GetNode().SetActive(false);
    Frames(5);
    EXPECT_EQ(log, std::vector<std::string>{"a:x"});
}

TEST_F(SchedulerTest, CancelByNameAndAllAndIsInvoking) {
    Recorder& a = Make("a");
    Recorder& b = Make("b");
    a.Invoke("step", 0.1f, [&] { a.Say("step"); });
    // Same name, later time and its own text, so a cancel that stopped at the first match would
    // leave "a:step2" in the log.
    a.Invoke("step", 0.2f, [&] { a.Say("step2"); });
    a.Invoke("other", 0.1f, [&] { a.Say("other"); });
    b.Invoke("step", 0.1f, [&] { b.Say("step"); });
    EXPECT_TRUE(a.IsInvoking("step"));
    EXPECT_FALSE(a.IsInvoking("nothing"));

    a.CancelInvoke("step");   // both of a's "step" calls, not b's
    EXPECT_FALSE(a.IsInvoking("step"));
    EXPECT_TRUE(a.IsInvoking("other"));
    EXPECT_TRUE(b.IsInvoking("step"));
    // 15 frames are 0.25 s, past the 0.2 s of the second "step".
    Frames(15);
    EXPECT_EQ(log, (std::vector<std::string>{"a:other", "b:step"}));
    EXPECT_FALSE(a.IsInvoking("other")) << "a call that ran is no longer pending";

    log.clear();
    b.Invoke("p", 0.1f, [&] { b.Say("p"); });
    b.Invoke("q", 0.1f, [&] { b.Say("q"); });
    b.CancelInvoke();
    Frames(15);
    EXPECT_TRUE(log.empty());
}

TEST_F(SchedulerTest, OwnerlessCallsAreUntouchedByOwnersCancel) {
    Recorder& a = Make("a");
    bool ran = false;
    // With no owner, neither form of a's cancel may match this call, not even the one that gives
    // its name.
    scene.GetScheduler().Invoke(nullptr, "free", 0.05f, [&] { ran = true; });
    a.CancelInvoke();
    a.CancelInvoke("free");
    Frames(5);
    EXPECT_TRUE(ran);
}

TEST_F(SchedulerTest, GameTimeFollowsTheTimeScale) {
    Recorder& a = Make("a");
    a.Invoke("x", 0.1f, [&] { a.Say("x"); });
    scene.SetTimeScale(0.0f);
    Frames(30);
    EXPECT_TRUE(log.empty()) << "paused game time runs no delayed calls";
    scene.SetTimeScale(1.0f);
    // 0.1 s needs 6 frames; the seventh leaves room for rounding.
    Frames(7);
    EXPECT_EQ(log.size(), 1u);
}

// Held game time stands still until every hold is released, scale or not; a behaviour on frame
// time goes on meanwhile.
TEST_F(SchedulerTest, HeldTimeStandsUntilEveryHoldIsReleased) {
    struct Clock : cl::Behaviour {
        float seen = 0.0f;
        void Update(float dt) override { seen += dt; }
    };
    Recorder& a = Make("a");
    Clock& game = scene.CreateRoot("game").AddBehaviour<Clock>();
    Clock& own = scene.CreateRoot("own").AddBehaviour<Clock>();
    own.SetOnFrameTime(true);
    // Both clocks get their first frame before the baselines are read.
    Frames(1);   // both started
    a.Invoke("x", 0.1f, [&] { a.Say("x"); });
    const float start = scene.Time(), gameSeen = game.seen, ownSeen = own.seen;
    scene.HoldTime();
    scene.HoldTime();
    Frames(30);
    scene.ReleaseTime();
    Frames(30);
    EXPECT_TRUE(log.empty()) << "one hold is still on";
    // Compared exactly, since held time must add nothing at all; the running clock below sums 60
    // floats and needs a tolerance.
    EXPECT_EQ(scene.Time(), start);
    EXPECT_EQ(game.seen, gameSeen);
    EXPECT_NEAR(own.seen - ownSeen, 60 * Dt, 1e-4f);
    scene.ReleaseTime();
    // If the extra release were counted, a later hold could be cancelled out by it.
    scene.ReleaseTime();   // one too many changes nothing
    Frames(7);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NEAR(scene.Time() - start, 7 * Dt, 1e-4f);
}

} // namespace
