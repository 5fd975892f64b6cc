#include "screens/UIManager.h"

#include <string>

#include "board/Game.h"
#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Services.h"
#include "platform/Wiring.h"
#include "results/LosePanel.h"
#include "results/MapScreen.h"
#include "results/WinPanel.h"
#include "screens/PanelCloud.h"
#include "screens/TipsPanel.h"
#include "screens/UISelect.h"
#include "store/LocalData.h"

UIManager* UIManager::instance = nullptr;

void UIManager::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("UIManager");
    const std::pair<const void*, const char*> refs[] = {
        {startMenu, "startMenu"}, {exitPanel, "exitPanel"}, {selectLevel, "selectLevel"}, {game, "game"},
        {tipsPanel, "tipsPanel"}, {pausePanel, "pausePanel"}, {winPanel, "winPanel"}, {losePanel, "losePanel"},
        {shopPanel, "shopPanel"}, {viewHome, "viewHome"}, {map, "map"}, {board, "board"}, {tips, "tips"},
        {win, "win"}, {lose, "lose"}, {hand, "hand"}, {panelCloud, "panelCloud"}, {cloud, "cloud"},
        {Logo, "Logo"}, {materialLogo, "materialLogo"}, {objTips, "objTips"}, {objClickNotRect, "objClickNotRect"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
    for (std::size_t i = 0; i < textATP.size(); ++i) {
        check.Need(textATP[i], "textATP[" + std::to_string(i) + "]");
        check.Need(textATPTime[i], "textATPTime[" + std::to_string(i) + "]");
    }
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

void UIManager::SetClickNotShow() {
    timeClickNot = ClickNotTime;
    objClickNotRect->SetActive(true);
    Invoke("ResetClick", timeClickNot, [this] { ResetClick(); });
}

void UIManager::ResetClick() { objClickNotRect->SetActive(false); }

void UIManager::ShowCloud(float holdTime) {
    panelCloud->SetActive(true);
    cloud->Play0(holdTime);
}

// ---------------------------------------------------------------- screens

void UIManager::ShowOrHideUI(UIStep _step, bool _isShow, const std::string& _ext1) {
    SwitchUI(_step, _isShow, _ext1);
    hand->InitHandIndex();
}

void UIManager::SwitchUI(UIStep _step, bool _isShow, const std::string& _ext1) {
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
    // The level tool decides its run itself: the results are recorded as the step, no panel opens.
    if (!playsForProgress && (_step == UIStep::Win || _step == UIStep::Lose)) {
        currentUIStep = _step;
        return;
    }
    if (screen) screen->SetActive(true);
    switch (_step) {
    case UIStep::SelectLevel: map->InitData(0); break;
    case UIStep::TipsPanel:
        // A tip over a tip takes its place and keeps the step the first one interrupted.
        tips->InitBaseData(_ext1, currentUIStep == UIStep::TipsPanel ? tips->currentUpStep : currentUIStep);
        break;
    case UIStep::Game:
        GameController::GetInstance().InitGameData();
        board->InitGame();
        break;
    case UIStep::Win: win->InitData(); break;
    case UIStep::Lose: lose->InitData(); break;
    default: break;
    }
    currentUIStep = _step;
}

// ---------------------------------------------------------------- energy

std::string UIManager::CountdownText(float secondsLeft) {
    const int whole = static_cast<int>(secondsLeft);
    return (secondsLeft >= 10.0f ? "00:" : "00:0") + std::to_string(whole);
}

void UIManager::Update(float dt) { UpdateEnergy(dt); }

void UIManager::UpdateEnergy(float dt) {
    if (!playsForProgress) return;
    LocalData& ld = LocalData::GetInstance();
    if (ld.ATP >= EnergyCap) return;
    atpCurTime -= dt;
    if (atpCurTime <= 0.0f) {
        ld.ATP += EnergyGain;
        atpCurTime = EnergyPeriod;
        if (ld.ATP >= EnergyCap) {
            ld.ATP = EnergyCap;
            for (cl::Node* n : textATPTime) n->SetActive(false);
        }
        SetEnergyTexts(true);
    }
    SetEnergyTexts(false);
    saveTime += dt;
    if (saveTime > OfflineSavePeriod) {
        saveTime = 0.0f;
        ld.SaveOfflineTime();
    }
}

void UIManager::SetEnergyTexts(bool gain) {
    const std::string text = gain ? std::to_string(LocalData::GetInstance().ATP) : CountdownText(atpCurTime);
    for (cl::Node* n : gain ? textATP : textATPTime)
        if (cl::Text* t = n->GetText()) t->SetText(text);
}
