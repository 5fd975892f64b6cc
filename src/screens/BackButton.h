#pragma once
#include <functional>

namespace cl {
class Behaviour;
class Node;
}

// The back buttons of the views the map opens: a press plays the click, the button (resting at
// scale 1.5) dips to 1.3, and the view closes 0.2 s later.
class BackButton {
public:
    BackButton() = delete;

    static constexpr float RestScale = 1.5f;
    static constexpr float PressScale = 1.3f;
    static constexpr float CloseDelay = 0.2f;

    // Ignored while a press is closing the view already; `close` runs as the owner's "Clickback2".
    static void Press(cl::Behaviour& owner, cl::Node& button, std::function<void()> close);
    // The button back at rest, as the view closes.
    static void Release(cl::Node& button);
};
