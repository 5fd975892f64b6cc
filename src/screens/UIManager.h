#pragma once
#include <string>

#include "platform/Behaviour.h"
#include "screens/UIStep.h"

namespace cl { class Node; }

// The screen manager of the game scene. For now it holds the start-up part: it loads progress
// when created and shows one of the sixteen logo pictures for 3.5 s over the level map.
class UIManager : public cl::Behaviour {
public:
    static constexpr int LogoCount = 16;
    static constexpr float PlayLogoDelay = 0.5f;
    static constexpr float HideLogoDelay = 3.5f;

    static UIManager* instance;
    static UIManager* GetInstance() { return instance; }

    UIStep currentUIStep = UIStep::SelectLevel;

    // Roots of the screens (null until that screen exists).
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

    cl::Node* Logo = nullptr;          // the start-up logo
    cl::Node* materialLogo = nullptr;  // shows the logo picture
    float atpCurTime = 0.0f;
    float saveTime = 0.0f;
    cl::Node* objTips = nullptr;       // shown with the logo, hidden with it
    cl::Node* objClickNotRect = nullptr;
    float timeClickNot = 0.0f;

    // The logo picture drawn at start-up (1 … 16), 0 before Start.
    int logoIndex = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlayLogo();
    void HideLogo();

    // Shows or hides the screen of a step; showing initialises it and then records the step.
    // _ext1 is the message of a tip.
    void ShowOrHideUI(UIStep _step, bool _isShow, const std::string& _ext1 = "");

    // The tip on screen. Until the tips panel has its own behaviour the manager stands in for it:
    // the text is kept here and the tip closes after 3 s, restoring the step it interrupted.
    std::string tipText;
    UIStep tipReturnStep = UIStep::SelectLevel;
    void CloseTip();
};
