#pragma once
// The whole game scene on headless services with the board open on one hard level, as the board
// benchmarks drive it: frames at 60 a second, the board turned to its answer, runs relaunched.
#include <filesystem>
#include <optional>
#include <string>

#include "board/Game.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "platform/Log.h"
#include "scene/HeadlessGame.h"
#include "scene/LevelRunner.h"
#include "scene/SceneBuilder.h"
#include "store/LocalData.h"

namespace bench {

constexpr float Dt = 1.0f / 60.0f;

// The source tree's clip files, found from this file's place in it.
inline std::string ClipFolder()
{
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "data" / "clips").string();
}

struct BenchBoard {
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

    // Hard level index `level`, its catalogue board or `grid` in its place.
    explicit BenchBoard(int level, const std::optional<LevelGrid>& grid = std::nullopt)
    {
        GameSceneOptions opening;
        opening.level = level;
        opening.hard = true;
        SceneBuilder::Build("Game", game.NewScene(), opening, &built);
        LocalData::GetInstance().maxOpenLevel = 150;
        if (grid) built.game->UseCustomBoard(*grid);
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
            const int want = G().MapDataArrayWinIndex()[u.Line()][u.Row()];
            for (int i = 0; i < 4 && u.RotateState() != want && IsTurnableKind(u.ImageID()); ++i) u.RandomRotateState();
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

}  // namespace bench
