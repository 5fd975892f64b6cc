/*
 * Builds the shot's node with its two sign images, and fires the unit it lands on by putting it in
 * the shoot state.
 */
#include "board/ShootSigns.h"

#include "board/UnitCicle.h"
#include "platform/Node.h"

ShootSigns& ShootSigns::Create(cl::Node& parent) {
    cl::Node& node = BuildNode(parent, "ShootSigns");
    ShootSigns& shot = node.AddBehaviour<ShootSigns>();
    shot.imageSign0 = node.Find("imageSign0");
    shot.imageSign1 = node.Find("imageSign1");
    return shot;
}

void ShootSigns::Hit(UnitCicle& unit) { unit.SetUnitState(unitCicleState::shoot); }
