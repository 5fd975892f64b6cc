#pragma once
#include <string>

#include "platform/Math.h"

namespace cl {
class Node;
}

// Small builders the hazard pieces and their screen share: a sprite, a label, and the restart of
// an effect's particles and clip.
cl::Node& HazardSprite(cl::Node& parent, const std::string& name, const std::string& texture, cl::Vec2 size,
                       cl::Vec3 position = {});
cl::Node& HazardText(cl::Node& parent, const std::string& name, const std::string& text, float size,
                     cl::Vec3 position = {}, cl::Vec2 box = {200.0f, 50.0f});
// Sets a label's text: the node's own, or for a badge (a shape with its label inside) the first
// child's that has one.
void SetHazardText(cl::Node& node, const std::string& text);
// Every particle emitter on the node and below it starts again.
void RestartEffect(cl::Node& node);
// Restarts a clip on the node's clip player from its beginning, alone.
void PlayClip(cl::Node& node, const char* clip);
