#pragma once
#include <array>

#include "platform/Pointer.h"

namespace cl {

// Turns a stick's two axes (−1 … 1, y down) into the d-pad's keys: a key when an axis is pushed
// past half way, none again until it has come back within a quarter (so a stick held over does
// not repeat, and one resting near the middle does not chatter).
class StickKeys {
public:
    static constexpr float Press = 0.5f;
    static constexpr float Rest = 0.25f;

    // The key an axis (0 x, 1 y) moved to this value gives, Key::Count for none.
    Key Move(int axis, float value) {
        if (axis < 0 || axis > 1) return Key::Count;
        int& held = held_[static_cast<std::size_t>(axis)];
        if (held != 0) {
            if (value * static_cast<float>(held) < Rest) held = 0;
            return Key::Count;
        }
        if (value >= Press) held = 1;
        else if (value <= -Press) held = -1;
        else return Key::Count;
        if (axis == 0) return held > 0 ? Key::PadRight : Key::PadLeft;
        return held > 0 ? Key::PadDown : Key::PadUp;
    }

private:
    std::array<int, 2> held_{};
};

} // namespace cl
