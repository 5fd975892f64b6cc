#pragma once
#include <string>

#include "platform/Behaviour.h"

// A diagnostic label: the time since it started as "hh:mm:ss" on its own text, starting again
// after a day.
class Test_1 : public cl::Behaviour {
public:
    float m_Timer = 0.0f;
    int hour = 0;
    int minute = 0;
    int second = 0;

    void Update(float dt) override;
    // "{0:d2}:{1:d2}:{2:d2}" of hours, minutes, seconds.
    static std::string Format(int hours, int minutes, int seconds);
};
