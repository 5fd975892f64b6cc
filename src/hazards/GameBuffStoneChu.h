#pragma once
#include "hazards/HazardEffect.h"

namespace cl {
class Node;
}

// The dust a stone raises as it comes up out of its cell, gone after 1.5 s.
class GameBuffStoneChu : public HazardEffect {
public:
    static constexpr float LifeTime = 1.5f;

    GameBuffStoneChu() : HazardEffect("stone_puff", LifeTime) {}
    static GameBuffStoneChu& Create(cl::Node& parent);
};
