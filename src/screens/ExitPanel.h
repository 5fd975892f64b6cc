#pragma once
#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class ScreenFlow;

// The exit confirmation of the start menu: yes saves progress and the offline time and quits,
// no goes back to the start menu. Its buttons act only on the step ExitPanel.
class ExitPanel : public cl::Behaviour {
public:
    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ScreenFlow* screens = nullptr;
    cl::Node* ButtonYes = nullptr;
    cl::Node* ButtonNo = nullptr;

    void CheckWiring(cl::WiringCheck& check) const override;

    void ButtonYesClick();
    void ButtonNoClick();
};
