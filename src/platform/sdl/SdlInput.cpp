/*
 * Maps one SDL event at a time to at most one Input. Keys and buttons go through lookup functions
 * that answer Key::Count for anything unmapped, which KeyInput turns into an Input of kind None.
 * Mouse and touch events share pointerDown_ and activeFinger_, so whichever presses first holds
 * the pointer until it lets go. Device events open and close the handles that the later button and
 * axis cases depend on.
 */
#include "SdlInput.h"

#include <SDL.h>

#include "SdlWindow.h"

namespace cl {

namespace {

Key KeyOfSdl(SDL_Keycode key) {
    switch (key) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_p: return Key::P;
    case SDLK_SPACE: return Key::Space;
    case SDLK_l: return Key::L;
    case SDLK_1: case SDLK_KP_1: return Key::Digit1;
    case SDLK_2: case SDLK_KP_2: return Key::Digit2;
    case SDLK_3: case SDLK_KP_3: return Key::Digit3;
    case SDLK_4: case SDLK_KP_4: return Key::Digit4;
    case SDLK_5: case SDLK_KP_5: return Key::Digit5;
    case SDLK_z: return Key::Z;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_h: return Key::H;
    default: return Key::Count;
    }
}

Key KeyOfControllerButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadShoulder;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    default: return Key::Count;
    }
}

// Key::Count gives an Input of kind None, so callers pass lookup and stick results without
// checking them. The stick cases leave `down` at its default, so they produce KeyDown only.
SdlInput::Input KeyInput(Key key, bool down = true) {
    SdlInput::Input in;
    if (key == Key::Count) return in;
    in.kind = down ? SdlInput::Input::Kind::KeyDown : SdlInput::Input::Kind::KeyUp;
    in.key = key;
    return in;
}

} // namespace

// The handles are owned here, and SDL must still be running when they are closed.
SdlInput::~SdlInput() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (joystick_) SDL_JoystickClose(joystick_);
}

SdlInput::Input SdlInput::Pointer(Input::Kind kind, Vec2 canvas) {
    Input in;
    in.kind = kind;
    in.canvas = canvas;
    return in;
}

SdlInput::Input SdlInput::Translate(const SDL_Event& e) {
    using Kind = Input::Kind;
    Vec2 at;
    switch (e.type) {
    case SDL_QUIT: return Input{Kind::Quit, {}, Key::Count};
    case SDL_WINDOWEVENT:
        // SDL follows SIZE_CHANGED with RESIZED when the user or the system resized the window, so
        // one resize can update the viewport twice.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
            window_.UpdateViewport();
        return {};
    case SDL_KEYDOWN:
        // One press gives one KeyDown however long it is held; without this, holding F11 would
        // keep flipping fullscreen.
        if (e.key.repeat) return {};
        if (e.key.keysym.sym == SDLK_F11) {
            window_.ToggleFullscreen();
            return {};
        }
        return KeyInput(KeyOfSdl(e.key.keysym.sym));
    case SDL_KEYUP: return KeyInput(KeyOfSdl(e.key.keysym.sym), false);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return KeyInput(KeyOfControllerButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
    case SDL_CONTROLLERAXISMOTION:
        // SDL's axis range is -32768 to 32767, so full left comes out a hair below -1, and 16384
        // gives just over 0.5.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) return KeyInput(stick_.Move(0, e.caxis.value / 32767.0f));
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) return KeyInput(stick_.Move(1, e.caxis.value / 32767.0f));
        return {};
    // An open controller's buttons also arrive as joystick events, so these count only while no
    // controller is open.
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        // Joysticks without a controller mapping: their first button.
        if (!controller_ && e.jbutton.button == 0) return KeyInput(Key::JoyButton0, e.type == SDL_JOYBUTTONDOWN);
        return {};
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here, but an instance id in the removal event, hence the
        // different comparison there.
        if (!controller_) controller_ = SDL_GameControllerOpen(e.cdevice.which);
        return {};
    case SDL_JOYDEVICEADDED:
        if (!joystick_ && !SDL_IsGameController(e.jdevice.which)) joystick_ = SDL_JoystickOpen(e.jdevice.which);
        return {};
    case SDL_CONTROLLERDEVICEREMOVED:
        if (controller_ && SDL_GameControllerGetJoystick(controller_) &&
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == e.cdevice.which) {
            SDL_GameControllerClose(controller_);
            controller_ = nullptr;
            // Forgets the removed controller's stick position, so the next one starts from the
            // default state.
            stick_ = {};
            // Another controller still plugged in takes its place.
            for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
                if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
        }
        return {};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.button != SDL_BUTTON_LEFT || activeFinger_ >= 0) return {};
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Keeps presses and releases alternating. If the button went down while a finger held the
        // pointer, that press was dropped; its release after the finger lifts finds pointerDown_
        // already false and is dropped too.
        if (down == pointerDown_) return {};
        pointerDown_ = down;
        window_.WindowPointToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), at.x, at.y);
        return Pointer(down ? Kind::PointerDown : Kind::PointerUp, at);
    }
    case SDL_MOUSEMOTION:
        // With no finger down, moves are reported even when no button is held, so a PointerMove
        // need not follow a PointerDown.
        if (activeFinger_ >= 0) return {};
        window_.WindowPointToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), at.x, at.y);
        return Pointer(Kind::PointerMove, at);
    case SDL_FINGERDOWN:
        if (pointerDown_) return {};   // one pointer: later fingers are ignored
        activeFinger_ = static_cast<long long>(e.tfinger.fingerId);
        pointerDown_ = true;
        // SDL gives touch positions as 0 to 1 across the window, not in window coordinates as for
        // the mouse.
        window_.NormalisedToCanvas(e.tfinger.x, e.tfinger.y, at.x, at.y);
        return Pointer(Kind::PointerDown, at);
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // A finger ignored when it landed stays ignored after the first one lifts, since only a
        // new FINGERDOWN sets activeFinger_.
        if (static_cast<long long>(e.tfinger.fingerId) != activeFinger_) return {};
        window_.NormalisedToCanvas(e.tfinger.x, e.tfinger.y, at.x, at.y);
        if (e.type == SDL_FINGERMOTION) return Pointer(Kind::PointerMove, at);
        activeFinger_ = -1;
        pointerDown_ = false;
        return Pointer(Kind::PointerUp, at);
    default: return {};
    }
}

} // namespace cl
