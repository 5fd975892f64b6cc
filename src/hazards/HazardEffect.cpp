/*
 * Places a one-shot effect, starts its particles and clip, and schedules its own removal.
 */
#include "hazards/HazardEffect.h"

#include "hazards/HazardLooks.h"
#include "platform/Node.h"

void HazardEffect::InitData(cl::Vec3 _pos)
{
    GetNode().SetLocalPosition(_pos);
    RestartEffect(GetNode());
    PlayClip(GetNode(), clip_);
    Invoke("Destroy", lifeTime_, [this] { GetNode().Destroy(); });
}
