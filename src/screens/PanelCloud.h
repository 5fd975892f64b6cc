#pragma once
#include "platform/Behaviour.h"

namespace cl {
class ClipPlayer;
}
class Game;
class ScreenFlow;

// The cloud that covers the screen while a screen is swapped for another: it comes in over 1 s,
// holds for the caller's time, and leaves in 0.5 s. The caller activates its object, calls Play0
// and does its swap when the cloud is fully in, normally 1 s later.
class PanelCloud : public cl::Behaviour {
public:
    static constexpr float EnterTime = 1.0f;
    static constexpr float LeaveTime = 0.5f;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    cl::ClipPlayer* ani = nullptr;   // "JiaZaiZhong-JingRu", "-ChiXu", "-Chu"
    ScreenFlow* screens = nullptr;
    Game* board = nullptr;           // shows its hazard banner as the cloud leaves a board

    float time = 0.0f;     // hold time of the running transition
    bool isStart = false;  // a transition is running

    void CheckWiring(cl::WiringCheck& check) const override;
    void OnEnable() override;

    // Runs one transition with hold time _t; ignored while one runs.
    void Play0(float _t);
    void Play1();
    void Play2();
    void Hide();
};
