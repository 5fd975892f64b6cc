// Particle emitters: bursts, rate, lifetime, stop, drawing.
#include <gtest/gtest.h>

#include "platform/DrawList.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Scene.h"

namespace {

// Drives an emitter by setting its public fields and stepping the scene, then checks how many
// particles live, whether it still plays and what it adds to the draw list. The emitter is added
// before its fields are set, so the values must take effect at the first step. Counts are exact
// where only a burst or the maximum decides them, and otherwise bounds or near values.
constexpr float Dt = 1.0f / 60.0f;

struct ParticlesTest : ::testing::Test {
    cl::Scene scene;
    cl::Node& node = scene.CreateRoot("fx");
    // Declared after node, which it is added to. Fields that a test leaves alone keep the
    // emitter's defaults.
    cl::Particles& fx = node.AddBehaviour<cl::Particles>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Step(Dt);
    }
};

TEST_F(ParticlesTest, BurstThenRateThenTheCycleEndsAndParticlesDie) {
    fx.burstCount = 12;
    fx.rateOverTime = 30.0f;
    fx.duration = 0.5f;
    fx.looping = false;
    fx.startLifetime = 0.4f;
    scene.Step(Dt);
    // Exactly the burst: a rate of 30 per second gives only half a particle in one frame.
    EXPECT_EQ(fx.AliveCount(), 12) << "the burst, set after the emitter was added";
    Frames(29);   // 0.5 s of emission: about 15 more, some of which already died
    EXPECT_TRUE(fx.IsPlaying());
    // Another half second outlasts the 0.4 s lifetime, so even the last particle emitted is gone.
    Frames(30);
    EXPECT_EQ(fx.AliveCount(), 0);
    EXPECT_FALSE(fx.IsPlaying()) << "a finished cycle with no particles left stops";
}

TEST_F(ParticlesTest, EmissionRateIsKeptAcrossFrames) {
    fx.rateOverTime = 25.0f;
    fx.startLifetime = 10.0f;
    fx.duration = 10.0f;
    Frames(60);
    // 25 per second is about 0.42 a frame, so the fraction has to be carried over; rounding down
    // each frame would emit nothing. The 10 s lifetime keeps deaths out of the count.
    EXPECT_NEAR(fx.AliveCount(), 25, 1);
}

TEST_F(ParticlesTest, StopClearsOrLetsThemFadeAndPlayReachesNestedEmitters) {
    cl::Particles& inner = node.AddChild("inner").AddBehaviour<cl::Particles>();
    fx.burstCount = inner.burstCount = 5;
    fx.startLifetime = inner.startLifetime = 0.5f;
    Frames(2);
    EXPECT_GE(inner.AliveCount(), 5);
    fx.Stop(true, false);   // both, keeping the living particles
    // Emission has ended, but an emitter counts as playing while particles are still alive.
    EXPECT_TRUE(inner.IsPlaying());
    const int left = fx.AliveCount();
    Frames(5);
    EXPECT_LE(fx.AliveCount(), left) << "no new ones";
    // About 0.67 s, longer than the 0.5 s lifetime, so all of them have died.
    Frames(40);
    EXPECT_FALSE(fx.IsPlaying());
    EXPECT_FALSE(inner.IsPlaying());

    fx.Play();
    Frames(1);
    EXPECT_GE(inner.AliveCount(), 5);
    fx.Stop();   // clears
    // No Step comes between, so clearing takes effect within the Stop call and reaches the nested
    // emitter as well.
    EXPECT_EQ(fx.AliveCount(), 0);
    EXPECT_EQ(inner.AliveCount(), 0);
}

TEST_F(ParticlesTest, ParticlesMoveAndDrawInTheEmittersSpace) {
    fx.burstCount = 1;
    // With no rate, the burst of one is the only particle and the draw list has exactly one entry.
    fx.rateOverTime = 0.0f;
    fx.startSpeed = 60.0f;
    fx.direction = 90.0f;
    fx.spread = 0.0f;
    fx.texture = "spark";
    fx.startColor = {1, 1, 1, 1};
    fx.endColor = {1, 1, 1, 1};
    node.SetLocalPosition({100, 0, 0});
    // One long step: a particle born in it moves for the whole 0.5 s.
    scene.Step(0.5f);
    cl::DrawList list;
    scene.BuildDrawList(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].node, &node);
    const cl::Sprite* s = std::get_if<cl::Sprite>(list[0].drawable);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture, "spark");
    EXPECT_NEAR(list[0].transform.tx, 100.0f, 1e-3f);
    EXPECT_NEAR(list[0].transform.ty, 30.0f, 1e-3f) << "straight up at 60 units/s for 0.5 s";
    node.SetActive(false);
    // The same list is passed again, so BuildDrawList has to empty it first or the old entry would
    // remain.
    scene.BuildDrawList(list);
    EXPECT_TRUE(list.empty());
}

TEST_F(ParticlesTest, TheMaximumIsRespected) {
    fx.burstCount = 1000;
    fx.maxParticles = 50;
    fx.startLifetime = 5.0f;
    Frames(10);
    // Ten frames are far shorter than the 5 s lifetime, so nothing has died and the count sits
    // exactly at the limit.
    EXPECT_EQ(fx.AliveCount(), 50);
}

} // namespace
