#pragma once

namespace cl {
class Node;
}
class Game;

// Adds the hard-mode pieces to the board screen and wires them to the board controller: the
// countdown icons with the step display, the info bubble and the banner (in the hazard panels),
// the item bar and its slide button, the thunder-night overlay, the fog over the board, and a
// layer in the board's frame above the UI for the strike, the rod, the tools, the fan's gust and
// the stone effects.
class HazardScreen {
public:
    // Where a placed rod's foot stands (board frame): on the bar, above the rod's own button.
    static constexpr float RodFootX = -303.0f;
    static constexpr float RodFootY = -680.0f;
    static constexpr float RodHeight = 170.0f;

    // The step icon's ten marks: on an arc of this radius inside the icon's rim, from the first
    // angle (degrees, counter-clockwise from +x) clockwise in equal steps; their picture's size.
    static constexpr float StepMarkRadius = 26.0f;
    static constexpr float StepMarkSize = 8.0f;
    static constexpr float StepMarkFirstAngle = 215.0f;
    static constexpr float StepMarkStep = 230.0f / 9.0f;
    static constexpr float StepIconPicture = 42.0f;

    // root: the board screen's root; board: the board panel (units' coordinate frame).
    static void Build(cl::Node& root, cl::Node& board, Game& game);
};
