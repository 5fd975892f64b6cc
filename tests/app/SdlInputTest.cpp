// A game controller's SDL events as the game's keys: its buttons each a key of their own, its
// left stick the d-pad's keys, once per push.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"

namespace {

SDL_Event Button(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

TEST(SdlInput, AControllersButtonsAndLeftStickAreKeys) {
    cl::SdlWindow window;   // never opened: the controller's events need none
    cl::SdlInput input(window);
    struct Case {
        SDL_Event event;
        cl::Key key;
    };
    const Case cases[] = {
        {Button(SDL_CONTROLLER_BUTTON_A), cl::Key::PadA},
        {Button(SDL_CONTROLLER_BUTTON_B), cl::Key::PadB},
        {Button(SDL_CONTROLLER_BUTTON_BACK), cl::Key::PadB},
        {Button(SDL_CONTROLLER_BUTTON_START), cl::Key::PadStart},
        {Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), cl::Key::PadShoulder},
        {Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), cl::Key::PadShoulder},
        {Button(SDL_CONTROLLER_BUTTON_DPAD_UP), cl::Key::PadUp},
        {Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), cl::Key::PadLeft},
        {Button(SDL_CONTROLLER_BUTTON_X), cl::Key::Count},
        {Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000), cl::Key::PadRight},
        {Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767), cl::Key::Count},    // still held over
        {Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), cl::Key::Count},        // back in the middle
        {Axis(SDL_CONTROLLER_AXIS_LEFTX, -20000), cl::Key::PadLeft},
        {Axis(SDL_CONTROLLER_AXIS_LEFTY, 25000), cl::Key::PadDown},  // SDL's y points down
        {Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767), cl::Key::Count},   // the right stick moves nothing
    };
    int n = 0;
    for (const Case& c : cases) {
        const cl::SdlInput::Input in = input.Translate(c.event);
        const cl::Key got = in.kind == cl::SdlInput::Input::Kind::KeyDown ? in.key : cl::Key::Count;
        EXPECT_EQ(got, c.key) << "event " << n << ": " << cl::KeyName(got);
        ++n;
    }
}

} // namespace
