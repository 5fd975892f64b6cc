// One frame of the engine: Scene::Step plus BuildDrawList over a few hundred nodes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/ClipPlayer.h"
#include "platform/DrawList.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Scene.h"

// Counts heap allocations, to check that a steady-state frame makes none.
static std::size_t allocations = 0;

// GCC takes malloc/free inside replaced operators for a mismatch; they are the pair here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would be taken here for a failed allocation, so a request
    // for zero bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may call the sized or the unsized form, so both must free what malloc gave.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float Dt = 1.0f / 60.0f;

// A behaviour with a little per-frame work, like the game's units.
struct Spinner : cl::Behaviour {
    float angle = 0.0f;
    void Update(float dt) override {
        // At 1/60 s a frame this adds 1.5 degrees, so a turn takes 240 frames. The angle stays in
        // this field and does not turn the node; the tween set up in Board does that.
        angle += 90.0f * dt;
        if (angle > 360.0f) angle -= 360.0f;
    }
};

// Roughly a busy board: 7 × 5 cells of unit, picture, badge and glow, a panel of labels, a few
// emitters and flying shots with triggers, tweens running in loops.
struct Board {
    cl::Scene scene;
    // Kept from frame to frame, since a new list in each frame would have to allocate its storage
    // again.
    cl::DrawList list;

    Board() {
        cl::SetLogMuted(true);
        // The clip has to be loaded before the cells below play Idle by name. Its first and last
        // keys are equal, so the loop restarts without a jump, and the Glow it names is the child
        // made under each Body.
        scene.Clips().LoadText(R"(
clip Idle 1.8 loop
scale 0=1 0.9=1.045 1.8=1
alpha@Glow 0=0.4 0.9=1 1.8=0.4
end
)", "bench");
        cl::Node& canvas = scene.CreateRoot("Canvas");
        cl::Node& back = canvas.AddChild("Back");
        back.SetSprite({"ui/back", {720, 1280}});
        cl::Node& board = canvas.AddChild("Board");
        for (int line = 0; line < 7; ++line) {
            for (int row = 0; row < 5; ++row) {
                cl::Node& cell = board.AddChild("Cell");
                cell.SetLocalPosition({(row - 2) * 180.0f, (line - 3) * 180.0f, 0});
                cell.SetSprite({"board/cell", {170, 170}});
                cl::Node& unit = cell.AddChild("Unit");
                unit.SetSprite({"units/kind1", {150, 150}});
                unit.AddPointerTarget({150, 150}).onClick = [](const cl::PointerEvent&) {};
                unit.AddTrigger(60.0f).enabled = true;
                unit.tag = "unit";
                unit.AddBehaviour<Spinner>();
                cl::Node& body = unit.AddChild("Body");
                body.SetSprite({"units/body", {150, 150}});
                body.AddChild("Glow").SetSprite({"units/glow", {180, 180}});
                cl::Node& badge = body.AddChild("Badge");
                badge.SetText(cl::Text("<size=40>3</size>", 28.0f));
                body.AddBehaviour<cl::ClipPlayer>().Play("Idle");
                scene.Tweens().Rotate(unit, 90.0f, 0.4f).SetLoops(-1, cl::LoopType::Yoyo);
            }
        }
        cl::Node& panel = canvas.AddChild("Panel");
        panel.sortOrder = 5;
        for (int i = 0; i < 40; ++i) {
            cl::Node& label = panel.AddChild("Label");
            label.SetLocalPosition({0, i * 20.0f, 0});
            label.SetText(cl::Text("Level 12", 30.0f));
            cl::Node& icon = panel.AddChild("Icon");
            icon.SetShape({cl::ShapeKind::RoundedRect, {60, 60}, {0.5f, 0.5f}, 12.0f});
            scene.Tweens().Fade(icon, 0.3f, 0.7f).SetLoops(-1, cl::LoopType::Yoyo);
        }
        for (int i = 0; i < 6; ++i) {
            cl::Node& fx = canvas.AddChild("Fx");
            fx.SetLocalPosition({i * 100.0f - 250.0f, 400.0f, 0});
            cl::Particles& p = fx.AddBehaviour<cl::Particles>();
            p.texture = "fx/spark";
            // 20 particles a second living 1 s settle at about 20 an emitter, below the cap of 32.
            // The 120 warm-up frames last 2 s, long enough to reach that count.
            p.rateOverTime = 20.0f;
            p.startLifetime = 1.0f;
            p.maxParticles = 32;
        }
        for (int i = 0; i < 8; ++i) {
            cl::Node& shot = canvas.AddChild("Shot");
            shot.SetSprite({"units/shot", {40, 40}});
            shot.AddTrigger(20.0f);
            shot.tag = "shot";
            shot.SetLocalPosition({-300.0f + i * 80.0f, -500.0f, 0});
            scene.Tweens().LocalMoveY(shot, 500.0f, 1.3f).SetLoops(-1, cl::LoopType::Yoyo).SetEase(cl::Ease::InOutQuad);
        }
        // Warm up: particles at their steady count, every container at its working size.
        for (int i = 0; i < 120; ++i) Frame();
    }

    // Counts the node itself and everything below it, active or not. The nodes the constructor
    // makes come to 273: 175 in the cells, 80 labels and icons, 6 emitters, 8 shots, and the
    // canvas, back, board and panel.
    std::size_t CountNodes(const cl::Node& n) const {
        std::size_t c = 1;
        for (std::size_t i = 0; i < n.ChildCount(); ++i) c += CountNodes(n.GetChild(i));
        return c;
    }

    // Steps first, so the list shows the state just reached. Warm-up, timing and allocation
    // counting all go through here and so do the same work.
    void Frame() {
        scene.Step(Dt);
        scene.BuildDrawList(list);
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Board b;
    for (auto _ : state) {
        b.Frame();
        benchmark::DoNotOptimize(b.list.data());
    }
    // Allocations are counted over a separate untimed run, which leaves out the constructor, the
    // warm-up and the benchmark library's own loop. The average shows even rare ones: 3
    // allocations in 600 frames give 0.005.
    const std::size_t before = allocations;
    constexpr int frames = 600;
    for (int i = 0; i < frames; ++i) b.Frame();
    state.counters["allocsPerFrame"] = static_cast<double>(allocations - before) / frames;
    // Canvas is the one root the constructor creates, so counting from root 0 covers the whole
    // tree.
    state.counters["nodes"] = static_cast<double>(b.CountNodes(b.scene.GetRoot(0)));
    state.counters["drawItems"] = static_cast<double>(b.list.size());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
