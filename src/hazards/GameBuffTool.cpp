/*
 * Carries a tool through one drag. Pointer down arms it, dragging moves it, and the drop asks the
 * derived class for a target. A hit plays the tool and applies it later, a miss applies it and
 * puts it away at once.
 */
#include "hazards/GameBuffTool.h"

#include "hazards/GameItems.h"
#include "platform/Node.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/Wiring.h"

// Sets no owner, so a derived class names itself before calling this.
void GameBuffTool::CheckWiring(cl::WiringCheck& check) const
{
    check.Need(game, "game");
    check.Need(item, "item");
}

void GameBuffTool::WirePointer(cl::PointerTarget& target)
{
    target.onPointerDown = [this](const cl::PointerEvent&) { ButtonDow(); };
    target.onPointerUp = [this](const cl::PointerEvent&) { ButtonUp(); };
    target.onBeginDrag = [this](const cl::PointerEvent& ev) { OnBeginDrag(ev); };
    target.onDrag = [this](const cl::PointerEvent& ev) { OnDrag(ev); };
    target.onEndDrag = [this](const cl::PointerEvent& ev) { OnEndDrag(ev); };
}

cl::Vec3 GameBuffTool::PointerWorld(const cl::PointerEvent& ev) const
{
    return cl::Scene::ScreenPointToWorldPointInRectangle(GetNode(), ev.canvasPosition);
}

void GameBuffTool::ButtonDow()
{
    // After the drop isDown can't be set again, which makes the other drag handlers return early.
    if (!dropped_) isDown = true;
}

void GameBuffTool::OnBeginDrag(const cl::PointerEvent& ev)
{
    if (isDown && MovesOnBeginDrag()) GetNode().SetWorldPosition(PointerWorld(ev));
}

void GameBuffTool::OnDrag(const cl::PointerEvent& ev)
{
    if (!isDown) return;
    const cl::Vec3 at = PointerWorld(ev);
    GetNode().SetWorldPosition(at);
    RefreshCircles(at);
}

void GameBuffTool::OnEndDrag(const cl::PointerEvent& ev)
{
    if (!isDown) return;
    isDown = false;
    dropped_ = true;
    Drop(PointerWorld(ev));
}

void GameBuffTool::Drop(cl::Vec3 world)
{
    cl::Vec3 target;
    if (!Aim(world, target)) {
        Apply();
        Hide();
        return;
    }
    PlayOn(target);
    // applyDelay_ must be shorter than putAway_, since Hide destroys the node; the wand uses 0.7 s
    // and 1 s.
    Invoke(applyName_, applyDelay_, [this] { Apply(); });
    Invoke("Hide", putAway_, [this] { Hide(); });
}

void GameBuffTool::Hide()
{
    // Lifts the cover that GameItems::Use put on the button; for the wand and hammer no timer does
    // so.
    item->SetHui();
    GetNode().Destroy();
}
