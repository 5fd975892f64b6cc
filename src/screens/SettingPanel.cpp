/*
 * Keeps two switches in step with the game: vibration lives in GameController, while sound is held
 * by the audio manager with a copy here. InitData reads both and mirrors the art to match, each
 * toggle click changes its value and redraws its own switch, and both closing buttons end in
 * Close.
 */
#include "screens/SettingPanel.h"

#include "board/GameController.h"
#include "bridges/AndroidADAPI.h"
#include "bridges/AudioManager.h"
#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"

namespace {

void ButtonClick()
{
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
}

} // namespace

void SettingPanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("SettingPanel");
    check.Need(btn0, "btn0");
    check.Need(btn1, "btn1");
    check.Need(btn2, "btn2");
    check.Need(btn3, "btn3");
    check.Need(btnClose, "btnClose");
}

void SettingPanel::Start() { InitData(); }

// The toggle's art shows the switch off; mirrored, on.
void SettingPanel::Mirror(cl::Node& toggle, bool on) { toggle.SetLocalScale(cl::Vec3{on ? -1.0f : 1.0f, 1.0f, 1.0f}); }

void SettingPanel::InitData()
{
    // The sound player's state is the one truth: a game started muted shows the switch off.
    if (const AudioManager* audio = AudioManager::GetInstance()) soundState = audio->soundState;
    // Only the value 1 counts as on; any other number draws the switch off.
    Mirror(*btn0, GameController::GetInstance().stateZhen == 1);
    Mirror(*btn1, soundState == 1);
}

void SettingPanel::Click0()
{
    ButtonClick();
    // A reference, so the assignment below changes the controller's own value and no copy has to
    // be written back.
    int& vibration = GameController::GetInstance().stateZhen;
    vibration = vibration != 1 ? 1 : 0;
    Mirror(*btn0, vibration == 1);
}

void SettingPanel::Click1()
{
    ButtonClick();
    // 1 becomes 0 and any other value becomes 1, so the result is again one of the two.
    soundState = soundState != 1 ? 1 : 0;
    // No value is passed along; with an audio manager present, the next InitData takes soundState
    // from it again.
    if (AudioManager* audio = AudioManager::GetInstance()) audio->SetSoundState();
    Mirror(*btn1, soundState == 1);
}

void SettingPanel::Click2()
{
    ButtonClick();
    GetServices().host->Quit();
}

void SettingPanel::Click3()
{
    ButtonClick();
    Close();
}

void SettingPanel::Click4()
{
    Tweens().Punch(*btnClose, 1.5f, 0.1f);
    ButtonClick();
    Close();
}

void SettingPanel::Close()
{
    GetNode().SetActive(false);
    // The advert bridge may be absent, in which case closing just hides the panel.
    if (AndroidADAPI* ads = AndroidADAPI::GetInstance()) ads->HideViewExit();
}
