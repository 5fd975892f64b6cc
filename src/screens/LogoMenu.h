#pragma once
#include "platform/Behaviour.h"

// The short logo scene the program may open on: 2.5 s after it starts it loads the game scene.
class LogoMenu : public cl::Behaviour {
public:
    static constexpr float Delay = 2.5f;

    void Start() override;
    void ShowRemoteControlImg();
};
