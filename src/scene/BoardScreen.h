#pragma once

namespace cl {
class Node;
}
class Game;

// Builds the board screen: backgrounds, the board panel scaled to fit the canvas, note bar,
// buttons, level text, launch button, launch shot, the key cursor and the parents the run fills.
// The screen root ("Game") starts inactive; the screen manager shows it. With keysFromStart (key
// navigation forced on) the key cursor shows before the first key.
class BoardScreen {
public:
    // Scale of the board panel's parent: the 900-unit-wide board inside the 720-unit canvas.
    static constexpr float BoardScale = 0.72f;
    // Canvas y of the board panel's origin.
    static constexpr float BoardOffsetY = -50.0f;
    // A count's badge and its digits (the win help's, as the item bar's): dark on gold.
    static constexpr unsigned CountBadge = 0xffd98a;
    // The top band: the level's name, the win help, the pause button and the hazards' icons on
    // one row, the note bar under the band.
    static constexpr float TopRowY = 596.0f;
    static constexpr float TopBandHeight = 92.0f;
    static constexpr float NoteBarY = 508.0f;
    static constexpr unsigned CountText = 0x1b1440;

    static Game& Build(cl::Node& parent, bool keysFromStart = false);
};
