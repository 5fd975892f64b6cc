/*
 * Counts the time up to a cap; a late enough click hides the node and restarts the count.
 */
#include "screens/ViewLoadAd.h"

#include <algorithm>

#include "platform/Node.h"

void ViewLoadAd::Update(float dt) { time = std::min(MaxTime, time + dt); }

void ViewLoadAd::ClickRect()
{
    if (time <= ClosableAfter) return;
    GetNode().SetActive(false);
    time = 0.0f;
}
