/*
 * Collects browser events and controller state into one queue of pointer and key inputs. The
 * constructor registers callbacks that carry this object's address, and they pass each event to
 * OnMouse, OnTouch or OnKey. Positions are converted to game coordinates as they arrive, through
 * the canvas's latest size. Take polls the controllers, then hands over the whole queue. Three
 * fields decide who owns the single pointer: whether it is down, whether the mouse pressed it, and
 * which finger did.
 */
#include "WebInput.h"

#include "WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

// clang-format off
// The element's top left corner in the page's client coordinates.
EM_JS(void, cl_element_origin, (const char* selector, double* x, double* y), {
    var element = document.querySelector(UTF8ToString(selector));
    var r = element ? element.getBoundingClientRect() : { left: 0, top: 0 };
    HEAPF64[x >> 3] = r.left;
    HEAPF64[y >> 3] = r.top;
});
// clang-format on

namespace cl {
namespace {

// The user pointer is the WebInput given at registration. A true result makes Emscripten suppress
// the browser's default action for the event.
EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* user) {
    return static_cast<WebInput*>(user)->OnMouse(type, *e);
}
EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* user) {
    return static_cast<WebInput*>(user)->OnTouch(type, *e);
}
EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return static_cast<WebInput*>(user)->OnKey(type, *e);
}

// Matches the browser's key name, which changes with Shift and Caps Lock; letters are therefore
// listed in both cases, so a key pressed as "p" and released as "P" is still the same key. A name
// not in the table gives Key::Count.
Key KeyOfName(const char* key) {
    struct Named { const char* name; Key key; };
    static constexpr Named keys[] = {{"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
                                     {"ArrowDown", Key::Down}, {"Enter", Key::Enter},      {"Escape", Key::Escape},
                                     {"p", Key::P},            {"P", Key::P},         {" ", Key::Space},
                                     {"l", Key::L},            {"L", Key::L},         {"1", Key::Digit1},
                                     {"2", Key::Digit2},       {"3", Key::Digit3},    {"4", Key::Digit4},
                                     {"5", Key::Digit5},       {"z", Key::Z},         {"Z", Key::Z},
                                     {"Backspace", Key::Backspace}, {"h", Key::H},    {"H", Key::H}};
    for (const Named& n : keys)
        if (std::strcmp(key, n.name) == 0) return n.key;
    return Key::Count;
}

} // namespace

// The callbacks keep this address, so the object has to stay where it is until its destructor
// runs.
WebInput::WebInput(WebCanvas& canvas, std::string selector) : canvas_(canvas), selector_(std::move(selector)) {
    const char* target = selector_.c_str();
    emscripten_set_mousedown_callback(target, this, true, MouseCallback);
    // Moves and the release follow the pointer off the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, MouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, MouseCallback);
    emscripten_set_touchstart_callback(target, this, true, TouchCallback);
    emscripten_set_touchmove_callback(target, this, true, TouchCallback);
    emscripten_set_touchend_callback(target, this, true, TouchCallback);
    emscripten_set_touchcancel_callback(target, this, true, TouchCallback);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, KeyCallback);
}

// A null callback removes the handler. Targets and events must match the constructor's, or the
// browser would go on calling into a destroyed object; a registration added there needs its
// counterpart here.
WebInput::~WebInput() {
    const char* target = selector_.c_str();
    emscripten_set_mousedown_callback(target, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_touchstart_callback(target, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, true, nullptr);
    emscripten_set_touchend_callback(target, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, true, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, true, nullptr);
}

std::vector<WebInput::Input> WebInput::Take() {
    // Polled before the swap, so controller keys leave in the same batch, behind the page events
    // already waiting.
    PollGamepads();
    std::vector<Input> out;
    // The swap also empties the queue for the next call.
    out.swap(queue_);
    return out;
}

void WebInput::Pointer(Input::Kind kind, double clientX, double clientY) {
    double ox = 0, oy = 0;
    // Measured for each event, since scrolling or a new layout moves the element between events.
    cl_element_origin(selector_.c_str(), &ox, &oy);
    Input in;
    in.kind = kind;
    canvas_.CssPointToCanvas(static_cast<float>(clientX - ox), static_cast<float>(clientY - oy), in.canvas.x, in.canvas.y);
    queue_.push_back(in);
}

bool WebInput::OnMouse(int type, const EmscriptenMouseEvent& e) {
    // While a finger owns the pointer, mouse events are left alone.
    if (activeTouch_ >= 0) return false;
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e.button != 0 || pointerDown_) return false;
        // pointerDown_ is shared with touch; mouseDown_ records that this press is the mouse's, so
        // only the mouse's own release ends it.
        pointerDown_ = mouseDown_ = true;
        Pointer(Input::Kind::PointerDown, e.clientX, e.clientY);
        return true;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        // The release is heard on the whole window, so one whose press was not taken here is left
        // to the page.
        if (e.button != 0 || !mouseDown_) return false;
        pointerDown_ = mouseDown_ = false;
        Pointer(Input::Kind::PointerUp, e.clientX, e.clientY);
        return true;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        // Moves are queued with or without a button held.
        Pointer(Input::Kind::PointerMove, e.clientX, e.clientY);
        return false;   // the page keeps its own hover behaviour
    default: return false;
    }
}

