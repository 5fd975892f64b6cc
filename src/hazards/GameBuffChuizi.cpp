/*
 * Builds the hammer's nodes in code and supplies the steps in which it differs from other
 * GameBuffTool tools: marking stones, aiming, swinging and smashing. The stone chosen is held by
 * Game, not here, so Aim has to precede HideStone, which passes no target.
 */
#include "hazards/GameBuffChuizi.h"

#include "board/Game.h"
#include "hazards/HazardLooks.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Wiring.h"

namespace {

constexpr cl::Vec3 kAboveStone{0.0f, 15.0f, 0.0f};

} // namespace

GameBuffChuizi& GameBuffChuizi::Create(cl::Node& parent)
{
    cl::Node& root = parent.AddChild("GameBuffChuizi");
    GameBuffChuizi& hammer = root.AddBehaviour<GameBuffChuizi>();
    hammer.WirePointer(root.AddPointerTarget(cl::Vec2{170.0f, 170.0f}));
    hammer.imageChuizi = &HazardSprite(root, "Pic", "items/item6", {170.0f, 170.0f});
    // The swing: the head comes down on the stone; the impact star flashes at the blow.
    cl::Node& swing = root.AddChild("Swing");
    swing.SetActive(false);
    cl::Node& arm = swing.AddChild("Arm");
    // The arm turns about a point right of and below the centre; the head's opposite offset of
    // (-40, 40) brings it back to the middle at rest.
    arm.SetLocalPosition({40.0f, -40.0f, 0.0f});
    HazardSprite(arm, "Head", "items/item6", {180.0f, 180.0f}, {-40.0f, 40.0f, 0.0f});
    cl::Node& impact = HazardSprite(swing, "Impact", "hazards/stone_block", {150.0f, 150.0f}, {0.0f, -15.0f, 0.0f});
    impact.color = cl::Color::Hex(0xfff2b0);
    hammer.obj = &swing;
    hammer.aniChuizi = &swing.AddBehaviour<cl::ClipPlayer>();
    return hammer;
}

void GameBuffChuizi::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("GameBuffChuizi");
    GameBuffTool::CheckWiring(check);
    check.Need(obj, "obj");
    check.Need(aniChuizi, "aniChuizi");
    check.Need(imageChuizi, "imageChuizi");
}

void GameBuffChuizi::RefreshCircles(cl::Vec3 world) { game->RefreshCicleStateStone(world); }

bool GameBuffChuizi::Aim(cl::Vec3 world, cl::Vec3& target)
{
    // This call comes first because the index read next reflects its search; -1 means that no
    // stone was hit, and target is written even then.
    target = game->GetChuiziUseIndex(world);
    return game->IndexCurrentChuizi() != -1;
}

void GameBuffChuizi::PlayOn(cl::Vec3 target)
{
    GetNode().SetWorldPosition(target);
    // The lift is in local units and must follow the world placement, which would otherwise
    // overwrite it.
    GetNode().SetLocalPosition(GetNode().LocalPosition() + kAboveStone);
    imageChuizi->SetActive(false);
    obj->SetActive(true);
    RestartEffect(*obj);
    PlayClip(*obj, "chuizi-shiyong");
}

void GameBuffChuizi::HideStone() { game->ChuiziUse(); }
