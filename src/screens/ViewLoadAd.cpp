/*
 * Counts the overlay's seconds, capped at MaxTime, while timeHeld_ keeps its holds and releases of
 * the scene's time paired.
 */
#include "screens/ViewLoadAd.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/Scene.h"

void ViewLoadAd::Awake() { SetOnFrameTime(true); }

void ViewLoadAd::OnEnable()
{
    if (timeHeld_) return;
    GetScene().HoldTime();
    timeHeld_ = true;
}

void ViewLoadAd::OnDisable()
{
    if (!timeHeld_) return;
    GetScene().ReleaseTime();
    timeHeld_ = false;
}

void ViewLoadAd::Update(float dt) { time = std::min(MaxTime, time + dt); }

void ViewLoadAd::ClickRect()
{
    // At exactly 5 s the click is still ignored; 5.1 closes.
    if (time <= ClosableAfter) return;
    GetNode().SetActive(false);
    time = 0.0f;
}
