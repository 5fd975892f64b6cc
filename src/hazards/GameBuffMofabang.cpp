/*
 * Builds the magic wand and supplies the steps that differ from the shared tool: which circles to
 * light, how to find a target and what to play there. The base class handles the drag and the
 * drop, then calls these overrides. Applying the wand hands over to the game, which uses the
 * target it recorded during Aim.
 */
#include "hazards/GameBuffMofabang.h"

#include "board/Game.h"
#include "board/SparkLooks.h"
#include "hazards/HazardLooks.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Wiring.h"

GameBuffMofabang& GameBuffMofabang::Create(cl::Node& parent)
{
    cl::Node& root = parent.AddChild("GameBuffMofabang");
    GameBuffMofabang& wand = root.AddBehaviour<GameBuffMofabang>();
    wand.WirePointer(root.AddPointerTarget(cl::Vec2{170.0f, 170.0f}));
    wand.img = &HazardSprite(root, "Pic", "items/item5", {170.0f, 170.0f});
    // The spell: the wand circles over the unit in a glow.
    cl::Node& mov = root.AddChild("Mov");
    // The spell stays off until PlayOn, so only the plain picture is seen during the drag.
    mov.SetActive(false);
    cl::Node& glow = HazardSprite(mov, "Glow", "units/lit_glow", {240.0f, 240.0f});
    glow.color = cl::Color::Hex(0xd9c8ff, 0.9f);
    HazardSprite(mov, "Wand", "items/item5", {170.0f, 170.0f}, {50.0f, 60.0f, 0.0f});
    wand.objMov = &mov.AddBehaviour<cl::ClipPlayer>();
    cl::Node& par = root.AddChild("Par");
    Glitter sparkle;
    sparkle.rate = 40.0f;
    sparkle.size = 26.0f;
    sparkle.speed = 140.0f;
    sparkle.lifetime = 0.8f;
    AddGlitter(par, 0xffd84d, sparkle).playOnAwake = false;
    wand.objPar = &par;
    return wand;
}

void GameBuffMofabang::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("GameBuffMofabang");
    GameBuffTool::CheckWiring(check);
    check.Need(img, "img");
    check.Need(objMov, "objMov");
    check.Need(objPar, "objPar");
}

void GameBuffMofabang::RefreshCircles(cl::Vec3 world) { game->RefreshCicleState(world); }

bool GameBuffMofabang::Aim(cl::Vec3 world, cl::Vec3& target)
{
    // This call must come first: it makes the board record the unit under the point, and the index
    // read next is -1 when there is none.
    target = game->GetMofabangUseIndex(world);
    return game->IndexCurrentMofabang() != -1;
}

void GameBuffMofabang::PlayOn(cl::Vec3 target)
{
    GetNode().SetWorldPosition(target);
    // The spell has its own wand sprite, so the dragged picture is hidden to avoid showing two.
    img->SetActive(false);
    objMov->GetNode().SetActive(true);
    PlayClip(objMov->GetNode(), "mfb-shiyong");
    RestartEffect(*objPar);
}

void GameBuffMofabang::HideLeiji() { game->MofabangUse(); }
