#pragma once
#include <string>

#include "board/HardMode.h"
#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class Game;

// A countdown's state: before set-up, counting, expired (it waits for a restart).
enum class IconState { NotSet = -1, Counting = 0, Expired = 1 };

// The countdown icon of one hazard. It counts down only while the board waits for the player (not
// while a hazard guide is up, nor while game time is held under an advert) and dispatches its
// hazard when it runs out; the step icon counts nothing and shows the turns left.
// Pressing it shows what it counts.
class GameBuffIcon : public cl::Behaviour {
public:
    Game* game = nullptr;
    Hazard ID = Hazard::Lightning;
    cl::Node* textTime = nullptr;   // the countdown (or the turns left)
    float time = 0.0f;              // seconds left
    IconState state = IconState::NotSet;

    // The info bubble's text of a hazard.
    static const char* InfoText(Hazard hazard);

    void CheckWiring(cl::WiringCheck& check) const override;
    void Update(float dt) override;

    // (Re)starts the countdown from the hazard's start value.
    void InitData();
    void SetState(IconState _state);
    // The step icon shows the turns left.
    void Text2Refresh();
    void ClickIcon();

private:
    int shownSeconds_ = -1;   // the whole seconds on display while counting
};
