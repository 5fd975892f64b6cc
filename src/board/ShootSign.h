#pragma once

#include "platform/Behaviour.h"

namespace cl {
class Node;
}

// The launch shot: rises along x = 0 of the board on the fixed physics step and starts the
// first waiting unit its trigger touches. Its node carries the trigger tag "startshoot".
class ShootSign : public cl::Behaviour {
public:
    bool isMove = false;
    int speed = 50;     // board units per physics step
    float curY = -638.0f;

    // Back to the start: hidden, at (0, −638), not moving.
    void InitData();
    // Show it and start rising.
    void StartMove();

    void FixedUpdate(float dt) override;
    void OnTriggerEnter(cl::Node& other) override;
};
