#pragma once
#include "platform/StandInHost.h"

struct _SDL_GameController;

namespace cl {

// The desktop stand-in for the phone's host activity, logging to stderr; with adverts off
// (--ads off) there is no activity at all. Vibration is a controller rumble, and the window is the
// program's SDL window.
class DesktopHost final : public StandInHost {
public:
    DesktopHost() : StandInHost(stderr) {}

    void Vibrate() override;
    // The desktop's clipboard (SDL's).
    void CopyText(const std::string& text) override;
    // The program's window while it is a plain window (not full screen, not maximised).
    bool WindowSize(int& width, int& height) const override;
    // Resizes the plain window, fitted into the usable area of its display with the asked shape;
    // a size the window manager keeps refusing is asked for once.
    void SetResolution(int width, int height) override;

    // The controller that rumbles, or null; owned by the caller.
    void SetController(_SDL_GameController* controller) { controller_ = controller; }

private:
    _SDL_GameController* controller_ = nullptr;
    int askedWidth_ = 0, askedHeight_ = 0;     // the last size asked for
    int sizeAtAskWidth_ = 0, sizeAtAskHeight_ = 0;   // the window's size when it was asked
};

} // namespace cl
