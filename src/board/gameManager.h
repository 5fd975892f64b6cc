#pragma once
#include "platform/Behaviour.h"

// Demo spawner (no screen of the game uses it): every primary pointer press takes one bullet
// from the shared object pool.
class gameManager : public cl::Behaviour {
public:
    void Update(float dt) override;
};
