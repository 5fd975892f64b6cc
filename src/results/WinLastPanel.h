#pragma once
#include "platform/Behaviour.h"

namespace cl {
class ClipPlayer;
class Node;
}
class MapScreen;

// The closing panel the level map shows once the last page of levels is finished: a glow, the
// king's head and stars, and a button that gives the map back.
class WinLastPanel : public cl::Behaviour {
public:
    static constexpr float ShowDelay = 0.12f;
    static constexpr float ButtonDelay = 1.0f;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    MapScreen* map = nullptr;
    cl::Node* btnGrad = nullptr;
    cl::ClipPlayer* aniBack = nullptr;
    cl::Node* aniHead = nullptr;
    cl::Node* objStar = nullptr;

    void CheckWiring(cl::WiringCheck& check) const override;

    // Called by the level map after it has activated the panel.
    void InitData();
    void Show();
    void ShowBtn();
    void ClickGrad();
};
