#pragma once
#include "platform/Math.h"
#include "platform/Pointer.h"
#include "platform/StickKeys.h"

#include <array>
#include <string>
#include <vector>

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenKeyboardEvent;

namespace cl {

class WebCanvas;

// Turns the page's mouse, touch and key events into the game's one-pointer model and its keys:
// the mouse and the first finger are one pointer (later fingers are ignored, and a touch does
// not also arrive as a mouse click); a press on the canvas follows the pointer until it is
// released anywhere on the page; a game controller's buttons are keys (plugged in or out at any time). Events wait in a queue until the frame loop takes them.
class WebInput {
public:
    struct Input {
        enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
        Kind kind = Kind::PointerMove;
        Vec2 canvas;          // pointer events: canvas units
        Key key = Key::Count; // KeyDown, KeyUp
    };

    WebInput(WebCanvas& canvas, std::string selector);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The events since the last call, in order; the game controllers' buttons and left sticks
    // (the browser's Gamepad API, standard mapping) are read as they are taken.
    std::vector<Input> Take();

    // Handlers of the browser's events; true when the event was used.
    bool OnMouse(int type, const EmscriptenMouseEvent& e);
    bool OnTouch(int type, const EmscriptenTouchEvent& e);
    bool OnKey(int type, const EmscriptenKeyboardEvent& e);

private:
    void Pointer(Input::Kind kind, double clientX, double clientY);
    void PollGamepads();
    void Queue(Key key, bool down = true);

    static constexpr int Pads = 4;
    struct Pad {
        std::array<bool, 16> held{};
        StickKeys stick;
    };
    std::array<Pad, Pads> pads_{};
    WebCanvas& canvas_;
    std::string selector_;
    std::vector<Input> queue_;
    bool pointerDown_ = false;
    bool mouseDown_ = false;
    long activeTouch_ = -1;
};

} // namespace cl
