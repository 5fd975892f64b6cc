/*
 * Adds up frame time, splits its whole seconds into clock fields and writes them to the node's
 * text on each update.
 */
#include "screens/Test_1.h"

#include <cstdio>

#include "platform/Node.h"

std::string Test_1::Format(int hours, int minutes, int seconds)
{
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    return text;
}

void Test_1::Update(float dt)
{
    m_Timer += dt;
    const int total = static_cast<int>(m_Timer);
    // 3725 s gives 5, then 62 % 60 = 2, then 1: "01:02:05".
    second = total % 60;
    minute = total / 60 % 60;
    hour = total / 3600;
    if (total / 60 >= 1440) m_Timer = 0.0f;   // a new day
    if (cl::Text* t = GetNode().GetText()) t->SetText(Format(hour, minute, second));
}
