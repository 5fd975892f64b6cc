#pragma once
#include "hazards/HazardEffect.h"

namespace cl {
class Node;
}

// A stone smashed by the hammer: chips flying out, gone after 1 s.
class GameBuffStoneBoom : public HazardEffect {
public:
    static constexpr float LifeTime = 1.0f;

    GameBuffStoneBoom() : HazardEffect("stone_puff", LifeTime) {}
    static GameBuffStoneBoom& Create(cl::Node& parent);
};
