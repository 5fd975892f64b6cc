/*
 * Pins down the behaviour of the Tools helpers: random picks, angles, colours, arrays kept in a
 * store, and operations on scene nodes. The first group passes plain values or a MemoryStore and
 * compares results, with seeded generators so that the statistical checks repeat from run to run.
 * The second group builds a small node tree under the fixture's root, calls a helper, and moves
 * time on with scene.Step where the effect needs frames. Calls with a null node or player carry no
 * assertion; getting past them is the check.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "platform/ClipPlayer.h"
#include "platform/Particles.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/headless/MemoryStore.h"
#include "kit/Tools.h"

namespace {

using Seq = std::vector<int>;

TEST(GetRandomSequence3, KeepsInputOrderAndPicksEverySubsetEvenly) {
    cl::Random random(7);
    const std::array<int, 3> input{4, 7, 9};
    // Keyed by the whole sequence, so a pick in the wrong order, such as [7,4], would add a fourth
    // key and fail the size check below.
    std::map<Seq, int> seen;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) ++seen[Tools::GetRandomSequence3(input, 2, random)];
    ASSERT_EQ(seen.size(), 3u) << "only [4,7], [4,9] and [7,9] may appear";
    for (const Seq& s : {Seq{4, 7}, Seq{4, 9}, Seq{7, 9}}) {
        ASSERT_TRUE(seen.count(s));
        EXPECT_NEAR(seen[s], kDraws / 3, 150);  // about 5 standard deviations
    }
}

TEST(GetRandomSequence3, LargerPicksAreUniformOverSubsets) {
    cl::Random random(99);
    const std::array<int, 6> input{10, 20, 30, 40, 50, 60};
    std::map<Seq, int> seen;
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i) {
        const Seq s = Tools::GetRandomSequence3(input, 3, random);
        ASSERT_EQ(s.size(), 3u);
        ASSERT_TRUE(s[0] < s[1] && s[1] < s[2]) << "picked elements keep their input order";
        ++seen[s];
    }
    ASSERT_EQ(seen.size(), 20u);  // all 6-choose-3 subsets occur
    // Each subset is expected 6000 / 20 = 300 times with a standard deviation of about 17, so 75
    // leaves room for roughly 4.4 of them.
    for (const auto& [subset, n] : seen) EXPECT_NEAR(n, kDraws / 20, 75);
}

TEST(GetRandomSequence3, EdgeCounts) {
    cl::Random random(1);
    // A count above the input's length pads with zeros at the front: {1, 2} with 4 gives {0, 0, 1,
    // 2}. Zero or a negative count gives an empty result.
    const struct {
        Seq input;
        int count;
        Seq expect;
    } cases[] = {
        {{5}, 1, {5}},
        {{5}, 3, {0, 0, 5}},
        {{1, 2, 3}, 3, {1, 2, 3}},
        {{1, 2}, 4, {0, 0, 1, 2}},
        {{1, 2, 3}, 0, {}},
        {{1, 2, 3}, -2, {}},
        {{}, 2, {0, 0}},
    };
    // One generator can serve all the cases because none depends on a draw: either the whole input
    // is taken or nothing is.
    for (const auto& c : cases) EXPECT_EQ(Tools::GetRandomSequence3(c.input, c.count, random), c.expect);
}

TEST(GetRandomSequence3, SameSeedSameDraws) {
    const std::array<int, 8> input{1, 2, 3, 4, 5, 6, 7, 8};
    // Fifty rounds on two separate generators also show that a call uses up the same number of
    // draws in both; otherwise they would drift apart.
    cl::Random a(1234), b(1234);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Tools::GetRandomSequence3(input, 3, a), Tools::GetRandomSequence3(input, 3, b));
}

TEST(GetForRotation, DirectionFromPlusXCounterClockwise) {
    // The angle is that of a seen from b, in degrees from 0 up to 360. For a = (3,5) and b = (2,4)
    // the difference is (1,1), hence 45; swapping them gives 225. Straight down is 270, not -90.
    const struct {
        cl::Vec3 a, b;
        float degrees;
    } cases[] = {
        {{0, 1, 0}, {0, 0, 0}, 90.0f},   {{0, -1, 0}, {0, 0, 0}, 270.0f}, {{1, 0, 0}, {0, 0, 0}, 0.0f},
        {{-1, 0, 0}, {0, 0, 0}, 180.0f}, {{1, 1, 0}, {0, 0, 0}, 45.0f},   {{1, -1, 0}, {0, 0, 0}, 315.0f},
        {{-2, -2, 0}, {0, 0, 0}, 225.0f}, {{3, 5, 0}, {2, 4, 0}, 45.0f},  {{2, 4, 0}, {3, 5, 0}, 225.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Tools::GetForRotation(c.a, c.b), c.degrees, 1e-3f) << c.a.x << "," << c.a.y;
}

TEST(GetColr, DividesBy255) {
    const cl::Color c = Tools::GetColr(255, 0, 51, 128);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
}

TEST(StoreArray, KeysAreNamePlusDecimalIndex) {
    cl::MemoryStore store;
    const std::array<int, 2> pair{3, 0};
    Tools::SaveStoreArray(store, pair, "itemNum");
    EXPECT_EQ(store.Size(), 2u);
    EXPECT_EQ(store.GetInt("itemNum0", -1), 3);
    // The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store.GetInt("itemNum1", -1), 0);
    EXPECT_EQ(store.FlushCount(), 0) << "the caller flushes";

    std::array<int, 12> wide{};
    // Index 11 checks that a two-digit index is written out in full and without a leading zero.
    wide[11] = 8;
    Tools::SaveStoreArray(store, wide, "a");
    EXPECT_EQ(store.GetInt("a11", -1), 8);
    EXPECT_FALSE(store.HasKey("a011"));
}

TEST(StoreArray, LoadChangesOnlyElementsWhoseKeyExists) {
    cl::MemoryStore store;
    store.SetInt("itemNum0", 42);
    store.SetString("itemNum2", "7");  // wrong type: element kept
    store.SetInt("itemNum7", 1);       // beyond the length: never read
    // Element 1 has no key and starts at 20, unlike its neighbours, so resetting it or copying a
    // neighbour would show.
    std::array<int, 7> items{5, 20, 5, 5, 5, 5, 5};
    Tools::LoadStoreArray(store, items, "itemNum");
    EXPECT_EQ(items, (std::array<int, 7>{42, 20, 5, 5, 5, 5, 5}));
    EXPECT_FALSE(store.WasRead("itemNum7"));
}

} // namespace

namespace {

// Built anew for each test. The scene must stay declared before root, because members are
// initialised in that order and root refers to a node the scene creates.
struct SceneFixture : ::testing::Test {
    cl::Scene scene;
    cl::Node& root = scene.CreateRoot("Root");
};

using ToolsOnNodes = SceneFixture;

TEST_F(ToolsOnNodes, ScaleParticleSystemScalesEveryEmitterBelow) {
    cl::Node& hidden = root.AddChild("Hidden");
    // Both emitters sit below an inactive node, so the search has to include inactive branches.
    hidden.SetActive(false);
    cl::Node& deep = hidden.AddChild("Deep");
    cl::Particles& a = hidden.AddBehaviour<cl::Particles>();
    cl::Particles& b = deep.AddBehaviour<cl::Particles>();
    a.startSize = 10.0f;
    a.startSpeed = 100.0f;
    a.startRotation = 30.0f;
    const float bSize = b.startSize;
    deep.SetLocalScale(cl::Vec3{1.0f, 2.0f, 3.0f});
    // Multiplying would turn 4 into 2, which keeps that outcome apart from the assigned (0.5, 0.5,
    // 1).
    root.SetLocalScale(cl::Vec3{4.0f, 4.0f, 4.0f});

    Tools::ScaleParticleSystem(&root, 0.5f);
    EXPECT_FLOAT_EQ(a.startSize, 5.0f);
    EXPECT_FLOAT_EQ(a.startSpeed, 50.0f);
    EXPECT_FLOAT_EQ(a.startRotation, 15.0f);
    EXPECT_FLOAT_EQ(b.startSize, bSize * 0.5f);
    EXPECT_EQ(hidden.LocalScale(), (cl::Vec3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(deep.LocalScale(), (cl::Vec3{0.5f, 1.0f, 1.5f}));
    EXPECT_EQ(root.LocalScale(), (cl::Vec3{0.5f, 0.5f, 1.0f})) << "the object itself is set, not multiplied";
}

TEST_F(ToolsOnNodes, ScaleParticleSystemWithoutEmittersChangesNothing) {
    root.AddChild("Plain").SetLocalScale(cl::Vec3{2.0f, 2.0f, 2.0f});
    // With no emitter below, even the root keeps its scale, although it is otherwise set outright.
    root.SetLocalScale(cl::Vec3{3.0f, 3.0f, 3.0f});
    Tools::ScaleParticleSystem(&root, 0.5f);
    EXPECT_EQ(root.LocalScale(), (cl::Vec3{3.0f, 3.0f, 3.0f}));
    EXPECT_EQ(root.GetChild(0).LocalScale(), (cl::Vec3{2.0f, 2.0f, 2.0f}));
    Tools::ScaleParticleSystem(nullptr, 2.0f);  // ignored
}

TEST_F(ToolsOnNodes, PlayAnimationRestartsTheClipAloneAndStopAnimationRewinds) {
    cl::Clip grow{"Grow", 1.0f, false, {{cl::ClipProperty::Scale, "", {{0.0f, 1.0f, 1.0f, ""}, {1.0f, 2.0f, 2.0f, ""}}}}};
    cl::Clip spin{"Spin", 1.0f, true, {{cl::ClipProperty::Rotation, "", {{0.0f, 0.0f, 0.0f, ""}, {1.0f, 360.0f, 360.0f, ""}}}}};
    scene.Clips().Register(grow);
    scene.Clips().Register(spin);
    cl::ClipPlayer& player = root.AddBehaviour<cl::ClipPlayer>();

    // Spin is already running, so starting Grow has something to stop.
    player.Play("Spin");
    scene.Step(0.25f);
    Tools::PlayAnimation(&player, "Grow");
    EXPECT_TRUE(player.IsPlaying("Grow"));
    EXPECT_FALSE(player.IsPlaying("Spin"));
    scene.Step(0.5f);
    ASSERT_GT(player.Time("Grow"), 0.0f);
    Tools::PlayAnimation(&player, "Grow");  // mid-way: starts again from the beginning
    EXPECT_FLOAT_EQ(player.Time("Grow"), 0.0f);
    EXPECT_TRUE(player.IsPlaying("Grow"));

    scene.Step(0.5f);
    Tools::StopAnimation(&player, "Grow");
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FLOAT_EQ(player.Time("Grow"), 0.0f);
    Tools::PlayAnimation(nullptr, "Grow");
    Tools::StopAnimation(nullptr, "Grow");
}

TEST_F(ToolsOnNodes, PlayParticleSystemRestartsFromTheBeginning) {
    cl::Particles& p = root.AddBehaviour<cl::Particles>();
    p.playOnAwake = false;
    p.looping = false;
    // With no steady rate, particles come from the burst alone, and their 10 s lifetime outlasts
    // the test. A restart that kept the old ones would therefore show 10 instead of 5.
    p.rateOverTime = 0.0f;
    p.burstCount = 5;
    p.duration = 10.0f;
    p.startLifetime = 10.0f;
    Tools::PlayParticleSystem(&root);
    scene.Step(0.1f);
    EXPECT_TRUE(p.IsPlaying());
    EXPECT_EQ(p.AliveCount(), 5);
    Tools::PlayParticleSystem(&root);
    scene.Step(0.1f);
    EXPECT_EQ(p.AliveCount(), 5) << "the old particles went with the restart";
    Tools::StopParticleSystem(&root);
    EXPECT_FALSE(p.IsPlaying());
    Tools::PlayParticleSystem(&root.AddChild("NoEmitter"));  // nothing to play
    Tools::PlayParticleSystem(nullptr);
    Tools::StopParticleSystem(nullptr);
}

TEST_F(ToolsOnNodes, RemoveAllChildrenTakesEffectAtTheEndOfTheFrame) {
    for (int i = 0; i < 5; ++i) root.AddChild("Child" + std::to_string(i)).AddChild("Grandchild");
    Tools::RemoveAllChildren(&root);
    EXPECT_EQ(root.ChildCount(), 5u) << "still counted until the frame ends";
    // Children stay in place while their removal is pending, so code that walks them in the same
    // frame has to check IsDestroyPending itself.
    for (std::size_t i = 0; i < root.ChildCount(); ++i) EXPECT_TRUE(root.GetChild(i).IsDestroyPending());
    scene.Step(0.016f);
    EXPECT_EQ(root.ChildCount(), 0u);
    Tools::RemoveAllChildren(&root);  // nothing left: harmless
    Tools::RemoveAllChildren(nullptr);
}

} // namespace
