#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class Node;
}
class SelectLevel;

// The star of a first perfect clear: it waits unseen, sparkles, then flies from the level's button
// to the map's star counter and adds itself to the stars owned. It waits while the cloud covers the
// screen.
class StarLevel : public cl::Behaviour {
public:
    static constexpr float Delay = 1.0f;        // before the flight
    static constexpr float SparkleFor = 0.4f;   // the sparkle before the flight
    static constexpr float FlyTime = 1.0f;

    // --- scene references (set by Create; checked by CheckWiring) ---
    SelectLevel* map = nullptr;
    cl::Node* img = nullptr;   // the star
    cl::Node* par = nullptr;   // its sparkle

    cl::Vec3 mubiao{};   // world point it flies to
    bool isFly = false;
    float timeDelay = 0.0f;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Update(float dt) override;

    void InitData(cl::Vec3 _mubiao);

    static StarLevel& Create(cl::Node& parent, SelectLevel& map);

private:
    void Arrive();
    bool flying_ = false;
};
