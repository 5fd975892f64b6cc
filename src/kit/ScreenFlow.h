#pragma once
#include <string>

#include "kit/UIStep.h"

// The screen manager as the layers below it see it: which screen step is current, the one switch
// through which every screen is shown or hidden, the cloud that covers the screen while one
// screen is swapped for another, and the click blocker of the guides. The board, the hazards and
// the results reach the screen manager only through this; the scene hands them the manager that
// implements it.
class ScreenFlow {
public:
    virtual UIStep CurrentStep() const = 0;
    // Sets the step without switching a screen (a panel that hands the step back to the screen
    // under it).
    virtual void SetCurrentStep(UIStep step) = 0;
    // Shows or hides the screen of a step; showing initialises it and then records the step.
    // text is the message of a tip.
    virtual void ShowOrHideUI(UIStep step, bool show, const std::string& text = "") = 0;
    // Runs one cloud transition: fully in after 1 s, held for holdTime, gone 0.5 s later. A
    // request while one runs is ignored. The caller swaps its screens under it, normally 1 s later.
    virtual void ShowCloud(float holdTime) = 0;
    // Takes no taps for a second: a guide that appears under the finger that opened it cannot be
    // pressed by that same tap.
    virtual void SetClickNotShow() = 0;

protected:
    ~ScreenFlow() = default;
};
