/*
 * Runs the screen for a lost level: InitData resets it, Update counts showTime and then brings up
 * the buttons, and a press leaves through a delayed screen change under the cloud. Continue goes
 * to the map, restart goes back to the board. Both check that the Lose step is showing and that no
 * change is pending, so only one of them can be on its way.
 */
#include "results/LosePanel.h"

#include <string>

#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "kit/ScreenFlow.h"
#include "kit/Tools.h"

namespace {

AudioManager* Audio() { return AudioManager::GetInstance(); }

} // namespace

void LosePanel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("LosePanel");
    check.Need(screens, "screens");
    check.Need(btnGoon, "btnGoon");
    check.Need(btnRestart, "btnRestart");
    check.Need(ani, "ani");
    check.Need(textLevel, "textLevel");
}

void LosePanel::InitData()
{
    showTime = 0.0f;
    btnGoon->SetActive(false);
    btnRestart->SetActive(false);
    Tools::PlayAnimation(ani, "JieSuan-ShiBai-TanChu");
    textLevel->SetActive(false);
    // currentLevel counts from 0: index 4 is shown as 5.
    if (cl::Text* t = textLevel->GetText()) t->SetText(std::to_string(GameController::GetInstance().currentLevel + 1));
    if (AudioManager* audio = Audio()) audio->StopMusic();
}

void LosePanel::Update(float dt)
{
    showTime += dt;
    // Past the delay, the calls below run again on every update until InitData resets showTime, so
    // they must bear repeating.
    if (showTime <= ButtonsAfter) return;
    btnGoon->SetActive(true);
    btnRestart->SetActive(true);
    textLevel->SetActive(true);
    ani->Play("JieSuan-ShiBai-ChiXu");
}

// The names must match those given to Invoke below, or a second press would start another change.
bool LosePanel::Leaving() const { return IsInvoking("ChangeView") || IsInvoking("ChangeView2"); }

void LosePanel::GoonClick()
{
    if (screens->CurrentStep() != UIStep::Lose || Leaving()) return;
    Tweens().Punch(*btnGoon, 0.6f, 0.1f);
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    screens->ShowCloud(3.0f);
    Invoke("ChangeView", 1.0f, [this] { ChangeView(); });
}

void LosePanel::RestartClick()
{
    if (screens->CurrentStep() != UIStep::Lose || Leaving()) return;
    AudioManager::PlayEffect(AudioManager::SoundButtonClick);
    btnRestart->SetLocalScale(1.0f);
    Tweens().Punch(*btnRestart, 0.6f, 0.1f);
    ReplayGame();
}

void LosePanel::ReplayGame()
{
    // Also reached from the host's advert answer, which may come at any moment: only a lost run
    // on screen is restarted.
    if (screens->CurrentStep() != UIStep::Lose || Leaving()) return;
    screens->ShowCloud(1.5f);
    Invoke("ChangeView2", 1.0f, [this] { ChangeView2(); });
}

void LosePanel::ChangeView()
{
    screens->ShowOrHideUI(UIStep::Lose, false);
    screens->ShowOrHideUI(UIStep::Game, false);
    screens->ShowOrHideUI(UIStep::SelectLevel, true);
    // InitData stopped the music, so the map's is started here.
    if (AudioManager* audio = Audio()) audio->PlayMusic(AudioManager::MusicUI);
}

void LosePanel::ChangeView2()
{
    // Straight back onto the board, shown afresh: the map is never shown, and no energy is spent.
    screens->ShowOrHideUI(UIStep::Lose, false);
    screens->ShowOrHideUI(UIStep::Game, true);
}
