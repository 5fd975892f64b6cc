#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "store/ScreenFlow.h"

namespace cl { class Node; }
class Game;

// The screen manager of the game scene: it loads progress when created, shows one of the sixteen
// logo pictures for 3.5 s over the level map, and switches the screens by step.
class UIManager : public cl::Behaviour, public ScreenFlow {
public:
    static constexpr int LogoCount = 16;
    static constexpr float PlayLogoDelay = 0.5f;
    static constexpr float HideLogoDelay = 3.5f;

    static UIManager* instance;
    static UIManager* GetInstance() { return instance; }

    UIStep currentUIStep = UIStep::SelectLevel;

    // Roots of the screens. A step whose screen the scene does not build switches nothing.
    cl::Node* startMenu = nullptr;
    cl::Node* exitPanel = nullptr;
    cl::Node* selectLevel = nullptr;
    cl::Node* game = nullptr;
    cl::Node* tipsPanel = nullptr;
    cl::Node* pausePanel = nullptr;
    cl::Node* winPanel = nullptr;
    cl::Node* losePanel = nullptr;
    cl::Node* shopPanel = nullptr;
    cl::Node* viewBook = nullptr;
    cl::Node* viewHome = nullptr;
    cl::Node* viewPin = nullptr;
    Game* board = nullptr;             // the behaviour of `game`

    cl::Node* Logo = nullptr;          // the start-up logo
    cl::Node* materialLogo = nullptr;  // shows the logo picture
    float atpCurTime = 0.0f;
    float saveTime = 0.0f;
    cl::Node* objTips = nullptr;       // shown with the logo, hidden with it
    cl::Node* objClickNotRect = nullptr;
    float timeClickNot = 0.0f;

    // The logo picture drawn at start-up (1 … 16), 0 before Start.
    int logoIndex = 0;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlayLogo();
    void HideLogo();

    // Shows or hides the screen of a step; showing initialises it and then records the step.
    // _ext1 is the message of a tip.
    void ShowOrHideUI(UIStep _step, bool _isShow, const std::string& _ext1 = "") override;
    UIStep CurrentStep() const override { return currentUIStep; }

    // The tip on screen: the text is kept here and the tip closes after 3 s, restoring the step it
    // interrupted.
    std::string tipText;
    UIStep tipReturnStep = UIStep::SelectLevel;
    void CloseTip();
};
