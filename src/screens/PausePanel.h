#pragma once
#include "board/PauseScreen.h"
#include "platform/Behaviour.h"

namespace cl {
class Node;
}
class Game;
class ScreenFlow;
enum class GameState;

// The pause panel of a level run: resume gives the board back the exact state the pause
// interrupted; quit clears the run and goes to the map (the energy paid stays spent).
class PausePanel : public cl::Behaviour, public PauseScreen {
public:
    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ScreenFlow* screens = nullptr;
    Game* board = nullptr;
    cl::Node* btnYse = nullptr;   // quit to the map
    cl::Node* btnNo = nullptr;    // resume

    GameState upState{};   // the board's state before the pause

    void CheckWiring(cl::WiringCheck& check) const override;
    void RememberState(GameState state) override { upState = state; }

    void YseClick();
    void NoClick();
};
