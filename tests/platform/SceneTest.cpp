// The frame: lifecycle order, deferred destruction, handles, trigger contacts, drawing order.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/DrawList.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Scene.h"

namespace {

// Runs cl::Scene by hand: each test builds a few nodes, calls Step once per frame and then reads
// what the frame left behind. Small behaviours act as probes, writing their callbacks to a log, a
// counter or a list of names that the test compares. Most calls on nodes are made between steps,
// so a change shows only once the next Step has run. The last part hashes drawn frames to compare
// whole runs with each other.
constexpr float Dt = 1.0f / 60.0f;

// Lifecycle callbacks go to a log that several instances can share, which makes the order between
// nodes visible. Updates are only counted, so the log stays the same however many frames run.
struct Life : cl::Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string id;
    int updates = 0;
    void Note(const char* what) {
        // The log is attached after AddBehaviour returns, and one test never attaches it, so a
        // callback without a log must do nothing.
        if (log) log->push_back(id + ":" + what);
    }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Start() override { Note("start"); }
    void Update(float) override { ++updates; }
    void OnDestroy() override { Note("destroy"); }
};

TEST(Lifecycle, StartOnceBeforeTheFirstUpdateOnlyWhileActive) {
    std::vector<std::string> log;   // outlives the scene, whose teardown still reports
    cl::Scene scene;
    cl::Node& n = scene.CreateRoot("n");
    // Deactivated before the behaviour is added, so log and id are in place by the time the enable
    // is reported.
    n.SetActive(false);
    Life& b = n.AddBehaviour<Life>();
    b.log = &log;
    b.id = "b";
    scene.Step(Dt);
    EXPECT_TRUE(log.empty()) << "inactive: no enable, no start";
    n.SetActive(true);
    scene.Step(Dt);
    scene.Step(Dt);
    n.SetActive(false);
    scene.Step(Dt);
    EXPECT_EQ(log, (std::vector<std::string>{"b:enable", "b:start", "b:disable"}));
    // The frame that starts the behaviour also updates it, so two active frames give 2, and the
    // frame after deactivation adds nothing.
    EXPECT_EQ(b.updates, 2);
}

TEST(Lifecycle, BehavioursAddedDuringAFrameStartOnTheNextAndDisabledOnesRest) {
    struct Spawner : cl::Behaviour {
        Life* spawned = nullptr;
        void Update(float) override {
            if (!spawned) spawned = &GetNode().AddChild("late").AddBehaviour<Life>();
        }
    };
    cl::Scene scene;
    Spawner& s = scene.CreateRoot("s").AddBehaviour<Spawner>();
    scene.Step(Dt);
    ASSERT_NE(s.spawned, nullptr);
    // The behaviour was made in the middle of this step's updates, so its own first update waits
    // for the next step.
    EXPECT_EQ(s.spawned->updates, 0);
    scene.Step(Dt);
    EXPECT_EQ(s.spawned->updates, 1);
    s.spawned->SetEnabled(false);
    scene.Step(Dt);
    EXPECT_EQ(s.spawned->updates, 1);
    EXPECT_FALSE(s.spawned->IsActiveAndEnabled());
}

TEST(Destroy, TakesEffectAtTheEndOfTheFrameForTheWholeSubtree) {
    std::vector<std::string> log;   // outlives the scene, whose teardown still reports
    cl::Scene scene;
    cl::Node& root = scene.CreateRoot("root");
    cl::Node& child = root.AddChild("child");
    Life& a = root.AddBehaviour<Life>();
    Life& c = child.AddBehaviour<Life>();
    // One log for parent and child, so the expected list also fixes the order between them.
    a.log = c.log = &log;
    a.id = "a";
    c.id = "c";
    scene.Step(Dt);
    // Drops the enable and start entries, leaving only the teardown to compare.
    log.clear();

    cl::NodeRef rootRef(root), childRef(child);
    cl::Handle<cl::Behaviour> cRef(&c);
    root.Destroy();
    root.Destroy();   // twice is harmless
    EXPECT_TRUE(rootRef) << "still there until the frame ends";
    EXPECT_NE(scene.Find("root/child"), nullptr);
    scene.Step(Dt);
    // The parent goes before the child, each disabled just before it is destroyed. The second
    // Destroy call adds no entries.
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy", "c:disable", "c:destroy"}));
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(cRef);
    EXPECT_EQ(scene.Find("root"), nullptr);
    EXPECT_EQ(scene.RootCount(), 0u);
}

