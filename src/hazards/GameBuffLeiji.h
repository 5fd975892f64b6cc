#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

class GameBuffIcon;

// The lightning strike: a bolt down onto its target (a unit, or the lightning rod) that stays for
// 2 s; then the lightning countdown starts again.
class GameBuffLeiji : public cl::Behaviour {
public:
    static constexpr float ShowTime = 2.0f;

    GameBuffIcon* icon = nullptr;   // the lightning countdown

    void CheckWiring(cl::WiringCheck& check) const override;

    // The strike at a board position.
    void InitData(cl::Vec3 _pos);
    void Hide();
};
