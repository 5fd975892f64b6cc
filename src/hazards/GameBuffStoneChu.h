#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class Node;
}

// The dust a stone raises as it comes up out of its cell, gone after 1.5 s.
class GameBuffStoneChu : public cl::Behaviour {
public:
    static constexpr float LifeTime = 1.5f;

    static GameBuffStoneChu& Create(cl::Node& parent);
    void InitData(cl::Vec3 _pos);
};
