#pragma once
#include <string>

#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class Game;

// The countdown icon of one hazard (ID 0 lightning, 1 stones, 2 step limit, 3 fog). It counts down
// only while the board waits for the player and dispatches its hazard when it runs out; the step
// icon counts nothing and shows the turns left. Pressing it shows what it counts.
class GameBuffIcon : public cl::Behaviour {
public:
    Game* game = nullptr;
    int ID = 0;
    cl::Node* textTime = nullptr;   // the countdown (or the turns left)
    float time = 0.0f;              // seconds left
    int state = -1;                 // −1 before set-up, 0 counting, 1 expired

    // The info bubble's text of a hazard id.
    static const char* InfoText(int id);

    void CheckWiring(cl::WiringCheck& check) const override;
    void Update(float dt) override;

    // (Re)starts the countdown from the hazard's start value.
    void InitData();
    void SetState(int _state);
    // The step icon shows the turns left.
    void Text2Refresh();
    void ClickIcon();

private:
    int shownSeconds_ = -1;   // the whole seconds on display while counting
};
