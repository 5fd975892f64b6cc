#pragma once
#include <string>

#include "platform/Behaviour.h"

namespace cl {
class Scene;
}
class Game;

// Plays one level straight away (the `--level N [--hard]` tool): opens the board of level index
// N in a mode without touching progress or energy, and reports when the run is decided.
class LevelRunner : public cl::Behaviour {
public:
    int level = 0;
    bool hard = false;

    bool decided = false;
    bool won = false;
    bool perfect = false;
    float runTime = 0.0f;   // board time from the build to the decision
    int taps = 0;           // taps on units

    // Adds the board screen to a game scene built by SceneBuilder::BuildGame and hands it to the
    // screen manager (ui.game). Returns the board controller.
    static Game& AttachBoard(cl::Scene& scene);

    // Creates the runner in a game scene that already has its board; the level opens at the
    // runner's first frame (after the screen manager's start-up).
    static LevelRunner& Create(cl::Scene& scene, int level, bool hard);

    // Opens the board now (also usable between runs).
    void Open();

    // "level 13 normal won perfect 12.4 s 3 taps"
    std::string ResultLine() const;

    void Start() override;
    void Update(float dt) override;
};
