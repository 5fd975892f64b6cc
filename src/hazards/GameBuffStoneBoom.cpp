/*
 * Builds the effect of a smashed stone from a dust ring, a clip player and a burst of rock chips;
 * the caller places it with InitData after Create.
 */
#include "hazards/GameBuffStoneBoom.h"

#include "board/SparkLooks.h"
#include "hazards/HazardLooks.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"
#include "platform/Particles.h"

GameBuffStoneBoom& GameBuffStoneBoom::Create(cl::Node& parent)
{
    cl::Node& root = parent.AddChild("GameBuffStoneBoom");
    GameBuffStoneBoom& boom = root.AddBehaviour<GameBuffStoneBoom>();
    HazardSprite(root, "Ring", "hazards/dust", {260.0f, 260.0f});
    root.AddBehaviour<cl::ClipPlayer>();
    cl::Node& chips = root.AddChild("Chips");
    cl::Particles& p = AddSparkBurst(chips, SparkBurst{18, 0.1f, 0.8f, 34.0f, 420.0f, "hazards/rock_chip"},
                                     cl::Color::Hex(0xb9bccb), cl::Color::Hex(0x7d8196, 0.0f));
    p.startRotation = 360.0f;
    // The downward pull bends the chips' flight, so they fall instead of flying straight out.
    p.gravity = {0.0f, -900.0f};
    return boom;
}
