#pragma once
#include "platform/Behaviour.h"

// The overlay the host shows while an advert loads. Its button closes it, but only after it has
// been up for 5 s.
class ViewLoadAd : public cl::Behaviour {
public:
    static constexpr float MaxTime = 10.0f;
    static constexpr float ClosableAfter = 5.0f;

    float time = 0.0f;   // seconds shown, up to 10; kept when the host hides the overlay

    void Update(float dt) override;
    void ClickRect();
};
