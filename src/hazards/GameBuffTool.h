#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class Node;
struct PointerEvent;
struct PointerTarget;
}
class Game;
class GameItems;

// What the hammer and the magic wand share: taken out at their button, pressed to arm the drag,
// dragged over the board lighting the target under them, dropped on a target (used) or beside
// every target (given back), then put away with their button's cover lifted.
class GameBuffTool : public cl::Behaviour {
public:
    Game* game = nullptr;
    GameItems* item = nullptr;   // the tool's button
    bool isDown = false;         // the drag is armed

    void CheckWiring(cl::WiringCheck& check) const override;

    // Pointer down on the tool: arms the drag. Up and a plain drag call do nothing.
    void ButtonDow();
    void ButtonUp() {}
    void ButtonDrag() {}
    void OnBeginDrag(const cl::PointerEvent& ev);
    void OnDrag(const cl::PointerEvent& ev);
    void OnEndDrag(const cl::PointerEvent& ev);
    // Removes the tool; its button is usable again.
    void Hide();

protected:
    // Wires the tool's pointer events (its pointer target on its own node).
    void WirePointer(cl::PointerTarget& target);
    // Where a pointer event lies on the tool's plane, in world units.
    cl::Vec3 PointerWorld(const cl::PointerEvent& ev) const;
    virtual bool MovesOnBeginDrag() const { return false; }
    virtual void RefreshCircles(cl::Vec3 world) = 0;
    // The target under the drop point (world), if any; the board remembers it.
    virtual bool Aim(cl::Vec3 world, cl::Vec3& target) = 0;
    // The tool's use (or, without a target, its refund) on the board.
    virtual void Apply() = 0;
    // The tool plays over its target.
    virtual void PlayOn(cl::Vec3 target) = 0;

    // applyName: the delayed step that applies the tool, applyDelay after the drop on a target;
    // putAway: when the tool goes, after that drop.
    GameBuffTool(const char* applyName, float applyDelay, float putAway)
        : applyName_(applyName), applyDelay_(applyDelay), putAway_(putAway) {}

private:
    // On a target the tool plays and is applied later; beside every target it is given back and
    // put away at once.
    void Drop(cl::Vec3 world);

    const char* applyName_;
    float applyDelay_;
    float putAway_;
    bool dropped_ = false;   // one drop per tool: a tool on its way to a target takes no more input
};
