// Whole frames as a player's machine draws them without a GPU: the game step, the draw list and
// SDL's renderer at 540 × 960, on the busiest hard board of the catalogue with the chain in flight.
// The window opens on SDL_VIDEODRIVER (offscreen unless set: SDL's software renderer into memory);
// under an X server (SDL_VIDEODRIVER=x11) SDL picks the renderer it would pick for a player.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchBoard.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlResources.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlWindow.h"

namespace {

constexpr int HardLevel131 = 130;
constexpr int Width = 540, Height = 960;

// The real backend: window, textures from the build's asset folder, text, renderer.
struct Screen {
    cl::SdlWindow window;
    std::unique_ptr<cl::SdlResources> resources;
    std::unique_ptr<cl::SdlText> text;
    std::unique_ptr<cl::SdlRenderer> renderer;
    cl::DrawList list;
    std::string rendererName;

    Screen()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");   // as the program asks: smooth scaling
        if (SDL_Init(SDL_INIT_VIDEO) != 0) std::fprintf(stderr, "SDL failed to start: %s\n", SDL_GetError());
        TTF_Init();
        std::string error;
        if (!window.Open(Width, Height, false, false, error)) std::fprintf(stderr, "%s\n", error.c_str());
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(window.Renderer(), &info) == 0) rendererName = info.name;
        resources = std::make_unique<cl::SdlResources>(CHAINLIGHT_ASSETS_DIR, window.Renderer());
        text = std::make_unique<cl::SdlText>(window.Renderer(), resources->FontPath("latin.ttf"), resources->FontPath("cjk.ttc"));
        renderer = std::make_unique<cl::SdlRenderer>(window, *resources, *text);
    }
    ~Screen()
    {
        renderer.reset();
        text.reset();
        resources.reset();
        TTF_Quit();
        SDL_Quit();
    }

    void Draw(const cl::Scene& scene)
    {
        window.BeginFrame();
        scene.BuildDrawList(list);
        renderer->Draw(list);
        window.Present();
    }
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

// One frame: the game step, the draw list, the drawing and the present.
void Frame(Screen& screen, bench::BenchBoard& b)
{
    b.Frames(1);
    screen.Draw(b.game.GetScene());
}

// Times each frame of the benchmark's iterations; reports the median, the 95th percentile and the
// slowest beside the mean.
void TimeFrames(benchmark::State& state, Screen& screen, bench::BenchBoard& b)
{
    std::vector<double> ms;
    int nearSize = 0;
    const int decodedBefore = screen.resources->DecodedInFrame() + screen.resources->DecodedAhead();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Frame(screen, b);
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1000.0);
        nearSize += screen.renderer->LastFrame().nearSize;
    }
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["max_ms"] = ms.back();
    state.counters["items"] = screen.renderer->LastItemCount();
    state.counters["calls"] = screen.renderer->LastFrame().calls;
    state.counters["near_size"] = nearSize;   // large pictures drawn as triangles near their size, all frames
    // Pictures decoded while timed (let go and drawn again, or first shown).
    state.counters["decoded"] = screen.resources->DecodedInFrame() + screen.resources->DecodedAhead() - decodedBefore;
    state.SetLabel(screen.rendererName);
}

// The frames of one whole run on hard level 131, 405 of them (6.8 s): the launch, the chain firing
// unit after unit under the perfect display, note tokens flying, the quiet wait and the decision.
void BM_SoftFrameChain(benchmark::State& state)
{
    Screen& screen = TheScreen();
    bench::BenchBoard b(HardLevel131);
    b.Solve();
    // One run untimed first: what it shows is loaded from disk and rendered to text once.
    b.G().ClickShoot();
    while (!b.runner->decided) Frame(screen, b);
    b.Reopen();
    b.G().ClickShoot();
    TimeFrames(state, screen, b);
}
BENCHMARK(BM_SoftFrameChain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(405);

// The same board while it waits for the launch, fully lit.
void BM_SoftFramePlanning(benchmark::State& state)
{
    Screen& screen = TheScreen();
    bench::BenchBoard b(HardLevel131);
    b.Solve();
    for (int i = 0; i < 30; ++i) Frame(screen, b);
    TimeFrames(state, screen, b);
}
BENCHMARK(BM_SoftFramePlanning)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace

BENCHMARK_MAIN();
