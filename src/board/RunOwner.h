#pragma once
#include <string>

// A run that is not one of the catalogue's (the daily board) as the board sees its owner: the
// board plays the owner's board in place of the level's, shows the owner's title, and when the
// run ends it hands the end to the owner instead of opening a results panel. The owner lives
// above the board; the scene hands it over with Game::PlayOwnRun.
class RunOwner {
public:
    // The label of the board's top bar.
    virtual std::string RunTitle() const = 0;
    // The run is decided (the board has been cleared): the owner shows what follows.
    virtual void RunDecided(bool won) = 0;
    // The run was left undecided (quit through the pause panel; the board has been cleared).
    virtual void RunLeft() = 0;

protected:
    ~RunOwner() = default;
};
