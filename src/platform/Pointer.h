#pragma once
#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace cl {

// One pointer event as a handler sees it.
struct PointerEvent {
    Vec2 canvasPosition;   // canvas units, origin at the centre, y up
    Vec2 worldPosition;    // canvasPosition / 100
    Vec2 delta;            // canvas units moved since the previous pointer event
    Vec2 pressPosition;    // canvas position of the press that started this gesture
};

using PointerHandler = std::function<void(const PointerEvent&)>;

// Makes a node hit by the pointer. The hit node is the topmost target under the pointer (reverse
// draw order); each event then goes to the nearest node, from the hit node up its parents, that has
// a handler for it. A target with no handlers still blocks what lies below it.
struct PointerTarget {
    Vec2 size{100.0f, 100.0f};   // local units (canvas units at scale 1)
    Vec2 pivot{0.5f, 0.5f};      // 0 … 1 inside the rectangle
    bool raycastTarget = true;

    PointerHandler onPointerDown;
    PointerHandler onPointerUp;
    PointerHandler onPointerEnter;
    PointerHandler onPointerExit;
    PointerHandler onClick;
    PointerHandler onBeginDrag;
    PointerHandler onDrag;
    PointerHandler onEndDrag;
};

// A circular trigger area; contacts are tested after each fixed step. The node's tag names it to
// the other side ("unit", "startshoot").
struct Trigger {
    float radius = 50.0f;   // canvas units, grown by the node's world scale
    bool enabled = true;
};

// The keys the game listens to. Touch and mouse are the pointer, not keys. The board also reads
// Space, L (held for the launch), the digits 1 … 5 (its item bar), H (its win help), and Z or
// Backspace (a turn taken back). A game controller's buttons are keys of their own (Pad…): the
// d-pad and the left stick's four directions, A, B, Start, a shoulder button (either) and Y; a
// plain joystick's first button is JoyButton0.
enum class Key {
    Left, Right, Up, Down, Enter, Escape, P, JoyButton0,
    Space, L, Digit1, Digit2, Digit3, Digit4, Digit5, Z, Backspace, H,
    PadLeft, PadRight, PadUp, PadDown, PadA, PadB, PadStart, PadShoulder, PadY,
    Count
};

// The name of a key in recordings ("Left" … "JoyButton0", "Space", "L", "1" … "5", "Z",
// "Backspace", "H", "PadLeft" … "PadY"); "" for Count.
inline const char* KeyName(Key key) {
    static constexpr const char* names[] = {"Left",    "Right",      "Up",    "Down",     "Enter",       "Escape",
                                            "P",       "JoyButton0", "Space", "L",        "1",           "2",
                                            "3",       "4",          "5",     "Z",        "Backspace",   "H",
                                            "PadLeft", "PadRight",   "PadUp", "PadDown",  "PadA",        "PadB",
                                            "PadStart", "PadShoulder", "PadY", ""};
    static_assert(std::size(names) == static_cast<std::size_t>(Key::Count) + 1);
    return names[static_cast<int>(key)];
}
// A key of a game controller (or a joystick).
inline bool IsControllerKey(Key key) { return key == Key::JoyButton0 || (key >= Key::PadLeft && key < Key::Count); }
// The key of a name, Key::Count for a name that is none.
inline Key KeyFromName(std::string_view name) {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (name == KeyName(static_cast<Key>(k))) return static_cast<Key>(k);
    return Key::Count;
}

} // namespace cl
