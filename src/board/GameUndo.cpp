// The undo while planning: every turn a tap makes is kept (the unit, its state and angle before
// the turn) until the launch or the next board, and the undo turns the last one back.
#include "board/Game.h"
#include "board/GameController.h"
#include "board/UnitCicle.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace {

// The button's look while no turn can be taken back.
constexpr float kUndoDimmed = 0.4f;

} // namespace

void Game::RecordTurn(int childIndex, int stateBefore, int angleBefore)
{
    if (GameController::GetInstance().curModel == 1) return;
    undoTurns_.push_back({childIndex, stateBefore, angleBefore});
}

bool Game::CanUndo() const
{
    const GameController& gc = GameController::GetInstance();
    if (undoTurns_.empty() || gc.curModel == 1) return false;
    if (!OnBoardStep() || currentGameState != GameState::GameWait) return false;
    // A guide or the win help decides which tap comes next: the undo waits until it is over.
    if (gc.winHelp || hand->ActiveSelf() || winHelpHand->ActiveSelf() || (FirstPlayTutorial() && isShowGuid))
        return false;
    const UnitCicle* unit = UnitAtChild(undoTurns_.back().child);
    return unit && !unit->Bouncing();
}

void Game::ClickUndo()
{
    if (!CanUndo()) return;
    const Turn turn = undoTurns_.back();
    undoTurns_.pop_back();
    ++undoCount_;
    AudioManager::PlayEffect(AudioManager::SoundClickBall);
    Tweens().Punch(*buttonUndo, 0.6f, 0.1f);
    UnitAtChild(turn.child)->TurnBack(turn.state, turn.angle);
    // The board thinks again as after a tap: the idle hint's clock restarts, the lit set and the
    // perfect display follow the states.
    ResetGuidTime();
    ResetGuidShow();
    ResetJH();
    ResetJHFirst(1);
    RefreshUndoButton();
}

void Game::RefreshUndoButton()
{
    if (!buttonUndo->ActiveSelf()) return;
    const float alpha = CanUndo() ? 1.0f : kUndoDimmed;
    if (buttonUndo->color.a != alpha) buttonUndo->color.a = alpha;
}

bool Game::UndoKeyPressed() const
{
    const cl::Scene& scene = GetScene();
    return scene.KeyDown(cl::Key::Z) || scene.KeyDown(cl::Key::Backspace) || scene.KeyDown(cl::Key::PadY);
}
