#pragma once

namespace cl {
class Node;
}
class DailyChallenge;
class Game;
class SelectLevel;
class UIManager;

// Builds the daily board's pieces: its button in the map's bottom row, its panel over the map and
// the challenge that runs them, wired to the screen manager, the board and the map.
class DailyScreen {
public:
    static DailyChallenge& Build(cl::Node& canvas, UIManager& ui, Game& game, SelectLevel& map);
};
