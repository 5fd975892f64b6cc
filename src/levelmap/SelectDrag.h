#pragma once
#include "platform/Behaviour.h"
#include "platform/Pointer.h"

class SelectLevel;

// The scroll handle of the map's chapter strip: dragging it slides the strip, and the map puts it
// where the page shown sits. Its x runs from −2.6 to 2.6 (world).
class SelectDrag : public cl::Behaviour {
public:
    static constexpr float Range = 2.6f;

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    SelectLevel* map = nullptr;

    bool isExit = true;   // not pressed on or over the handle

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override { isExit = true; }

    void OnClickDown() { isExit = false; }
    void OnClickEnter() { isExit = false; }
    void OnClickUp() { isExit = true; }
    void OnClickExit() { isExit = true; }
    void OnDrag(const cl::PointerEvent& ev);

    // Puts the handle at a page position (0 … 5.2 from the left end) and the strip with it.
    void ChangePositon(float _changeX);
    // Puts the handle only.
    void ChangePositon2(float _changeX);

private:
    // The handle at a page position; its world x.
    float Place(float _changeX);
};