// Late listeners run once a frame where its logic ends: after the updates and the delayed calls,
// before the tweens, so a tween they start moves in that frame; only while their owner is active.
TEST(LateListeners, RunAfterTheDelayedCallsAndBeforeTheTweens) {
    struct Logger : cl::Behaviour {
        std::vector<std::string>* log = nullptr;
        void Update(float) override { log->push_back("update"); }
    };
    std::vector<std::string> log;
    cl::Scene scene;
    cl::Node& owner = scene.CreateRoot("owner");
    cl::Node& mover = scene.CreateRoot("mover");
    Logger& logger = owner.AddBehaviour<Logger>();
    logger.log = &log;
    // A delay of zero still waits until the updates are over, but runs within the same step.
    logger.Invoke("call", 0.0f, [&log] { log.push_back("delayed"); });
    scene.AddLateListener(owner, [&] {
        log.push_back("late");
        // The size is 3 only in the first frame, after update, delayed and late, so one tween is
        // started. It covers 30 units in three frames at an even pace, so a single step moves it
        // 10.
        if (log.size() == 3) scene.Tweens().LocalMove(mover, {30.0f, 0.0f, 0.0f}, 3.0f * Dt).SetEase(cl::Ease::Linear);
    });
    scene.Step(Dt);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "delayed", "late"}));
    EXPECT_NEAR(mover.LocalPosition().x, 10.0f, 1e-3f) << "the tween moved in the frame it was started";
    owner.SetActive(false);
    scene.Step(Dt);
    EXPECT_EQ(log.size(), 3u) << "an inactive owner's listener rests";
}

TEST(Handles, GoStaleOnDestroyAndAreNotFooledByAReusedSlot) {
    cl::Scene scene;
    cl::Node& a = scene.CreateRoot("a");
    cl::NodeRef ref(a);
    // Read while the node still exists; after the next step the reference is dangling.
    const std::uint32_t slot = a.Slot();
    a.Destroy();
    scene.Step(Dt);
    EXPECT_EQ(ref.Get(), nullptr);
    // New objects may take the freed slot; the old handle must still read null.
    std::vector<cl::Node*> made;
    bool reused = false;
    // Which free slot is handed out next is not assumed, so up to eight nodes are tried. The loop
    // stops at the first match, which leaves a live node in the old slot when the handle is read
    // again.
    for (int i = 0; i < 8 && !reused; ++i) {
        made.push_back(&scene.CreateRoot("b"));
        reused = made.back()->Slot() == slot;
    }
    EXPECT_TRUE(reused);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(cl::NodeRef());
    EXPECT_FALSE(cl::NodeRef(nullptr));
}

TEST(Destroy, OnDestroyMayDestroyMoreInTheSamePass) {
    struct Chain : cl::Behaviour {
        cl::Node* next = nullptr;
        void OnDestroy() override {
            if (next) next->Destroy();
        }
    };
    cl::Scene scene;
    cl::Node& root = scene.CreateRoot("root");
    cl::Node& other = scene.CreateRoot("other");
    Chain& c = root.AddChild("x").AddBehaviour<Chain>();
    // The other node is a root of its own, outside the destroyed subtree, so only this call from
    // OnDestroy can remove it.
    c.next = &other;
    cl::NodeRef otherRef(other);
    root.Destroy();
    scene.Step(Dt);
    EXPECT_FALSE(otherRef) << "destroyed in the same end-of-frame pass";
}

// ---------------------------------------------------------------- triggers

struct Toucher : cl::Behaviour {
    std::vector<std::string> touched;
    void OnTriggerEnter(cl::Node& other) override { touched.push_back(other.Name()); }
};

// Two triggers of radius 10 that start 100 apart. At scale 1 they touch when their centres are
// nearer than 20.
struct TriggerTest : ::testing::Test {
    // Members are initialised in the order they are declared: the scene must come before the
    // nodes, and the nodes before their behaviours.
    cl::Scene scene;
    cl::Node& a = scene.CreateRoot("a");
    cl::Node& b = scene.CreateRoot("b");
    Toucher& ta = a.AddBehaviour<Toucher>();
    Toucher& tb = b.AddBehaviour<Toucher>();
    void SetUp() override {
        a.AddTrigger(10.0f);
        b.AddTrigger(10.0f);
        b.SetLocalPosition({100.0f, 0, 0});
    }
};

