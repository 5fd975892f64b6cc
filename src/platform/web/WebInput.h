#pragma once
#include "platform/Math.h"
#include "platform/Pointer.h"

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
// released anywhere on the page. Events wait in a queue until the frame loop takes them.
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

    // The events since the last call, in order.
    std::vector<Input> Take();

    // Handlers of the browser's events; true when the event was used.
    bool OnMouse(int type, const EmscriptenMouseEvent& e);
    bool OnTouch(int type, const EmscriptenTouchEvent& e);
    bool OnKey(int type, const EmscriptenKeyboardEvent& e);

private:
    void Pointer(Input::Kind kind, double clientX, double clientY);

    WebCanvas& canvas_;
    std::string selector_;
    std::vector<Input> queue_;
    bool pointerDown_ = false;
    bool mouseDown_ = false;
    long activeTouch_ = -1;
};

} // namespace cl
