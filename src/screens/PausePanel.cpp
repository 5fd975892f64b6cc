/*
 * Ends a pause in one of two ways, both accepted only while Pause is the current step. Quitting
 * moves the screen flow to the map and clears the board; resuming hides the panel and hands the
 * board the state stored earlier through RememberState.
 */
#include "screens/PausePanel.h"

#include "board/Game.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "kit/ScreenFlow.h"

namespace {

AudioManager* Audio() { return AudioManager::GetInstance(); }

} // namespace

void PausePanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("PausePanel");
    check.Need(screens, "screens");
    check.Need(board, "board");
    check.Need(btnYse, "btnYse");
    check.Need(btnNo, "btnNo");
}

void PausePanel::YseClick()
{
    if (screens->CurrentStep() != UIStep::Pause) return;
    Tweens().Punch(*btnYse, 0.6f, 0.1f);
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    screens->ShowOrHideUI(UIStep::Pause, false);
    // The board's step lies under the pause, so both are closed before the map is shown.
    screens->ShowOrHideUI(UIStep::Game, false);
    screens->ShowOrHideUI(UIStep::SelectLevel, true);
    if (AudioManager* audio = Audio()) audio->PlayMusic(AudioManager::MusicUI);
    board->Clear();
}

void PausePanel::NoClick()
{
    if (screens->CurrentStep() != UIStep::Pause) return;
    Tweens().Punch(*btnNo, 0.6f, 0.1f);
    if (AudioManager* audio = Audio()) {
        audio->PlaySound(AudioManager::SoundButtonClick);
        audio->PlaySound(AudioManager::SoundButtonClick);
    }
    // The board under the panel takes the step back.
    screens->ShowOrHideUI(UIStep::Pause, false);
    // upState must have been set when the pause began; otherwise the board gets the enum's zero
    // value.
    board->ResumeState(upState);
    if (AudioManager* audio = Audio()) audio->RePlayMusic();
}
