#pragma once

namespace cl {
class Node;
}
class Game;
class SettingPanel;
class UIManager;
class ViewLoadAd;

// Builds the small screens around the main ones: pause, settings, tip, start menu, exit
// confirmation, shop, the advert-loading overlay, the cloud transition and the diagnostic labels,
// and wires them to the screen manager and the board.
class PanelScreens {
public:
    struct Built {
        SettingPanel* settings = nullptr;   // opened by the map's settings button
        ViewLoadAd* loadAd = nullptr;       // shown by the host around an advert
    };

    static Built Build(cl::Node& canvas, UIManager& ui, Game& board);
};
