#pragma once
#include "platform/Behaviour.h"

// The overlay the host shows while an advert loads. Its button closes it, but only after it has
// been up for 5 s. While it is up the game's time stands still, as under the advert itself; the
// overlay's own seconds are frame time, so it can be closed all the same.
class ViewLoadAd : public cl::Behaviour {
public:
    static constexpr float MaxTime = 10.0f;
    static constexpr float ClosableAfter = 5.0f;

    float time = 0.0f;   // seconds shown, up to 10; kept when the host hides the overlay

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;
    void ClickRect();

private:
    bool timeHeld_ = false;
};
