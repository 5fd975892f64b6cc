// A steady-state frame of the engine makes no heap allocation: the frame loop stays free of
// allocator stalls on small devices.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/ClipPlayer.h"
#include "platform/DrawList.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Scene.h"

namespace {
std::size_t allocations = 0;
}

// GCC takes malloc/free inside replaced operators for a mismatch; they are the pair here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Mover : cl::Behaviour {
    void Update(float dt) override { GetNode().SetRotationZ(GetNode().RotationZ() + 30.0f * dt); }
};

TEST(Allocation, SteadyFramesAllocateNothing) {
    cl::Scene scene;
    scene.Clips().LoadText("clip Idle 1 loop\nscale 0=1 0.5=1.1 1=1\nframe@Pic 0=a 0.5=b\nend\n", "t");
    cl::Node& root = scene.CreateRoot("root");
    for (int i = 0; i < 30; ++i) {
        cl::Node& unit = root.AddChild("unit");
        unit.SetLocalPosition({(i % 5) * 100.0f, (i / 5) * 100.0f, 0});
        unit.SetSprite({"u"});
        unit.AddTrigger(60.0f);   // neighbours overlap: contacts kept every step
        unit.AddPointerTarget({90, 90}).onClick = [](const cl::PointerEvent&) {};
        unit.AddBehaviour<Mover>();
        unit.AddChild("Pic").SetSprite({"a"});
        unit.AddChild("Label").SetText(cl::Text("<size=40>7</size>", 30.0f));
        unit.AddBehaviour<cl::ClipPlayer>().Play("Idle");
        scene.Tweens().Scale(unit, 1.2f, 0.3f).SetLoops(-1, cl::LoopType::Yoyo);
    }
    cl::Particles& fx = root.AddChild("fx").AddBehaviour<cl::Particles>();
    fx.rateOverTime = 30.0f;
    fx.texture = "spark";
    cl::DrawList list;
    auto frame = [&](int i) {
        scene.PointerMove({static_cast<float>(i % 400), 50.0f});   // hover changes on the way
        scene.Step(1.0f / 60.0f);
        scene.BuildDrawList(list);
    };
    for (int i = 0; i < 240; ++i) frame(i);   // warm up: containers at their working size
    const std::size_t before = allocations;
    for (int i = 240; i < 480; ++i) frame(i);
    EXPECT_EQ(allocations - before, 0u);
    EXPECT_GT(list.size(), 60u);
}

} // namespace
