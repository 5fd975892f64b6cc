#pragma once
#include "platform/Behaviour.h"

namespace cl {
class Node;
}

// A diagnostic label: asks for 100 frames a second and writes the measured frame rate
// ("Debug:FPS: 60") to its text about once a second.
class NewBehaviourScript : public cl::Behaviour {
public:
    static constexpr int TargetFrameRate = 100;
    static constexpr float m_UpdateShowDeltaTime = 0.01f;

    cl::Node* text1 = nullptr;
    int m_FrameCount = 0;
    float m_TimeSinceMeasure = 0.0f;   // time since the last measurement
    float m_FPS = 0.0f;
    float m_ShowTime = 0.0f;           // time since the label was last written

    void CheckWiring(cl::WiringCheck& check) const override;
    void Awake() override;
    void Update(float dt) override;
};
