/*
 * Checks the host window on every update and, when its shape departs from the ratio set in Start,
 * requests a size that restores it.
 */
#include "screens/WindowModel.h"

#include "platform/Host.h"
#include "platform/Services.h"

void WindowModel::Start()
{
    aspect16_9 = static_cast<float>(widthScal) / static_cast<float>(heightScal);
}

void WindowModel::Update(float dt)
{
    (void)dt;
    SetResolution();
}

void WindowModel::SetResolution()
{
    cl::Host* host = GetServices().host;
    int w = 0, h = 0;
    if (!host || !host->WindowSize(w, h) || w <= 0 || h <= 0) return;
    if (w == screenWidth && h == screenHeight) return;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    if (aspect > aspect16_9) {
        // A 900 by 1200 window has ratio 0.75, above 0.5625, so the height becomes 900 * 16 / 9 =
        // 1600.
        host->SetResolution(w, w * heightScal / widthScal);
        screenWidth = w;
    } else if (aspect < aspect16_9) {
        host->SetResolution(h * widthScal / heightScal, h);
        screenHeight = h;
    }
}
