/*
 * Turns show and hide requests into screen changes, and keeps the energy countdown running.
 * Callers only add to pending_; the late listener registered in Awake empties that queue in order,
 * activates or deactivates each root, initialises what was shown, and then works out the current
 * step from the screens' layers. Questions asked in between already take the queued requests into
 * account, so the answer matches what the frame will end with. Update deals with energy alone and
 * takes no part in the switching.
 */
#include "screens/UIManager.h"

#include <algorithm>
#include <string>

#include "board/Game.h"
#include "board/GameController.h"
#include "bridges/AudioManager.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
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
    // The references have unrelated types, so they are held as const void*; only their being null
    // matters here.
    const std::pair<const void*, const char*> refs[] = {
        {startMenu, "startMenu"}, {exitPanel, "exitPanel"}, {selectLevel, "selectLevel"}, {game, "game"},
        {tipsPanel, "tipsPanel"}, {pausePanel, "pausePanel"}, {winPanel, "winPanel"}, {losePanel, "losePanel"},
        {shopPanel, "shopPanel"}, {viewHome, "viewHome"}, {viewBook, "viewBook"}, {viewPin, "viewPin"}, {map, "map"}, {board, "board"}, {tips, "tips"},
        {win, "win"}, {lose, "lose"}, {hand, "hand"}, {panelCloud, "panelCloud"}, {cloud, "cloud"},
        {Logo, "Logo"}, {materialLogo, "materialLogo"}, {objTips, "objTips"}, {objClickNotRect, "objClickNotRect"}};
    for (const auto& [ref, name] : refs) check.Need(ref, name);
    // One index serves both arrays, which must therefore keep the same length.
    for (std::size_t i = 0; i < textATP.size(); ++i) {
        check.Need(textATP[i], "textATP[" + std::to_string(i) + "]");
        check.Need(textATPTime[i], "textATPTime[" + std::to_string(i) + "]");
    }
}

void UIManager::Awake() {
    instance = this;
    // Progress is loaded here so that Start can already ask the store for its notice.
    LocalData::GetInstance().LoadLocalData();
    GetScene().AddLateListener(GetNode(), [this] { ApplyScreenChanges(); });
}

void UIManager::Start() {
    // From here on the table of screens is built once and reused, so a root assigned later would
    // not appear in it unless screens_ is cleared.
    screensKept_ = true;
    Logo->SetActive(true);
    saveTime = 0.0f;
    cl::Services& services = GetServices();
    // The upper bound is exclusive, so the draw gives 1 to 16. Without a random service picture 1
    // is used.
    logoIndex = services.random ? services.random->Range(1, LogoCount + 1) : 1;
    const std::string picture = "MaterialTexture/" + std::to_string(logoIndex);
    // A missing picture leaves the logo without a texture; start-up goes on.
    const bool present = services.resources && services.resources->HasTexture(picture);
    if (cl::Sprite* sprite = materialLogo->GetSprite()) sprite->texture = present ? picture : "";
    Invoke("PlayLogo", PlayLogoDelay, [this] { PlayLogo(); });
    Invoke("HideLogo", HideLogoDelay, [this] { HideLogo(); });
    objClickNotRect->SetActive(false);
    timeClickNot = 0.0f;
    // What the progress store has to tell the player (progress that cannot be saved, a damaged
    // file recovered) is shown once, as a tip.
    if (const std::string notice = LocalData::GetInstance().TakeNotice(); !notice.empty())
        ShowOrHideUI(UIStep::TipsPanel, true, notice);
}

// The pointer is cleared only if it is still this manager's; one that has since taken over in its
// own Awake keeps its place.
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

int UIManager::Layer(const Screen& screen) { return screen.root->sortOrder.value_or(0); }

