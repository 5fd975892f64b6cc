// The board on its fullest hard level: one game frame (planning and the running chain) and the
// activation pass a tap runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "board/Game.h"
#include "board/GameController.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "platform/Log.h"
#include "scene/HeadlessGame.h"
#include "scene/LevelRunner.h"
#include "scene/SceneBuilder.h"
#include "store/LocalData.h"

namespace {

constexpr float Dt = 1.0f / 60.0f;

// The source tree's clip files, found from this file's place in it.
std::string ClipFolder()
{
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "data" / "clips").string();
}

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

// The whole game scene with headless services, the board open on one level.
struct Board {
    HeadlessGame game{Options()};
    GameScene built;
    LevelRunner* runner = nullptr;

    static HeadlessGame::Options Options()
    {
        cl::SetLogMuted(true);
        HeadlessGame::Options o;
        o.clipFolder = ClipFolder();
        return o;
    }

    Board(int level, const Grid7x5& grid)
    {
        GameSceneOptions opening;
        opening.level = level;
        opening.hard = true;
        SceneBuilder::Build("Game", game.NewScene(), opening, &built);
        LocalData::GetInstance().maxOpenLevel = 150;
        built.game->customGrid = grid;
        runner = built.runner;
        Frames(80);   // opened, past the first second
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) game.Step(Dt);
    }

    Game& G() { return *built.game; }

    // Turns every unit to its solution state at once (no taps: the timing is of the frames) and
    // relights the board.
    void Solve()
    {
        for (int child = 0; child < G().UnitCount(); ++child) {
            UnitCicle& u = *G().UnitAtChild(child);
            const int want = G().mapDataArrayWinIndex[u.line][u.row];
            for (int i = 0; i < 4 && u.rotateState != want && IsTurnableKind(u.imageID); ++i) u.RandomRotateState();
        }
        G().ResetJH();
        G().ResetJHFirst(1);
    }

    void Reopen()
    {
        runner->Open();
        Frames(70);
        Solve();
    }
};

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
