/*
 * Measures the frame rate in Update and copies the latest figure to a label on a slower timer.
 */
#include "screens/NewBehaviourScript.h"

#include <string>

#include "platform/Host.h"
#include "platform/Node.h"
#include "platform/Services.h"
#include "platform/Wiring.h"

void NewBehaviourScript::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("NewBehaviourScript");
    check.Need(text1, "text1");
}

void NewBehaviourScript::Awake()
{
    if (cl::Host* host = GetServices().host) host->SetTargetFrameRate(TargetFrameRate);
}

void NewBehaviourScript::Update(float dt)
{
    ++m_FrameCount;
    m_TimeSinceMeasure += dt;
    // Short frames are gathered until 0.01 s has passed: at 0.004 s each, three frames make 3 /
    // 0.012 = 250.
    if (m_TimeSinceMeasure >= m_UpdateShowDeltaTime) {
        m_FPS = static_cast<float>(m_FrameCount) / m_TimeSinceMeasure;
        m_FrameCount = 0;
        m_TimeSinceMeasure = 0.0f;
    }
    m_ShowTime += dt;
    if (m_ShowTime > 1.0f) {
        // The cast drops the fraction, so 59.9 reads 59.
        if (cl::Text* t = text1->GetText()) t->SetText("Debug:FPS: " + std::to_string(static_cast<int>(m_FPS)));
        m_ShowTime = 0.0f;
    }
}
