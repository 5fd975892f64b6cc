#pragma once
#include <functional>
#include <string>

#include "kit/UIStep.h"

namespace cl {
class Node;
}

// The screen manager as the layers below it see it: which screen step is current, the requests
// that show and hide the screens, the cloud that covers the screen while one screen is swapped for
// another, and the click blocker of the guides. The board, the hazards and the results reach the
// screen manager only through this; the scene hands them the manager that implements it.
//
// Showing and hiding are requests: the manager carries them out together, in the order asked, at
// the end of the frame's logic (after its delayed calls). The current step is never set: it is
// the step of the topmost screen that shows once the frame's requests are carried out, so a
// button pressed later in the same frame already finds the screen it asked for.
class ScreenFlow {
public:
    virtual UIStep CurrentStep() const = 0;
    // Asks for the screen of a step to be shown or hidden; showing initialises it. Hiding a screen
    // makes the screen under it current. text is the message of a tip.
    virtual void ShowOrHideUI(UIStep step, bool show, const std::string& text = "") = 0;
    // Asks for a view of the map's to be shown or hidden: the home and the book in its place, the
    // gallery over it. A view has no step of its own: the map's is current while it shows. init
    // runs as the view shows.
    virtual void ShowOrHideView(cl::Node& view, bool show, std::function<void()> init = {}) = 0;
    // The screen (a step's root or a view) shows once this frame's requests are carried out.
    virtual bool Shows(const cl::Node& screen) const = 0;
    // Runs one cloud transition: fully in after 1 s, held for holdTime, gone 0.5 s later. A
    // request while one runs is ignored. The caller swaps its screens under it, normally 1 s later.
    virtual void ShowCloud(float holdTime) = 0;
    // Takes no taps for a second: a guide that appears under the finger that opened it cannot be
    // pressed by that same tap.
    virtual void SetClickNotShow() = 0;

protected:
    ~ScreenFlow() = default;
};
