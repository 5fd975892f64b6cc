#pragma once
#include <functional>

#include "platform/Behaviour.h"
#include "platform/Tween.h"

namespace cl {
class Node;
}
class AptFlyLevel;
class SelectLevel;
class UIManager;

// The small panel over the map that starts a level: the level number, the energy it costs, an
// energy potion to top up, the start button (through the cloud to the board) and the close
// button. With too little energy the start asks for a rewarded advert ("1") instead; its reward
// starts the level at once.
class StartGamePanel : public cl::Behaviour {
public:
    static constexpr int Cost = 10;
    static constexpr float PopStep = 0.1f;      // scale gained per frame as the panel pops in
    static constexpr float StartHold = 1.5f;    // the cloud's hold while the board is built
    static constexpr float StartSwap = 1.0f;
    static constexpr int PotionHint = 9;        // energy at or below which the potion pulses

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    SelectLevel* map = nullptr;
    UIManager* ui = nullptr;
    cl::Node* textLevel = nullptr;
    cl::Node* btn0 = nullptr;
    cl::Node* btn1 = nullptr;       // start
    cl::Node* btn2 = nullptr;       // the close button's picture
    cl::Node* btnClose = nullptr;
    cl::Node* objRect = nullptr;    // the body that pops in
    cl::Node* textAtp = nullptr;
    cl::Node* buttonApt = nullptr;  // the energy potion
    cl::Node* imageAptHui = nullptr;
    cl::Node* textItemApt = nullptr;
    cl::Node* parentApt = nullptr;  // flying potions, at the world origin
    // The flying potion template: builds one potion as the last child of the parent.
    std::function<AptFlyLevel&(cl::Node& parent)> aptTemplate;

    float _scale = 1.0f;
    bool isClick = true;
    int atpNum = Cost;
    cl::TweenHandle tween;   // the potion button's pulse

    void CheckWiring(cl::WiringCheck& check) const override;
    void Update(float dt) override;

    // Prepares and shows the panel for GameController.currentLevel (the caller activates it first).
    void InitData();
    void ClickStartGame();
    void Click2();
    void ClickItemApt();
    void ClickStartGameFun();
    // Spends the energy and starts, or asks for the energy advert.
    void ClickStart();
    void PlayGame();
    // The reward of the advert asked for with too little energy: +20 energy and, while the panel
    // is still open on the map, the start again.
    void RewardStart();
};
