/*
 * Plays the closing panel in timed steps: InitData hides the parts and schedules Show and then
 * ShowBtn, and ClickGrad closes the panel and hands the taps back to the map.
 */
#include "results/WinLastPanel.h"

#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Wiring.h"
#include "results/MapScreen.h"
#include "kit/Tools.h"

void WinLastPanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("WinLastPanel");
    check.Need(map, "map");
    check.Need(btnGrad, "btnGrad");
    check.Need(aniBack, "aniBack");
    check.Need(aniHead, "aniHead");
    check.Need(objStar, "objStar");
}

void WinLastPanel::InitData()
{
    Tools::PlayAnimation(aniBack, "SLXG-TanChu");
    btnGrad->SetActive(false);
    aniHead->SetActive(false);
    objStar->SetActive(false);
    // The head and stars are due at 0.12 and the button at 1.0, so they are up before the player
    // can close the panel with it.
    Invoke("Show", ShowDelay, [this] { Show(); });
    Invoke("ShowBtn", ButtonDelay, [this] { ShowBtn(); });
}

void WinLastPanel::Show()
{
    Tools::PlayAnimation(aniBack, "SLXG-ChiXu");
    aniHead->SetActive(true);
    objStar->SetActive(true);
}

void WinLastPanel::ShowBtn() { btnGrad->SetActive(true); }

void WinLastPanel::ClickGrad()
{
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    GetNode().SetActive(false);
    map->TakeTapsAgain();
    GameController& gc = GameController::GetInstance();
    // The win panel raises these two flags; closing this panel clears them.
    gc.hasNew = false;
    gc.hasNewLast = false;
}
