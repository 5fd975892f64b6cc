/*
 * Builds the stone-hit effect and turns it to the shot before HazardEffect places, plays and later
 * removes it.
 */
#include "hazards/PrefabStoneBj.h"

#include "board/SparkLooks.h"
#include "hazards/HazardLooks.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"
#include "platform/Wiring.h"

PrefabStoneBj& PrefabStoneBj::Create(cl::Node& parent)
{
    cl::Node& root = parent.AddChild("PrefabStoneBj");
    PrefabStoneBj& hit = root.AddBehaviour<PrefabStoneBj>();
    // Drawn pointing up (against a shot from below) and turned to face the shot.
    HazardSprite(root, "Flash", "hazards/stone_block", {150.0f, 150.0f}, {0.0f, -40.0f, 0.0f});
    // The clip player has to sit on the root, because PlayClip looks for it on the effect's own
    // node and does nothing when it finds none.
    root.AddBehaviour<cl::ClipPlayer>();
    cl::Node& par = root.AddChild("Par");
    par.SetLocalPosition({0.0f, -60.0f, 0.0f});
    cl::Particles& sparks = AddSparkBurst(par, SparkBurst{14, 0.2f, 0.45f, 22.0f, 300.0f}, cl::Color::Hex(0xfff2b0),
                                          cl::Color::Hex(0xc9d1ff, 0.0f));
    sparks.direction = -90.0f;
    sparks.spread = 120.0f;
    hit.objPar = &par;
    return hit;
}

void PrefabStoneBj::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("PrefabStoneBj");
    check.Need(objPar, "objPar");
}

void PrefabStoneBj::InitData(int _rotate, cl::Vec3 _pos)
{
    // Code 0 gives 180 degrees and code 4 gives 360, which is the picture as drawn.
    GetNode().SetRotationZ(Rotation(_rotate));
    HazardEffect::InitData(_pos);
}
