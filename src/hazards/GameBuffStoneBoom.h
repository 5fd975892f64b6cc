#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class Node;
}

// A stone smashed by the hammer: chips flying out, gone after 1 s.
class GameBuffStoneBoom : public cl::Behaviour {
public:
    static constexpr float LifeTime = 1.0f;

    static GameBuffStoneBoom& Create(cl::Node& parent);
    void InitData(cl::Vec3 _pos);
};
