#pragma once
#include "platform/Behaviour.h"

namespace cl {
class ClipPlayer;
class Node;
}
class ScreenFlow;

// The lose panel: shows the level number and, after its entry, two buttons: continue (back to the
// map through the cloud) and restart (the same level again through the cloud, no energy spent).
// Nothing is stored. One instance, reused for every loss.
class LosePanel : public cl::Behaviour {
public:
    static constexpr float ButtonsAfter = 0.7f;   // the buttons show strictly after this

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ScreenFlow* screens = nullptr;
    cl::Node* btnGoon = nullptr;
    cl::Node* btnRestart = nullptr;
    cl::ClipPlayer* ani = nullptr;   // the banner
    cl::Node* textLevel = nullptr;

    float showTime = 0.0f;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Update(float dt) override;

    // Called by the screen manager each time the step Lose is shown.
    void InitData();
    void GoonClick();
    void RestartClick();
    // Restarts the lost level (also the reward of an advert with the tag "3").
    void ReplayGame();
    void ChangeView();
    void ChangeView2();

private:
    // A continue or restart is on its way: further presses wait for it.
    bool Leaving() const;
};
