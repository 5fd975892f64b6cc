#pragma once
#include <array>
#include <string>

#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class ScreenFlow;

// The start menu: start (to the map), a sound button that does nothing, and exit (to the exit
// confirmation). Its buttons act only on the step StartMenu; the game scene opens on the map, so
// the menu shows only in a scene that starts on it.
class StartMenu : public cl::Behaviour {
public:
    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ScreenFlow* screens = nullptr;
    cl::Node* buttonStart = nullptr;
    cl::Node* buttonSound = nullptr;
    cl::Node* buttonExit = nullptr;
    cl::Node* ImageSound = nullptr;
    std::array<std::string, 2> spriteSound{};

    void CheckWiring(cl::WiringCheck& check) const override;

    void StartClick();
    void SoundClick() {}
    void ExitClick();
};
