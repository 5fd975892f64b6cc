#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

// A one-off effect of the board: put at a board position, it plays its particles and its clip
// once and removes itself after its lifetime.
class HazardEffect : public cl::Behaviour {
public:
    void InitData(cl::Vec3 _pos);

protected:
    HazardEffect(const char* clip, float lifeTime) : clip_(clip), lifeTime_(lifeTime) {}

private:
    const char* clip_;
    float lifeTime_;
};
