/*
 * Answers the quit question. Both buttons first check that the question is the current step, then
 * either store the player's data and quit through the host, or hide the panel through the screen
 * flow.
 */
#include "screens/ExitPanel.h"

#include "bridges/AudioManager.h"
#include "platform/Host.h"
#include "platform/Services.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"
#include "kit/ScreenFlow.h"

namespace {

void ButtonClick()
{
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
}

} // namespace

void ExitPanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("ExitPanel");
    check.Need(screens, "screens");
    check.Need(ButtonYes, "ButtonYes");
    check.Need(ButtonNo, "ButtonNo");
}

void ExitPanel::ButtonYesClick()
{
    if (screens->CurrentStep() != UIStep::ExitPanel) return;
    ButtonClick();
    LocalData& ld = LocalData::GetInstance();
    // Both saves are made before Quit is requested, so storing the data does not depend on what
    // still runs after that request.
    ld.SaveLocalData();
    ld.SaveOfflineTime();
    GetServices().host->Quit();
}

void ExitPanel::ButtonNoClick()
{
    if (screens->CurrentStep() != UIStep::ExitPanel) return;
    ButtonClick();
    // The start menu under the question takes the step back.
    screens->ShowOrHideUI(UIStep::ExitPanel, false);
}
