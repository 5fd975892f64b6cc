#pragma once
#include <string>

#include "platform/Behaviour.h"

class Game;
class SelectLevel;
class UIManager;

// Plays one level straight away (the `--level N [--hard]` tool): opens the board of level index
// N in a mode without touching progress or energy, and reports when the run is decided (or quit
// through the pause panel).
class LevelRunner : public cl::Behaviour {
public:
    int level = 0;
    bool hard = false;

    bool decided = false;   // won, lost, or quit through the pause panel
    bool won = false;
    bool perfect = false;
    bool quit = false;
    float runTime = 0.0f;   // board time from the build to the decision
    int taps = 0;           // taps on units

    // Set by the scene assembler, which creates the runner when the scene opens on one level.
    UIManager* ui = nullptr;
    Game* game = nullptr;
    SelectLevel* map = nullptr;

    // Opens the board now (also usable between runs). The runner's first frame opens it, after
    // the screen manager's start-up.
    void Open();

    // "level 13 normal won perfect 12.4 s 3 taps", "level 13 normal quit 4.0 s 1 taps"
    std::string ResultLine() const;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override;
    void Update(float dt) override;
};
