#pragma once
#include "platform/Behaviour.h"
#include "results/MapScreen.h"

namespace cl {
class Node;
}
class SettingPanel;
class UIManager;
class ViewBook;
class ViewHome;
class ViewPin;

// The screen of the map step: the game's title, the energy with its countdown, the settings
// button, a play button that opens the newest open level of the normal mode through the cloud, and
// the doors to the home, the book and the gallery.
class TitleScreen : public cl::Behaviour, public MapScreen {
public:
    static constexpr float StartHold = 1.5f;   // the cloud's hold while the board is built
    static constexpr float StartSwap = 1.0f;
    static constexpr float BookDelay = 0.1f;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    UIManager* ui = nullptr;
    SettingPanel* panelSet = nullptr;
    cl::Node* btnPlay = nullptr;
    cl::Node* btnSet = nullptr;
    cl::Node* textLevel = nullptr;
    cl::Node* textATP = nullptr;
    cl::Node* textATPTime = nullptr;
    ViewHome* home = nullptr;
    ViewBook* book = nullptr;
    ViewPin* gallery = nullptr;
    cl::Node* btnHome = nullptr;
    cl::Node* btnBook = nullptr;
    cl::Node* btnPin = nullptr;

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
    // The home (from level 2 on) and the book take the map's place; the gallery opens over it.
    void ShowHome();
    void ClickBook();
    void ShowHelp();
    void ClickPin();

    // Builds the map step's root ("SelectLevel") and wires it to the screen manager; the settings
    // panel is the one the button opens. The caller sets the overlays its doors open.
    static TitleScreen& Build(cl::Node& canvas, UIManager& ui, SettingPanel& settings);
};
