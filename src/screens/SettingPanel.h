#pragma once
#include "platform/Behaviour.h"

namespace cl {
class Node;
}

// The settings panel over the map: vibration and sound toggles (their art mirrored to show the
// other state), quitting the game, and two ways to close it. Its buttons do not check the step.
class SettingPanel : public cl::Behaviour {
public:
    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    cl::Node* btn0 = nullptr;       // vibration toggle
    cl::Node* btn1 = nullptr;       // sound toggle
    cl::Node* btn2 = nullptr;       // quit the game
    cl::Node* btn3 = nullptr;       // close
    cl::Node* btnClose = nullptr;   // close

    int soundState = 1;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override;

    // Refreshes the toggles; called by the map as it opens the panel.
    void InitData();
    void Click0();
    void Click1();
    void Click2();
    void Click3();
    void Click4();

private:
    static void Mirror(cl::Node& toggle, bool on);
    void Close();
};
