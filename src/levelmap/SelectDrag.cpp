/*
 * Keeps a node's world x within plus or minus Range and, for drags and ChangePositon, passes that
 * x times 100 to the map's Refrush.
 */
#include "levelmap/SelectDrag.h"

#include <algorithm>

#include "levelmap/SelectLevel.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Wiring.h"

void SelectDrag::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("SelectDrag");
    check.Need(map, "map");
}

void SelectDrag::OnDrag(const cl::PointerEvent& ev)
{
    if (isExit) return;
    const float x = std::clamp(cl::Scene::ScreenPointToWorldPointInRectangle(GetNode(), ev.canvasPosition).x, -Range, Range);
    cl::Vec3 at = GetNode().WorldPosition();
    at.x = x;
    GetNode().SetWorldPosition(at);
    map->Refrush(x * 100.0f);
}

void SelectDrag::ChangePositon(float _changeX)
{
    const float x = Place(_changeX);
    cl::Vec3 at = GetNode().WorldPosition();
    at.z = 0.0f;
    GetNode().SetWorldPosition(at);
    map->Refrush(x * 100.0f);
}

// Moves the node without refreshing the map, unlike ChangePositon.
void SelectDrag::ChangePositon2(float _changeX) { Place(_changeX); }

float SelectDrag::Place(float _changeX)
{
    // The input is measured from the left end: 0 gives -Range, Range gives the middle, and 2 *
    // Range or more gives +Range.
    const float x = std::clamp(_changeX - Range, -Range, Range);
    cl::Vec3 at = GetNode().WorldPosition();
    at.x = x;
    GetNode().SetWorldPosition(at);
    return x;
}
