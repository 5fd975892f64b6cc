#pragma once

enum class GameState;

// The pause panel as the board sees it: when the board pauses itself it hands over the state it
// interrupted, which the panel gives back on resume.
class PauseScreen {
public:
    virtual void RememberState(GameState upState) = 0;

protected:
    ~PauseScreen() = default;
};