const std::vector<UIManager::Screen>& UIManager::Screens() const {
    // Kept once the scene is wired (from the first frame on); built afresh before.
    if (screensKept_ && !screens_.empty()) return screens_;
    screens_ = {{UIStep::StartMenu, startMenu}, {UIStep::ExitPanel, exitPanel}, {UIStep::SelectLevel, selectLevel},
                {UIStep::SelectLevel, viewHome},  {UIStep::SelectLevel, viewBook}, {UIStep::SelectLevel, viewPin},
                {UIStep::Game, game},             {UIStep::Pause, pausePanel},     {UIStep::Win, winPanel},
                {UIStep::Lose, losePanel},        {UIStep::Win, standIns_[0]},     {UIStep::Lose, standIns_[1]},
                {UIStep::Shop, shopPanel},        {UIStep::TipsPanel, tipsPanel}};
    std::erase_if(screens_, [](const Screen& s) { return s.root == nullptr; });
    // By layer; on one layer, in the order above (an insertion sort: a dozen screens, once).
    for (std::size_t i = 1; i < screens_.size(); ++i)
        for (std::size_t j = i; j > 0 && Layer(screens_[j]) < Layer(screens_[j - 1]); --j)
            std::swap(screens_[j], screens_[j - 1]);
    return screens_;
}

cl::Node* UIManager::RootToShow(UIStep step) const {
    switch (step) {
    case UIStep::StartMenu: return startMenu;
    case UIStep::ExitPanel: return exitPanel;
    case UIStep::SelectLevel: return selectLevel;
    case UIStep::TipsPanel: return tipsPanel;
    case UIStep::Game: return game;
    case UIStep::Pause: return pausePanel;
    case UIStep::Win: return !playsForProgress && standIns_[0] ? standIns_[0] : winPanel;
    case UIStep::Lose: return !playsForProgress && standIns_[1] ? standIns_[1] : losePanel;
    case UIStep::Shop: return shopPanel;
    }
    // A null result makes ShowOrHideUI queue nothing.
    return nullptr;
}

// Starts from the root's own active flag and lets the last queued request for it win: an active
// root with a hide and then a show waiting counts as shown.
bool UIManager::WillShow(const cl::Node& root) const {
    bool shown = root.ActiveSelf();
    for (const Request& r : pending_)
        if (r.root == &root) shown = r.show;
    return shown;
}

bool UIManager::Shows(const cl::Node& screen) const { return WillShow(screen); }

// The table runs from the lowest layer up, so the last match is the topmost. The pointer leads
// into screens_ and must be read before the table is rebuilt.
const UIManager::Screen* UIManager::TopScreen(bool countTip) const {
    const Screen* top = nullptr;
    for (const Screen& s : Screens())
        if ((countTip || s.step != UIStep::TipsPanel) && WillShow(*s.root)) top = &s;
    return top;
}

UIStep UIManager::CurrentStep() const {
    const Screen* top = TopScreen(true);
    return top ? top->step : lastScreenStep_;
}

void UIManager::ShowOrHideUI(UIStep _step, bool _isShow, const std::string& _ext1) {
    if (_isShow) {
        if (cl::Node* root = RootToShow(_step)) pending_.push_back({root, true, _step, false, _ext1, {}});
        return;
    }
    // Hiding a result hides its panel and a decided run's empty screen alike.
    std::array<cl::Node*, 2> roots{RootToShow(_step), nullptr};
    // Both roots are hidden whatever playsForProgress says now, so a result shown before that flag
    // changed is still taken down.
    if (_step == UIStep::Win) roots = {winPanel, standIns_[0]};
    if (_step == UIStep::Lose) roots = {losePanel, standIns_[1]};
    for (cl::Node* root : roots)
        if (root) pending_.push_back({root, false, _step, false, "", {}});
}

void UIManager::ShowOrHideView(cl::Node& view, bool show, std::function<void()> init) {
    // The step given here is only a filler: SwitchUI returns for a view before it looks at the
    // step.
    pending_.push_back({&view, show, UIStep::SelectLevel, true, "", std::move(init)});
}

