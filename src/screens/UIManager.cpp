#include "screens/UIManager.h"

#include "board/Game.h"
#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"

#include <string>

UIManager* UIManager::instance = nullptr;

void UIManager::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("UIManager");
    check.Need(Logo, "Logo");
    check.Need(materialLogo, "materialLogo");
    check.Need(objTips, "objTips");
    check.Need(objClickNotRect, "objClickNotRect");
    check.Need(selectLevel, "selectLevel");
    check.Need(game, "game");
    check.Need(board, "board");
}

void UIManager::Awake() {
    instance = this;
    LocalData::GetInstance().LoadLocalData();
}

void UIManager::Start() {
    Logo->SetActive(true);
    saveTime = 0.0f;
    cl::Services& services = GetServices();
    logoIndex = services.random ? services.random->Range(1, LogoCount + 1) : 1;
    const std::string picture = "MaterialTexture/" + std::to_string(logoIndex);
    // A missing picture leaves the logo without a texture; start-up goes on.
    const bool present = services.resources && services.resources->HasTexture(picture);
    if (cl::Sprite* sprite = materialLogo->GetSprite()) sprite->texture = present ? picture : "";
    Invoke("PlayLogo", PlayLogoDelay, [this] { PlayLogo(); });
    Invoke("HideLogo", HideLogoDelay, [this] { HideLogo(); });
    currentUIStep = UIStep::SelectLevel;
    objClickNotRect->SetActive(false);
    timeClickNot = 0.0f;
    // What the progress store has to tell the player (progress that cannot be saved, a damaged
    // file recovered) is shown once, as a tip.
    if (const std::string notice = LocalData::GetInstance().TakeNotice(); !notice.empty())
        ShowOrHideUI(UIStep::TipsPanel, true, notice);
}

void UIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIManager::PlayLogo() {}

void UIManager::HideLogo() {
    objTips->SetActive(false);
    Logo->SetActive(false);
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayMusic(AudioManager::MusicUI);
}

void UIManager::ShowOrHideUI(UIStep _step, bool _isShow, const std::string& _ext1) {
    cl::Node* screen = nullptr;
    switch (_step) {
    case UIStep::StartMenu: screen = startMenu; break;
    case UIStep::ExitPanel: screen = exitPanel; break;
    case UIStep::SelectLevel: screen = selectLevel; break;
    case UIStep::TipsPanel: screen = tipsPanel; break;
    case UIStep::Game: screen = game; break;
    case UIStep::Pause: screen = pausePanel; break;
    case UIStep::Win: screen = winPanel; break;
    case UIStep::Lose: screen = losePanel; break;
    case UIStep::Shop: screen = shopPanel; break;
    }
    if (!_isShow) {
        if (screen) screen->SetActive(false);
        if (_step == UIStep::Game)
            if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayMusic(AudioManager::MusicUI);
        return;
    }
    if (screen) screen->SetActive(true);
    switch (_step) {
    case UIStep::Game:
        GameController::GetInstance().InitGameData();
        board->InitGame();
        break;
    case UIStep::TipsPanel:
        // A second tip replaces the first and keeps the step the first one interrupted.
        if (currentUIStep != UIStep::TipsPanel) tipReturnStep = currentUIStep;
        tipText = _ext1;
        CancelInvoke("CloseTip");
        Invoke("CloseTip", 3.0f, [this] { CloseTip(); });
        break;
    default: break;
    }
    currentUIStep = _step;
}

void UIManager::CloseTip() {
    if (tipsPanel) tipsPanel->SetActive(false);
    tipText.clear();
    if (currentUIStep == UIStep::TipsPanel) currentUIStep = tipReturnStep;
}
