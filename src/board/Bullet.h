#pragma once
#include "platform/Behaviour.h"

namespace cl {
class Node;
}

// The demo spawner's pooled bullet: starts at the world origin when it becomes active, moves
// forward (the depth axis, away from the viewer) and goes back to the pool after 3 s.
class Bullet : public cl::Behaviour {
public:
    static constexpr float LifeTime = 3.0f;
    static constexpr float Speed = 20.0f;   // units per second

    // A bullet node as the last child of parent (the pool's factory).
    static cl::Node& Create(cl::Node& parent);

    void OnEnable() override;
    void Update(float dt) override;
    void BackToPool();
};
