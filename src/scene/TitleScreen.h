#pragma once
#include "platform/Behaviour.h"
#include "results/MapScreen.h"

namespace cl {
class Node;
}
class SettingPanel;
class UIManager;

// The screen of the map step: the game's title, the energy with its countdown, the settings
// button, and a play button that opens the newest open level of the normal mode through the cloud.
class TitleScreen : public cl::Behaviour, public MapScreen {
public:
    static constexpr float StartHold = 1.5f;   // the cloud's hold while the board is built
    static constexpr float StartSwap = 1.0f;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    UIManager* ui = nullptr;
    SettingPanel* panelSet = nullptr;
    cl::Node* btnPlay = nullptr;
    cl::Node* btnSet = nullptr;
    cl::Node* textLevel = nullptr;
    cl::Node* textATP = nullptr;
    cl::Node* textATPTime = nullptr;

    bool isCanClick = true;
    bool isPlayMov = false;

    void CheckWiring(cl::WiringCheck& check) const override;
    // The map step is current from the start: the screen fills itself before its first frame.
    void Start() override { InitData(0); }

    void InitData(int type) override;
    void SetCanClick(bool canClick) override { isCanClick = canClick; }
    void SetPlayMov(bool playMov) override { isPlayMov = playMov; }

    // The level index the play button opens: the newest open level.
    static int FrontierLevel();
    void ClickPlay();
    void StartLevel();
    void ShowSet();

    // Builds the map step's root ("SelectLevel") and the home view's root with its energy texts,
    // wires them to the screen manager; the settings panel is the one the button opens.
    static TitleScreen& Build(cl::Node& canvas, UIManager& ui, SettingPanel& settings);
};
