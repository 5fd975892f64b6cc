/*
 * Runs one hazard's countdown: InitData picks a start time and shows it, Update takes frame time
 * off and redraws the label when the whole second changes. On reaching zero it goes through
 * SetState, which asks the game to create the hazard. The icon then stays expired until InitData
 * is called again. The step-limit icon shares the class but skips the counting and shows the
 * game's remaining clicks.
 */
#include "hazards/GameBuffIcon.h"

#include <cstdio>

#include "board/Game.h"
#include "board/GameController.h"
#include "board/Guides.h"
#include "hazards/HazardLooks.h"
#include "platform/Node.h"
#include "platform/Wiring.h"

namespace {

constexpr float kQuickCountdown = 3.0f;

constexpr const char* kInfo[kHazardCount] = {"Lightning countdown", "Stone appear countdown", "Remaining clicks",
                                             "Fog appear countdown"};

// A number as it reads best: "12", "19.5".
std::string NumberText(float value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

} // namespace

const char* GameBuffIcon::InfoText(Hazard hazard) { return kInfo[HazardIndex(hazard)]; }

void GameBuffIcon::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("GameBuffIcon");
    check.Need(game, "game");
    check.Need(textTime, "textTime");
}

void GameBuffIcon::InitData()
{
    const GameController& gc = GameController::GetInstance();
    const float signs = static_cast<float>(gc.gameTotalSignNum);
    state = IconState::Counting;
    // Ten seconds is left standing for stones. With 8 signs, lightning starts at 11 and fog at 15;
    // a quick countdown replaces either with 3.
    time = 10.0f;
    if (ID == Hazard::Lightning) time = signs + 3.0f;
    else if (ID == Hazard::Fog) time = signs * 1.5f + 3.0f;
    // The first meeting with a hazard comes quickly.
    if (Guides::QuickCountdowns(gc.currentLevel)) time = kQuickCountdown;
    shownSeconds_ = -1;
    if (ID == Hazard::StepLimit) Text2Refresh();
    else SetHazardText(*textTime, NumberText(time));
}

void GameBuffIcon::Update(float dt)
{
    if (game->CurrentGameState() != GameState::GameWait || state != IconState::Counting || ID == Hazard::StepLimit) return;
    // The player reads a hazard guide, not the board.
    if (game->HazardCountdownsWait()) return;
    time -= dt;
    // The cast drops the fraction, so 10.98 shows as 10. Comparing with the last value shown
    // avoids rewriting the label every frame.
    const int seconds = static_cast<int>(time);
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        SetHazardText(*textTime, std::to_string(seconds < 0 ? 0 : seconds));
    }
    if (time <= 0.0f) {
        // Zeroed before SetState, so a restart made during the dispatch keeps its own start value.
        time = 0.0f;
        SetState(IconState::Expired);
    }
}

void GameBuffIcon::SetState(IconState _state)
{
    // Setting the same state again does nothing, so one expiry creates one hazard.
    if (state == _state) return;
    state = _state;
    if (state == IconState::Expired && ID != Hazard::StepLimit) game->CreateBuff(ID);
}

void GameBuffIcon::Text2Refresh() { SetHazardText(*textTime, std::to_string(game->NumBushuClick())); }

void GameBuffIcon::ClickIcon()
{
    if (!game->OnBoardStep()) return;
    game->ShowItemInfoIcon(InfoText(ID));
}
