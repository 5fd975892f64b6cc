// The daily board: made at once for a day and a page (what it costs on one core), and made as the
// game makes it, a slice a frame while the map shows (the slowest frame of the map meanwhile).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>

#include "BenchBoard.h"
#include "board/generator/DailyBoard.h"
#include "daily/DailyChallenge.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace {

// This thread's processor time in milliseconds: what the work costs on its core, without the time
// other programs of a shared machine take the core away.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One board an iteration, each of the next day from 2027-01-01 on the page of the argument, a year
// of days; the slowest board (processor time) and the mean solver nodes as counters.
void BM_DailyBoardMake(benchmark::State& state)
{
    const int page = static_cast<int>(state.range(0));
    DailyDate day{2027, 1, 1};
    double slowest = 0.0;
    long nodes = 0;
    for (auto _ : state) {
        const double start = CpuMs();
        const DailyBoard board = MakeDailyBoard(day, page);
        const double ms = CpuMs() - start;
        benchmark::DoNotOptimize(board.level.grid);
        slowest = std::max(slowest, ms);
        nodes += board.nodes;
        day = day.Next();
    }
    state.counters["slowest_ms"] = slowest;
    state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DailyBoardMake)->DenseRange(0, DailyMaker::PageCount - 1)->Unit(benchmark::kMillisecond)->Iterations(365);
// The page of the dearest days, ten years of them.
BENCHMARK(BM_DailyBoardMake)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3650);

// The whole game on the map, the frontier on the page of the argument, frames at 60 a second until
// the day's board is made; an iteration is one day's making, every frame of it timed, a year of
// days. Counters: the frames it took and the slowest frame of all days (processor time).
void BM_DailyBoardMapFrames(benchmark::State& state)
{
    cl::SetLogMuted(true);
    HeadlessGame::Options options;
    options.clipFolder = bench::ClipFolder();
    options.now = {2027, 1, 1, 10, 0, 0};
    HeadlessGame game(options);
    SceneBuilder::Build("Game", game.NewScene());
    LocalData::GetInstance().maxOpenLevel = static_cast<int>(state.range(0)) * 10 + 1;
    for (int i = 0; i < 200; ++i) game.Step(bench::Dt);   // past the logo, the map up
    DailyChallenge& daily = *game.GetScene().Find("Canvas/DailyChallenge")->GetBehaviour<DailyChallenge>();
    DailyDate day{2027, 1, 1};
    double slowest = 0.0;
    long frames = 0;
    for (auto _ : state) {
        day = day.Next();
        game.Clock().Set({day.year, day.month, day.day, 10, 0, 0});
        do {
            const double start = CpuMs();
            game.Step(bench::Dt);
            slowest = std::max(slowest, CpuMs() - start);
            ++frames;
        } while (!daily.Board() && frames < 100000);
    }
    if (!daily.Board()) state.SkipWithError("the map made no board");
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["slowest_frame_ms"] = slowest;
}
BENCHMARK(BM_DailyBoardMapFrames)->DenseRange(11, DailyMaker::PageCount - 1)->Unit(benchmark::kMillisecond)->Iterations(365);

} // namespace

BENCHMARK_MAIN();
