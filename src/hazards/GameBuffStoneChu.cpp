/*
 * Builds the dust effect of a rising stone: a ring with a clip player on the root and a burst of
 * motes in a child node. InitData must follow Create to place it.
 */
#include "hazards/GameBuffStoneChu.h"

#include "board/SparkLooks.h"
#include "hazards/HazardLooks.h"
#include "platform/ClipPlayer.h"
#include "platform/Node.h"

GameBuffStoneChu& GameBuffStoneChu::Create(cl::Node& parent)
{
    cl::Node& root = parent.AddChild("GameBuffStoneChu");
    GameBuffStoneChu& puff = root.AddBehaviour<GameBuffStoneChu>();
    HazardSprite(root, "Ring", "hazards/dust", {220.0f, 220.0f});
    root.AddBehaviour<cl::ClipPlayer>();
    cl::Node& dust = root.AddChild("Dust");
    AddSparkBurst(dust, SparkBurst{16, 0.2f, 0.9f, 40.0f, 140.0f, "hazards/dust_mote"}, cl::Color::Hex(0xc9c4b8, 0.9f),
                  cl::Color::Hex(0x8a8fa6, 0.0f));
    return puff;
}
