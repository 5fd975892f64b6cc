#pragma once

namespace cl {
class Node;
}
class Game;

// Adds the board screen's teleport, combo, perfect-display, win-help and random-launcher pieces:
// the holders of bursts, labels and shots, the perfect display's layers and the board's sway,
// the hint hand and mask, the attention blink and the aim sight's looks.
class BoardExtras {
public:
    // root: the board screen's root; board: the board panel (units' coordinate frame).
    static void Build(cl::Node& root, cl::Node& board, Game& game);
};
