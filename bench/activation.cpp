// Activation pass (the planning recompute a tap triggers) on every catalogue level, both modes,
// and the firing timeline of a run. Budget: under 20 µs per level for the activation pass.
#include <benchmark/benchmark.h>

#include <vector>

#include "board/rules/BoardEval.h"
#include "board/rules/LevelCatalog.h"

namespace {

// A board with the unit states it is planned and run from, kept together so the timed loops only
// read prepared input.
struct Case {
    Board board;
    BoardStates states;
};

// Builds the cases on the first call and hands the same vector to each later caller. The
// benchmarks fetch it before their timing loops, so reading the catalogue is never measured.
const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = [] {
        std::vector<Case> v;
        // Normal levels come first, then hard ones, so level L of a mode sits at index mode *
        // Count() + L.
        for (int mode = 0; mode < 2; ++mode)
            for (int L = 0; L < LevelCatalog::Count(); ++L) {
                const bool hard = mode == 1;
                const LevelGrid g = hard ? LevelCatalog::HardGrid(L) : LevelCatalog::NormalGrid(L);
                Case c{MakeBoard(g, hard, LevelCatalog::FirstLine(L, hard, g)), {}};
                c.states = c.board.InitialStates();
                // Normal boards in their win-index states, so the pass walks the whole chain.
                if (!hard) {
                    const LevelGrid w = LevelCatalog::WinIndexGrid(L);
                    for (int cell = 0; cell < kBoardCells; ++cell) {
                        const DecodedCell& d = c.board.cells[static_cast<std::size_t>(cell)];
                        if (IsTurnableKind(d.kind) && !d.locked)
                            c.states[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(w[static_cast<std::size_t>(cell / 5)][static_cast<std::size_t>(cell % 5)]);
                    }
                }
                v.push_back(c);
            }
        return v;
    }();
    return cases;
}

void BM_ActivationPassPerLevel(benchmark::State& state)
{
    const auto& cases = Cases();
    for (auto _ : state) {
        for (const Case& c : cases) benchmark::DoNotOptimize(Plan(c.board, c.states));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(cases.size()));
    // The rate is levels per second, and inverting it gives seconds per level: 200,000 levels in
    // one second come out as 5 µs.
    state.counters["time_per_level"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<long>(cases.size())),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_ActivationPassPerLevel)->Unit(benchmark::kMicrosecond);

// The worst single level, as a separate figure.
void BM_ActivationPassLargestBoard(benchmark::State& state)
{
    const auto& cases = Cases();
    std::size_t worst = 0;
    // Starting below zero lets the first board win even with nothing lit; on a tie the earlier
    // board stays.
    int most = -1;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int lit = Plan(cases[i].board, cases[i].states).litCount;
        if (lit > most) {
            most = lit;
            worst = i;
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(Plan(cases[worst].board, cases[worst].states));
    state.counters["lit_units"] = most;
}
BENCHMARK(BM_ActivationPassLargestBoard)->Unit(benchmark::kNanosecond);

void BM_RunTimelinePerLevel(benchmark::State& state)
{
    const auto& cases = Cases();
    std::vector<PlanResult> plans;
    // Planned ahead so that only Run is timed; plans[i] belongs to cases[i].
    for (const Case& c : cases) plans.push_back(Plan(c.board, c.states));
    for (auto _ : state) {
        for (std::size_t i = 0; i < cases.size(); ++i) benchmark::DoNotOptimize(Run(cases[i].board, cases[i].states, plans[i]));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(cases.size()));
}
BENCHMARK(BM_RunTimelinePerLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
