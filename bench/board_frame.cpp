// The board on its fullest hard level: one game frame (planning and the running chain) and the
// activation pass a tap runs.
#include <benchmark/benchmark.h>

#include "BenchBoard.h"
#include "board/GameController.h"

namespace {

using Board = bench::BenchBoard;

// The busiest board: all 35 cells hold a counted unit, every one lights and fires. Four-way units
// (not scrambled in hard mode) fan out from the first unit at the foot of the launch column to the
// core at the top.
Grid7x5 FullBoard()
{
    Grid7x5 g;
    for (auto& line : g) line.fill(57);
    g[0][2] = 61;
    return g;
}

void BM_BoardFramePlanning(benchmark::State& state)
{
    Board b(120, FullBoard());
    b.Solve();
    b.Frames(30);
    for (auto _ : state) b.Frames(1);
    state.counters["units"] = b.G().UnitCount();
}
BENCHMARK(BM_BoardFramePlanning)->Unit(benchmark::kMicrosecond);

// Frames of whole runs: the launch, the chain firing, note tokens flying, the 3 s wait. The
// rebuild between runs is not timed.
void BM_BoardFrameChain(benchmark::State& state)
{
    Board b(120, FullBoard());
    b.Solve();
    b.G().ClickShoot();
    for (auto _ : state) {
        b.Frames(1);
        if (b.runner->decided) {
            state.PauseTiming();
            b.Reopen();
            b.G().ClickShoot();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BoardFrameChain)->Unit(benchmark::kMicrosecond);

// The activation pass after a tap: every lit unit darkened, then relit from the first unit.
void BM_ActivationPass(benchmark::State& state)
{
    Board b(120, FullBoard());
    b.Solve();
    for (auto _ : state) {
        b.G().ResetJH();
        b.G().ResetJHFirst(1);
    }
    state.counters["lit"] = GameController::GetInstance().gameCurrentJHNum;
}
BENCHMARK(BM_ActivationPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
