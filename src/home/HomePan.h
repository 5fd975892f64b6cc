#pragma once
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace cl {
class Node;
struct PointerEvent;
}
class UIManager;
class ViewHome;

// The star pan of the home: a press takes a star when one may be fed, the star follows the finger
// and is eaten when released on the king; released elsewhere it goes back into the pan.
class HomePan : public cl::Behaviour {
public:
    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ViewHome* home = nullptr;
    UIManager* screens = nullptr;
    cl::Node* objStar = nullptr;   // the star that follows the finger
    // The king's drawn body (canvas units, centred on the king): a star released on it is eaten.
    cl::Vec2 kingBody{300.0f, 330.0f};

    bool isDown = false;           // a press was accepted: the next drag takes a star
    bool dragging = false;         // a star is out of the pan

    void CheckWiring(cl::WiringCheck& check) const override;

    void InitData();
    void ButtonDow();
    void OnBeginDrag(const cl::PointerEvent& e);
    void OnDrag(const cl::PointerEvent& e);
    void OnEndDrag(const cl::PointerEvent& e);

    // True when a world point lies strictly inside the king's drawn body.
    bool OnKing(cl::Vec3 world) const;

private:
    static bool HasFreeSlot();
    void FollowPointer(const cl::PointerEvent& e);
};
