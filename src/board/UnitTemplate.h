#pragma once

namespace cl {
class Node;
}
class ShootSign;

// Builds one unit's node tree as the last child of `parent`: kind pictures, grey cover, lock,
// badges, shadow, glows, teleport looks, effects and burst particles, the trigger tagged "unit"
// and the tap area wired to UnitCicle::ClickUnit. Returns the unit's root, which carries the
// UnitCicle with its references filled in. The unit still needs InitData.
// With the createID the unit will be set up with, only the looks that unit can ever show are
// built (its kind's effects, its teleport colour's): a board of 35 units stays light per frame.
// The references of the other kinds stay null.
inline constexpr int kAnyUnit = -1000000;
cl::Node& CreateUnitNode(cl::Node& parent, int createID = kAnyUnit);

// Builds the launch shot (sprite, trail, trigger tagged "startshoot") as the last child of
// `parent`, hidden and at its start.
ShootSign& CreateShootSignNode(cl::Node& parent);
