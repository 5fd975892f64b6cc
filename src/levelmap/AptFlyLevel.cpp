/*
 * Builds a potion sprite, tweens it to a target and, when the tween completes, adds its energy to
 * the stored total and redraws the map's label; nothing is credited before arrival.
 */
#include "levelmap/AptFlyLevel.h"

#include <string>

#include "bridges/AudioManager.h"
#include "levelmap/SelectLevel.h"
#include "platform/Node.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "store/LocalData.h"

void AptFlyLevel::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("AptFlyLevel");
    check.Need(map, "map");
}

AptFlyLevel& AptFlyLevel::Create(cl::Node& parent, SelectLevel& map)
{
    cl::Node& root = parent.AddChild("AptFlyLevel");
    root.SetSprite(cl::Sprite{"items/item0", {84.0f, 84.0f}});
    AptFlyLevel& potion = root.AddBehaviour<AptFlyLevel>();
    potion.map = &map;
    return potion;
}

void AptFlyLevel::InitData(cl::Vec3 _mubiao)
{
    GetNode().SetLocalScale(1.0f);
    // The factor 100 turns world units into the parent's local ones: a target at (1, 2) becomes
    // (100, 200).
    Tweens().LocalMove(GetNode(), _mubiao * 100.0f, FlyTime).SetEase(cl::Ease::InQuad).OnComplete([this] { Arrive(); });
}

void AptFlyLevel::Arrive()
{
    AudioManager::PlayEffect(AudioManager::SoundStarUI);
    LocalData& ld = LocalData::GetInstance();
    ld.ATP += Energy;
    ld.SaveLocalData();
    if (cl::Text* t = map->textATP->GetText()) t->SetText(std::to_string(ld.ATP));
    GetNode().Destroy();
}
