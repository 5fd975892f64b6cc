#pragma once
#include "platform/Math.h"
#include "platform/Pointer.h"
#include "platform/StickKeys.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace cl {

class SdlWindow;

// Turns SDL's events into the game's one-pointer model and its keys: mouse and the first finger
// are one pointer (later fingers are ignored), a game controller's buttons and a plain joystick's
// first button become keys, pressed and released; the left stick gives the d-pad's keys as it is
// pushed past half way. Window events (resize, F11) are handled here; the rest is answered as
// an Input for the frame loop to feed or record.
class SdlInput {
public:
    struct Input {
        enum class Kind { None, Quit, PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
        Kind kind = Kind::None;
        Vec2 canvas;          // pointer events: canvas units
        Key key = Key::Count; // KeyDown, KeyUp
    };

    explicit SdlInput(SdlWindow& window) : window_(window) {}
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    Input Translate(const SDL_Event& e);

    // The controller that rumbles for vibration, or null.
    _SDL_GameController* Controller() const { return controller_; }

private:
    Input Pointer(Input::Kind kind, Vec2 canvas);

    SdlWindow& window_;
    StickKeys stick_;
    _SDL_GameController* controller_ = nullptr;
    _SDL_Joystick* joystick_ = nullptr;
    bool pointerDown_ = false;
    long long activeFinger_ = -1;
};

} // namespace cl
