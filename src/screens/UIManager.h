#pragma once
#include <array>
#include <string>

#include "platform/Behaviour.h"
#include "kit/ScreenFlow.h"

namespace cl {
class Node;
}
class Game;
class LosePanel;
class MapScreen;
class PanelCloud;
class TipsPanel;
class UISelect;
class WinPanel;

// The screen manager of the game scene: it loads progress when created, shows one of the sixteen
// logo pictures for 3.5 s over the level map, switches the screens by step (showing a screen
// initialises it), and owns the cloud transition, the click blocker and the energy tick.
class UIManager : public cl::Behaviour, public ScreenFlow {
public:
    static constexpr int LogoCount = 16;
    static constexpr float PlayLogoDelay = 0.5f;
    static constexpr float HideLogoDelay = 3.5f;
    // Energy regenerates by EnergyGain every EnergyPeriod seconds up to EnergyCap; the offline
    // time is saved every OfflineSavePeriod seconds meanwhile.
    static constexpr int EnergyCap = 200;
    static constexpr int EnergyGain = 2;
    static constexpr float EnergyPeriod = 60.0f;
    static constexpr float OfflineSavePeriod = 120.0f;
    static constexpr float ClickNotTime = 1.0f;

    static UIManager* instance;
    static UIManager* GetInstance() { return instance; }

    UIStep currentUIStep = UIStep::SelectLevel;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    // Roots of the screens.
    cl::Node* startMenu = nullptr;
    cl::Node* exitPanel = nullptr;
    cl::Node* selectLevel = nullptr;
    cl::Node* game = nullptr;
    cl::Node* tipsPanel = nullptr;
    cl::Node* pausePanel = nullptr;
    cl::Node* winPanel = nullptr;
    cl::Node* losePanel = nullptr;
    cl::Node* shopPanel = nullptr;
    cl::Node* viewHome = nullptr;
    cl::Node* viewBook = nullptr;     // the book and the gallery open over the map by themselves
    cl::Node* viewPin = nullptr;
    // The behaviours of the screens the manager initialises.
    MapScreen* map = nullptr;
    Game* board = nullptr;
    TipsPanel* tips = nullptr;
    WinPanel* win = nullptr;
    LosePanel* lose = nullptr;
    UISelect* hand = nullptr;         // the key navigation, re-placed after every screen switch

    cl::Node* panelCloud = nullptr;   // carries the cloud transition
    PanelCloud* cloud = nullptr;
    cl::Node* Logo = nullptr;          // the start-up logo
    cl::Node* materialLogo = nullptr;  // shows the logo picture
    cl::Node* objTips = nullptr;       // shown with the logo, hidden with it
    cl::Node* objClickNotRect = nullptr;
    // The energy and its countdown on the map [0] and on the home view [1].
    std::array<cl::Node*, 2> textATP{};
    std::array<cl::Node*, 2> textATPTime{};

    // --- state ---
    float atpCurTime = EnergyPeriod;   // the first gain comes a full period after the start
    float saveTime = 0.0f;
    float timeClickNot = 0.0f;
    // The logo picture drawn at start-up (1 … 16), 0 before Start.
    int logoIndex = 0;
    // Runs count for progress: the results panels open and energy regenerates. The level tool
    // turns it off, so a run it plays leaves the progress record as it found it.
    bool playsForProgress = true;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void PlayLogo();
    void HideLogo();
    // Raises the click blocker for timeClickNot (1 s); ResetClick lowers it.
    void SetClickNotShow() override;
    void ResetClick();

    // --- ScreenFlow ---
    // Shows or hides the screen of a step; showing initialises it and then records the step;
    // hiding never changes the step. _ext1 is the message of a tip.
    void ShowOrHideUI(UIStep _step, bool _isShow, const std::string& _ext1 = "") override;
    UIStep CurrentStep() const override { return currentUIStep; }
    void SetCurrentStep(UIStep step) override { currentUIStep = step; }
    // Activates the cloud and runs its transition.
    void ShowCloud(float holdTime) override;

    // The energy countdown text for the seconds left: "00:" and the whole seconds, "00:0" below 10.
    static std::string CountdownText(float secondsLeft);

private:
    // The switch itself (ShowOrHideUI re-places the key focus after it).
    void SwitchUI(UIStep _step, bool _isShow, const std::string& _ext1);
    void UpdateEnergy(float dt);
    void SetEnergyTexts(bool gain);
};