void UIManager::DecideRunsWithoutPanels(cl::Node& won, cl::Node& lost) {
    playsForProgress = false;
    standIns_ = {&won, &lost};
    screens_.clear();
}

void UIManager::ApplyScreenChanges() {
    const bool any = !pending_.empty();
    // What a screen asks for as it initialises is carried out in the same pass.
    while (!pending_.empty()) {
        // The request is moved out and erased before it is carried out, because initialising a
        // screen may push to pending_ and reallocate it. The loop ends only once screens stop
        // asking, so a screen must not ask for itself again from its own initialisation.
        const Request request = std::move(pending_.front());
        pending_.erase(pending_.begin());
        SwitchUI(request);
    }
    // The key focus is placed after the last switch, when the buttons of the final screen are
    // active.
    if (any) hand->InitHandIndex();
    // This must come before CurrentStep, which falls back on lastScreenStep_ when no screen shows.
    // Tips are left out, so a closed tip is not remembered.
    if (const Screen* top = TopScreen(false)) lastScreenStep_ = top->step;
    const UIStep step = CurrentStep();
    const bool changed = step != currentUIStep;
    // Stored before the listener is called, so that a listener reading the state finds the new
    // step.
    currentUIStep = step;
    if (changed && firstFrameDone_ && onScreenChange_) onScreenChange_();
    firstFrameDone_ = true;
}

void UIManager::SwitchUI(const Request& request) {
    // The root changes state first, so the initialisation below runs with the screen already
    // active. Showing a screen that is already up initialises it again.
    request.root->SetActive(request.show);
    if (request.view) {
        if (request.show && request.init) request.init();
        return;
    }
    if (!request.show) {
        if (request.root == game)
            if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayMusic(AudioManager::MusicUI);
        return;
    }
    // A decided run of the level tool shows no panel: nothing to initialise.
    if (IsStandIn(request.root)) return;
    switch (request.step) {
    case UIStep::SelectLevel: map->InitData(0); break;
    case UIStep::TipsPanel: tips->InitBaseData(request.text); break;
    case UIStep::Game:
        GameController::GetInstance().InitGameData();
        board->InitGame();
        break;
    case UIStep::Win: win->InitData(); break;
    case UIStep::Lose: lose->InitData(); break;
    default: break;
    }
}

// ---------------------------------------------------------------- energy

std::string UIManager::CountdownText(float secondsLeft) {
    // The fraction is cut off, not rounded: 59.6 gives "00:59" and 9.99 gives "00:09".
    const int whole = static_cast<int>(secondsLeft);
    return (secondsLeft >= 10.0f ? "00:" : "00:0") + std::to_string(whole);
}

void UIManager::Update(float dt) { UpdateEnergy(dt); }

void UIManager::UpdateEnergy(float dt) {
    if (!playsForProgress) return;
    LocalData& ld = LocalData::GetInstance();
    // At the cap the countdown stands still, and the periodic save below stops with it.
    if (ld.ATP >= EnergyCap) return;
    atpCurTime -= dt;
    if (atpCurTime <= 0.0f) {
        ld.ATP += EnergyGain;
        // The countdown restarts from a full period and drops any overshoot, so one call gives at
        // most one gain, however long dt is.
        atpCurTime = EnergyPeriod;
        if (ld.ATP >= EnergyCap) {
            // A gain may pass the cap: 199 + 2 = 201 is cut back to 200. The countdown labels are
            // then hidden.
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

// The flag picks both the text and the labels: the energy amount for textATP on a gain, the
// seconds left for textATPTime otherwise.
void UIManager::SetEnergyTexts(bool gain) {
    const std::string text = gain ? std::to_string(LocalData::GetInstance().ATP) : CountdownText(atpCurTime);
    for (cl::Node* n : gain ? textATP : textATPTime)
        if (cl::Text* t = n->GetText()) t->SetText(text);
}
