#pragma once
#include "platform/Behaviour.h"
#include "platform/Node.h"

namespace cl {
class ClipPlayer;
class Particles;
}

// The launch button at the foot of the board: press and hold to charge, release over the button
// (or hold 3 s) to launch, slide off to cancel.
class ButtonStart : public cl::Behaviour {
public:
    bool isDown = false;
    bool isUp = true;
    bool isExit = false;
    bool isEnter = false;
    cl::ClipPlayer* aniButtonStart = nullptr;   // on the button look
    cl::Node* buttonLook = nullptr;             // the node aniButtonStart animates (scale reset)
    cl::Particles* parButtonStart = nullptr;
    cl::Node* parLine = nullptr;                // aim line
    cl::ClipPlayer* aniBlack = nullptr;         // dimming layer clips
    cl::Node* objBlack = nullptr;               // dimming layer
    float timeClick = 0.0f;
    float downTime = 0.0f;
    int pcNum = 0;                              // 1 enables the board zoom while pressed

    void CheckWiring(cl::WiringCheck& check) const override;
    // Hooks the pointer events of this node; plays the idle look.
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void InitData();
    void OnClickDown(cl::Node* go);
    void OnClickUp(cl::Node* go);
    void OnClickEnter(cl::Node* go);
    void OnClickExit(cl::Node* go);
    void Shoot();
    void ChangeAnZhu();
    void ScaleReset();
    void Reset();
    void ResetXian();
    bool GetIsNewGuid() const;

private:
    // Release over the button or the 3 s hold: Shoot plus the release's own looks and music.
    void Launch();
};
