#pragma once
#include "platform/Behaviour.h"

namespace cl {
class ClipPlayer;
class Node;
}
class Game;
class GameBuffIcon;
class GameItems;

// A placed lightning rod. It takes every strike while it stands, one stored rod each; it breaks
// when none is left. Tapping it with more than 2 s on the lightning countdown takes it down again
// without spending one.
class PrefabBileizhen : public cl::Behaviour {
public:
    static constexpr float CancelMargin = 2.0f;   // seconds the countdown must have left to cancel

    Game* game = nullptr;
    GameBuffIcon* leijiIcon = nullptr;   // the lightning countdown
    GameItems* item = nullptr;           // the rod's button
    cl::ClipPlayer* aniBileizhen = nullptr;
    cl::Node* textNum = nullptr;         // rods left

    // Builds a rod as the last child of parent (references still to be set, then InitData).
    static PrefabBileizhen& Create(cl::Node& parent);

    void CheckWiring(cl::WiringCheck& check) const override;

    void InitData();
    // A rod an advert brought (none stored) takes one strike: it says so, and the lightning on its
    // way waits a whole countdown from now, so the rod is seen standing before it is spent.
    void Granted();
    void ShowText();
    void ClickBlz();
    // Takes a strike.
    void PlayLeiji();
    void PlaySunhuai();
    void DestroySelf();
};
