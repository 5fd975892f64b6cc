#pragma once

namespace cl {
class Node;
}
class SelectLevel;
class UIManager;
class UISelect;

// Builds the key navigation's pointer (a pulsing hand over every screen) and wires its focus
// table to the screens' buttons and to the level map's page; handleType 0 leaves it off.
class KeyNavigationScreen {
public:

    static UISelect& Build(cl::Node& canvas, UIManager& ui, SelectLevel& map, int handleType);
};
