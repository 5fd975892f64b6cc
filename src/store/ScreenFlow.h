#pragma once
#include <string>

#include "store/UIStep.h"

// The screen manager as the layers below it see it: which screen step is current, and the one
// switch through which every screen is shown or hidden. The board, the hazards and the results
// reach the screen manager only through this; the scene hands them the manager that implements it.
class ScreenFlow {
public:
    virtual UIStep CurrentStep() const = 0;
    // Shows or hides the screen of a step; showing initialises it and then records the step.
    // text is the message of a tip.
    virtual void ShowOrHideUI(UIStep step, bool show, const std::string& text = "") = 0;

protected:
    ~ScreenFlow() = default;
};
