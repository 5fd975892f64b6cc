#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

// The collection book's arrow: flies straight along its own up direction and is removed after
// 0.36 s.
class RandomJian : public cl::Behaviour {
public:
    float speed = 1000.0f;
    float delta = 1.0f;
    cl::Vec3 mubiao{};

    static constexpr float LifeTime = 0.36f;
    static constexpr float StepPerFrame = 10.0f;   // canvas units

    static RandomJian& Create(cl::Node& parent);

    void InitData(cl::Vec3 _mubiao, float _angle);
    void kill();

    void Update(float dt) override;
};
