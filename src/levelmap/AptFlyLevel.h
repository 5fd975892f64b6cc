#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class Node;
}
class SelectLevel;

// An energy potion of the level start panel on its way to the map's energy label: it flies there
// in 0.5 s, adds 20 energy, saves and removes itself.
class AptFlyLevel : public cl::Behaviour {
public:
    static constexpr float FlyTime = 0.5f;
    static constexpr int Energy = 20;

    // --- scene references (set by Create; checked by CheckWiring) ---
    SelectLevel* map = nullptr;

    void CheckWiring(cl::WiringCheck& check) const override;

    // Starts the flight to a world point; the potion's parent sits at the world origin.
    void InitData(cl::Vec3 _mubiao);

    static AptFlyLevel& Create(cl::Node& parent, SelectLevel& map);

private:
    void Arrive();
};