bool WebInput::OnTouch(int type, const EmscriptenTouchEvent& e) {
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The list also holds fingers that did nothing in this event; only the changed ones carry
        // news.
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // Finger 1 lands while finger 0 is down and is skipped. When finger 0 lifts, the
            // pointer is released and finger 1's later moves match no active identifier, so it
            // does not take over.
            if (pointerDown_) continue;   // one pointer: later fingers are ignored
            activeTouch_ = t.identifier;
            pointerDown_ = true;
            Pointer(Input::Kind::PointerDown, t.clientX, t.clientY);
        } else if (t.identifier == activeTouch_) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                Pointer(Input::Kind::PointerMove, t.clientX, t.clientY);
            } else {
                // Reached by both an end and a cancel, so a touch the browser interrupts still
                // releases the pointer.
                activeTouch_ = -1;
                pointerDown_ = false;
                Pointer(Input::Kind::PointerUp, t.clientX, t.clientY);
            }
        }
    }
    return true;   // no scrolling, zooming or mouse events made up from the touch
}

bool WebInput::OnKey(int type, const EmscriptenKeyboardEvent& e) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // The browser repeats a held key; only the first press is queued.
    if (down && e.repeat) return false;
    const Key key = KeyOfName(e.key);
    // Unknown keys are reported unused, so the browser's own shortcuts keep working.
    if (key == Key::Count) return false;
    Queue(key, down);
    return true;
}

void WebInput::Queue(Key key, bool down) {
    // Key::Count stands for no key, which lets PollGamepads pass unmapped buttons without checking
    // them.
    if (key == Key::Count) return;
    Input in;
    in.kind = down ? Input::Kind::KeyDown : Input::Kind::KeyUp;
    in.key = key;
    queue_.push_back(in);
}

void WebInput::PollGamepads() {
    // The standard mapping's buttons: 0 A, 1 B, 3 Y, 4 and 5 the shoulders, 8 back, 9 start,
    // 12 … 15 the d-pad up, down, left, right.
    static constexpr Key buttons[16] = {Key::PadA,     Key::PadB,     Key::Count,  Key::PadY,
                                        Key::PadShoulder, Key::PadShoulder, Key::Count, Key::Count,
                                        Key::PadB,     Key::PadStart, Key::Count,  Key::Count,
                                        Key::PadUp,    Key::PadDown,  Key::PadLeft, Key::PadRight};
    // The status calls below read the snapshot taken here, so sampling has to come first.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = std::min(emscripten_get_num_gamepads(), Pads);
    for (int i = 0; i < count; ++i) {
        Pad& pad = pads_[static_cast<std::size_t>(i)];
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) {
            // An empty slot forgets what was held, so a controller plugged in later is compared
            // with a blank state.
            pad = {};
            continue;
        }
        for (int b = 0; b < 16 && b < state.numButtons; ++b) {
            const bool down = state.digitalButton[b] != 0;
            // Only a change is queued: held false, then down twice in a row, gives one KeyDown at
            // the first poll and nothing at the second. State is kept per button, so the two
            // shoulders each send their own PadShoulder events.
            if (down != pad.held[static_cast<std::size_t>(b)]) Queue(buttons[b], down);
            pad.held[static_cast<std::size_t>(b)] = down;
        }
        // Axes 0 and 1 are the left stick. Its keys are queued as presses only, and a Key::Count
        // from Move is dropped by Queue.
        for (int axis = 0; axis < 2 && axis < state.numAxes; ++axis)
            Queue(pad.stick.Move(axis, static_cast<float>(state.axis[axis])));
    }
}

} // namespace cl
