#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Tween.h"

// The random launcher's star: flies from the launcher to the aimed unit in 0.36 s and starts it.
class RandomStar : public cl::Behaviour {
public:
    float speed = 1000.0f;
    float delta = 1.0f;
    cl::Vec3 mubiao{};   // the target, local to the star's parent
    cl::TweenHandle tween;

    static constexpr float FlyTime = 0.36f;

    // Builds one star node as the last child of parent.
    static RandomStar& Create(cl::Node& parent);

    // _mubiao is the target's world position.
    void InitData(cl::Vec3 _mubiao);
};
