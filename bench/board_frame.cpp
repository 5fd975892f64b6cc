// The board on its fullest hard level: one game frame (planning and the running chain), the same
// with every hazard at once, and the activation pass a tap runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchBoard.h"
#include "board/GameController.h"

namespace {

using Board = bench::BenchBoard;

// The busiest board: all 35 cells hold a counted unit, every one lights and fires. Four-way units
// (not scrambled in hard mode) fan out from the first unit at the foot of the launch column to the
// core at the top.
LevelGrid FullBoard()
{
    LevelGrid g;
    for (auto& line : g) line.fill(57);
    g[0][2] = 61;
    return g;
}

// The busiest board with room for stones: three corners are stone cells, the other 32 units
// fire as above.
constexpr int kStoneCells[] = {0, 4, 30};
LevelGrid FullBoardWithStones()
{
    LevelGrid g = FullBoard();
    for (int cell : kStoneCells) g[static_cast<std::size_t>(cell / 5)][static_cast<std::size_t>(cell % 5)] = 0;
    return g;
}

// Every hazard at once: the stones up, the fog drifting in, a strike coming down on a unit,
// a rod standing and the hammer out, the fan's gust blowing and the step potion's cooldown.
void AllHazards(Board& b)
{
    Game& g = b.G();
    for (int cell : kStoneCells) {
        g.PlaceStone(cell);
    }
    b.Frames(40);   // risen
    g.hardMode->MiwuInitData();
    g.StrikeAt(17);
    if (!g.BileizhenStands()) g.hardMode->CreateBileizhen();
    if (!g.ChuiziOut()) g.UseItem(Item::Hammer);
    g.UseItem(Item::Fan);
    g.UseItem(Item::StepPotion);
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

// A planning frame with every hazard running: fog drifting, stones up, the strike renewed
// whenever its effect is over, a rod standing, the hammer out; the countdowns count.
void BM_BoardFramePlanningHazards(benchmark::State& state)
{
    Board b(133, FullBoardWithStones());
    b.Solve();
    AllHazards(b);
    b.Frames(30);
    int frame = 0;
    for (auto _ : state) {
        b.Frames(1);
        if (++frame % 120 == 0) {   // a fresh strike every 2 s
            state.PauseTiming();
            b.G().hardMode->LeijiInitData(b.G().UnitAtChild(22)->GetNode().LocalPosition());
            state.ResumeTiming();
        }
    }
    state.counters["units"] = b.G().UnitCount();
}
BENCHMARK(BM_BoardFramePlanningHazards)->Unit(benchmark::kMicrosecond);

// Frames of whole runs with every hazard on: the chain in flight through the stones, the fog
// drifting, a strike landing mid-chain, the rod and the hammer out. Besides the mean, the frames
// of play are timed one by one (p50, p99, the busiest), and apart from them the frame that decides
// the run and clears the board.
void BM_BoardFrameChainHazards(benchmark::State& state)
{
    Board b(133, FullBoardWithStones());
    b.Solve();
    AllHazards(b);
    b.G().ClickShoot();
    std::vector<double> play;
    play.reserve(1u << 20);
    double clear = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        b.Frames(1);
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (b.runner->decided) {
            clear = std::max(clear, us);
            state.PauseTiming();
            b.Reopen();
            AllHazards(b);
            b.G().ClickShoot();
            state.ResumeTiming();
        } else if (play.size() < play.capacity()) {
            play.push_back(us);
        }
    }
    if (play.empty()) return;
    std::sort(play.begin(), play.end());
    auto at = [&](double q) { return play[static_cast<std::size_t>(q * static_cast<double>(play.size() - 1))]; };
    state.counters["p50_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = play.back();
    state.counters["clear_us"] = clear;
}
BENCHMARK(BM_BoardFrameChainHazards)->Unit(benchmark::kMicrosecond);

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
