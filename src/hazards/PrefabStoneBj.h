#pragma once
#include "hazards/HazardEffect.h"

namespace cl {
class Node;
}

// A two-cell shot stopped by a stone: a flash on the stone facing the shot, gone after 1.5 s.
class PrefabStoneBj : public HazardEffect {
public:
    static constexpr float LifeTime = 1.5f;

    cl::Node* objPar = nullptr;   // its sparks

    PrefabStoneBj() : HazardEffect("stone_hit", LifeTime) {}
    static PrefabStoneBj& Create(cl::Node& parent);

    void CheckWiring(cl::WiringCheck& check) const override;
    // Direction code of the blocked step (down 0 … up-right 7) and the stone's board position.
    void InitData(int _rotate, cl::Vec3 _pos);
    // The turn of the effect for a direction code: the flash faces back along the shot.
    static float Rotation(int _rotate) { return 45.0f * static_cast<float>(_rotate) + 180.0f; }
};
