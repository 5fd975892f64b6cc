#pragma once
#include "platform/Behaviour.h"

// Keeps the game's window at 9:16: a wider window is made taller, a narrower one wider. Where the
// host has no resizable window (a phone, full screen) it does nothing.
class WindowModel : public cl::Behaviour {
public:
    float aspect16_9 = 0.0f;
    int screenWidth = 768;
    int screenHeight = 1170;
    int widthScal = 9;
    int heightScal = 16;

    void Start() override;
    void Update(float dt) override;
    void SetResolution();
};