TEST_F(TriggerTest, EnterIsReportedOncePerContactToBothSides) {
    // 0.02 s is one whole fixed step, so this single call is enough to have contacts tested.
    scene.Step(0.02f);
    EXPECT_TRUE(ta.touched.empty());
    b.SetLocalPosition({15.0f, 0, 0});   // overlapping
    // Half a second of overlap spans many fixed steps, yet each side must hold one entry.
    for (int i = 0; i < 30; ++i) scene.Step(Dt);
    EXPECT_EQ(ta.touched, std::vector<std::string>{"b"});
    EXPECT_EQ(tb.touched, std::vector<std::string>{"a"});
    b.SetLocalPosition({100.0f, 0, 0});   // apart, then together again: a second contact
    scene.Step(0.02f);
    b.SetLocalPosition({0.0f, 0, 0});
    scene.Step(0.02f);
    EXPECT_EQ(ta.touched.size(), 2u);
}

TEST_F(TriggerTest, ContactsAreTestedOnlyAfterAFixedStep) {
    b.SetLocalPosition({15.0f, 0, 0});
    scene.Step(0.01f);   // no fixed step due yet
    EXPECT_TRUE(ta.touched.empty());
    // Brings the total to 0.0205 s, just past one fixed step of 0.02 s, so the overlap is tested
    // once.
    scene.Step(0.0105f);
    EXPECT_EQ(ta.touched.size(), 1u);
}

TEST_F(TriggerTest, APassThroughBetweenStepsIsMissedAsWithDiscreteSteps) {
    b.SetLocalPosition({15.0f, 0, 0});
    // Too short for a fixed step, so the overlap at 15 is never tested; by the time a step is due,
    // b is back at 100.
    scene.Step(0.005f);
    b.SetLocalPosition({100.0f, 0, 0});
    scene.Step(0.02f);
    EXPECT_TRUE(ta.touched.empty());
}

TEST_F(TriggerTest, RadiusGrowsWithScaleAndInactiveOrDisabledTriggersDoNotTouch) {
    b.SetLocalPosition({30.0f, 0, 0});
    scene.Step(0.02f);
    EXPECT_TRUE(ta.touched.empty());
    a.SetLocalScale(2.5f);   // radius 25 + 10 > 30
    scene.Step(0.02f);
    EXPECT_EQ(ta.touched.size(), 1u);

    // Back to 10 + 10 < 30, which ends the contact; otherwise a later touch would be the old
    // contact going on and would not be reported.
    a.SetLocalScale(1.0f);
    scene.Step(0.02f);
    b.SetLocalPosition({5.0f, 0, 0});
    b.SetActive(false);
    scene.Step(0.02f);
    // From here b is active again and only 5 away, so the disabled trigger alone keeps the count
    // at 1.
    a.GetTrigger()->enabled = false;
    b.SetActive(true);
    scene.Step(0.02f);
    EXPECT_EQ(ta.touched.size(), 1u);
    a.GetTrigger()->enabled = true;
    scene.Step(0.02f);
    EXPECT_EQ(ta.touched.size(), 2u);
}

TEST_F(TriggerTest, AnEnterHandlerMayDestroyEitherSide) {
    struct Killer : cl::Behaviour {
        void OnTriggerEnter(cl::Node& other) override {
            // Both nodes are destroyed while their contact is still being reported; this relies on
            // Destroy waiting for the end of the frame.
            other.Destroy();
            GetNode().Destroy();
        }
    };
    a.AddBehaviour<Killer>();
    cl::NodeRef ra(a), rb(b);
    b.SetLocalPosition({0, 0, 0});
    scene.Step(0.02f);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
}

TEST(FixedSteps, AtMostFivePerFrameAndTheRestCarried) {
    struct Counter : cl::Behaviour {
        int n = 0;
        void FixedUpdate(float) override { ++n; }
    };
    cl::Scene scene;
    Counter& c = scene.CreateRoot("c").AddBehaviour<Counter>();
    scene.Step(Dt);   // starts it
    c.n = 0;
    for (int i = 0; i < 60; ++i) scene.Step(Dt);
    // The starting frame left 1/60 s carried over, so about 1.0167 s has built up: 50 steps of
    // 0.02 s with 0.0167 s left. That remainder also keeps float rounding from changing the count.
    EXPECT_EQ(c.n, 50);   // one second of 0.02 s steps
    c.n = 0;
    scene.Step(1.0f);   // a long stall does not run 50 steps at once
    EXPECT_EQ(c.n, cl::Scene::MaxFixedStepsPerFrame);
}

