#include "scene/LevelRunner.h"

#include <cstdio>

#include "board/Game.h"
#include "board/GameController.h"
#include "platform/Node.h"
#include "levelmap/SelectLevel.h"
#include "platform/Wiring.h"
#include "scene/Layers.h"
#include "screens/UIManager.h"

void LevelRunner::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("LevelRunner");
    check.Need(ui, "ui");
    check.Need(game, "game");
    check.Need(map, "map");
}

void LevelRunner::Start()
{
    // The tool decides the run itself: no results panel opens (a decided run shows an empty
    // screen of the step Win or Lose) and energy does not regenerate, so nothing of the run
    // (perfect mark, open level, wisdom, energy) reaches the progress record.
    cl::Node& won = GetNode().AddChild("Won");
    cl::Node& lost = GetNode().AddChild("Lost");
    for (cl::Node* result : {&won, &lost}) {
        result->SetActive(false);
        result->sortOrder = Layers::Results;
    }
    ui->DecideRunsWithoutPanels(won, lost);
    Open();
}

void LevelRunner::Open()
{
    // No start-up logo for a single level: hide it now and drop its timed steps.
    ui->CancelInvoke("PlayLogo");
    ui->CancelInvoke("HideLogo");
    ui->HideLogo();
    // Nor the map's timed steps, such as a new player's first level starting by itself.
    map->CancelInvoke();
    map->HideBlack();
    for (UIStep screen : {UIStep::SelectLevel, UIStep::Win, UIStep::Lose, UIStep::Pause}) ui->ShowOrHideUI(screen, false);

    GameController& gc = GameController::GetInstance();
    gc.currentLevel = level;
    gc.curModel = hard ? 1 : 0;
    gc.playPage = level >= 0 && level < 150 ? level / 10 : 0;
    decided = won = perfect = quit = false;
    runTime = 0.0f;
    taps = 0;
    ui->ShowOrHideUI(UIStep::Game, true, "");
    // The level opens at once, without the cloud transition whose end shows a hard run's banner.
    ui->ApplyScreenChanges();
    game->ShowBuffText();
}

void LevelRunner::Update(float dt)
{
    (void)dt;
    if (decided) return;
    const GameController& gc = GameController::GetInstance();
    taps = gc.clickTotal;
    if (game->CurrentGameState() == GameState::GameWin || game->CurrentGameState() == GameState::GameLose) {
        decided = true;
        won = game->CurrentGameState() == GameState::GameWin;
        perfect = won && gc.gameDestroySignNum == gc.gameTotalSignNum;
        runTime = game->GameTime();
    } else if (!game->GetNode().ActiveSelf()) {
        // Left through the pause panel: the run ends undecided.
        decided = quit = true;
        runTime = game->GameTime();
    }
}

std::string LevelRunner::ResultLine() const
{
    char line[160];
    if (quit) {
        std::snprintf(line, sizeof line, "level %d %s quit %.1f s %d taps", level + 1, hard ? "hard" : "normal",
                      static_cast<double>(runTime), taps);
        return line;
    }
    std::snprintf(line, sizeof line, "level %d %s %s %s %.1f s %d taps", level + 1, hard ? "hard" : "normal",
                  won ? "won" : "lost", perfect ? "perfect" : "not perfect", static_cast<double>(runTime), taps);
    return line;
}
