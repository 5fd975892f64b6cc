/*
 * Handles the start menu's clicks by moving the screen flow on, to the map or to the exit
 * question. Each click is dropped unless the menu is the current step, so taps during another step
 * do nothing.
 */
#include "screens/StartMenu.h"

#include "bridges/AudioManager.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"
#include "kit/ScreenFlow.h"

namespace {

void ButtonClick()
{
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
}

} // namespace

void StartMenu::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("StartMenu");
    check.Need(screens, "screens");
    check.Need(buttonStart, "buttonStart");
    check.Need(buttonSound, "buttonSound");
    check.Need(buttonExit, "buttonExit");
    check.Need(ImageSound, "ImageSound");
}

void StartMenu::StartClick()
{
    if (screens->CurrentStep() != UIStep::StartMenu) return;
    ButtonClick();
    screens->ShowOrHideUI(UIStep::StartMenu, false);
    screens->ShowOrHideUI(UIStep::SelectLevel, true);
}

void StartMenu::ExitClick()
{
    if (screens->CurrentStep() != UIStep::StartMenu) return;
    // Progress is stored before the question is even shown, so it is kept whichever answer
    // follows.
    LocalData::GetInstance().SaveLocalData();
    ButtonClick();
    // The menu is not hidden here: it stays under the question, ready for a no.
    screens->ShowOrHideUI(UIStep::ExitPanel, true);
}
