/*
 * Shows a lightning strike at a given position and, when its display time is over, restarts the
 * lightning countdown and hides its own node.
 */
#include "hazards/GameBuffLeiji.h"

#include "bridges/AudioManager.h"
#include "hazards/GameBuffIcon.h"
#include "hazards/HazardLooks.h"
#include "platform/Node.h"
#include "platform/Wiring.h"

void GameBuffLeiji::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("GameBuffLeiji");
    check.Need(icon, "icon");
}

void GameBuffLeiji::InitData(cl::Vec3 _pos)
{
    AudioManager::PlayEffect(AudioManager::BuffLeiji);
    cl::Node& strike = GetNode();
    strike.SetLocalPosition(_pos);
    strike.SetActive(true);
    RestartEffect(strike);
    PlayClip(strike, "leiji_strike");
    // A second strike replaces the pending Hide, so it gets its full two seconds.
    CancelInvoke("Hide");
    Invoke("Hide", ShowTime, [this] { Hide(); });
}

void GameBuffLeiji::Hide()
{
    icon->InitData();
    GetNode().SetActive(false);
}