// ---------------------------------------------------------------- drawing

TEST(DrawList, TreeOrderThenSortLayersSkippingHiddenAndTransparent) {
    cl::Scene scene;
    cl::Node& a = scene.CreateRoot("a");
    a.SetShape({});
    cl::Node& overlay = a.AddChild("overlay");
    overlay.SetShape({});
    // Lifts the node and its child past b, although b comes later in the tree. The child sets no
    // order of its own and must still be drawn after b.
    overlay.sortOrder = 5;
    cl::Node& underOverlay = overlay.AddChild("inherits");
    underOverlay.SetShape({});
    cl::Node& b = scene.CreateRoot("b");
    b.SetShape({});
    cl::Node& hidden = scene.CreateRoot("hidden");
    hidden.SetShape({});
    hidden.SetActive(false);
    cl::Node& clear = scene.CreateRoot("clear");
    clear.SetShape({});
    clear.groupAlpha = 0.0f;
    cl::Node& noTexture = scene.CreateRoot("noTexture");
    // A sprite without a texture gives no draw item, whereas the default shapes above are drawn.
    noTexture.SetSprite({});
    cl::Node& faded = scene.CreateRoot("faded");
    // This node has nothing to draw itself; its alpha reaches the child, where 0.5 × 0.5 gives the
    // 0.25 checked below.
    faded.groupAlpha = 0.5f;
    faded.AddChild("half").SetShape({}).size = {10, 10};
    faded.GetChild(0).color.a = 0.5f;

    cl::DrawList list;
    scene.BuildDrawList(list);
    std::vector<std::string> names;
    for (const cl::DrawItem& item : list) names.push_back(item.node->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "half", "overlay", "inherits"}));
    EXPECT_FLOAT_EQ(list[2].color.a, 0.25f) << "group alpha multiplies in";
}

} // namespace

namespace {

// Hash of everything drawn, frame after frame, of a small busy scene.
std::uint64_t RunScripted() {
    // A fresh scene for every call, so nothing carries over from one run to the next except what
    // the process itself shares.
    cl::Scene scene;
    cl::Node& root = scene.CreateRoot("root");
    for (int i = 0; i < 4; ++i) {
        cl::Node& fx = root.AddChild("fx");
        fx.SetLocalPosition({i * 50.0f, 0, 0});
        cl::Particles& p = fx.AddBehaviour<cl::Particles>();
        p.texture = "spark";
        p.rateOverTime = 40.0f;
        scene.Tweens().LocalMoveY(fx, 300.0f, 0.7f).SetLoops(-1, cl::LoopType::Yoyo).SetEase(cl::Ease::InOutSine);
    }
    cl::DrawList list;
    std::uint64_t h = 1469598103934665603ull;
    // Hashes the exact bits of the float, so even the smallest difference counts. Multiplying
    // after each xor makes the order of the values matter too, and the unsigned product simply
    // wraps.
    auto mix = [&h](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (int f = 0; f < 120; ++f) {
        // A single press partway through puts input into the script; it is never released, so the
        // pointer stays held to the end.
        if (f == 30) scene.PointerDown({10, 10});
        scene.Step(1.0f / 60.0f);
        scene.BuildDrawList(list);
        for (const cl::DrawItem& item : list) {
            // Only position, one transform term and alpha enter the hash; a change in any other
            // part of an item goes unnoticed.
            mix(item.transform.tx);
            mix(item.transform.ty);
            mix(item.transform.a);
            mix(item.color.a);
        }
    }
    return h;
}

} // namespace

// Effects draw their own random numbers from per-scene seeds: the same script gives the same
// frames, however many objects came and went in the process before.
TEST(Determinism, TheSameScriptDrawsTheSameFrames) {
    const std::uint64_t first = RunScripted();
    {
        cl::Scene other;   // shifts the object table
        // These effects are gone before the second run. Had they advanced a random source shared
        // by the process, the second hash would differ.
        for (int i = 0; i < 37; ++i) other.CreateRoot("x").AddBehaviour<cl::Particles>();
    }
    // Stays alive during the second run, so that run also shares the process with another scene's
    // nodes.
    cl::Scene keep;
    for (int i = 0; i < 11; ++i) keep.CreateRoot("y");
    EXPECT_EQ(RunScripted(), first);
}
