#pragma once

namespace cl {
class Node;
}
class Game;

// Adds the in-level guides to the board screen, over the board, the item bar and the hazard
// pieces and under the panels: the mask with its lit spot, the pointing hand with its tap marker,
// the drag demonstration's hand and the guide text. All start hidden.
class GuideScreen {
public:
    // root: the board screen's root (canvas frame).
    static void Build(cl::Node& root, Game& game);
};
