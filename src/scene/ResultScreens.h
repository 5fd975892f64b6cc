#pragma once

namespace cl {
class Node;
}
class Game;
class UIManager;
class WinLastPanel;

// Builds the screens a level run ends in: the win panel with its milestone bar and tally, the lose
// panel, and the closing panel of the last page; wires them to the screen manager and the board.
class ResultScreens {
public:
    // Where the win panel's milestone bar sits on the canvas.
    static constexpr float BarX = 110.0f;
    static constexpr float BarY = -200.0f;

    // The closing panel is the map's to open; the caller gives it its map.
    static WinLastPanel& Build(cl::Node& canvas, UIManager& ui, Game& board);
};
