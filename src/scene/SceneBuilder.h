#pragma once
#include <optional>
#include <string>

namespace cl { class Scene; class Node; }
class Game;
class LevelRunner;
class UIManager;

// What the game scene shows first: the normal start (the logo over the level map), or one level
// played straight away (the `--level N [--hard]` tool), which opens the board at the first frame.
// handleType switches the remote-control key navigation on (any value but 0; `--keys`).
struct GameSceneOptions {
    std::optional<int> level;
    bool hard = false;
    int handleType = 0;
};

// The long-lived objects of a built game scene (owned by the scene).
struct GameScene {
    UIManager* ui = nullptr;
    Game* game = nullptr;
    LevelRunner* runner = nullptr;   // only when the scene opens on one level
};

// Builds the scenes of the game by name: "Game" (everything) and "Logo" (the short logo scene).
// This is the one place the game scene is assembled: every screen's node tree, the board
// included, and every reference between them; the wiring is checked once it is built.
class SceneBuilder {
public:
    // Fills an empty scene; false for an unknown name (the scene stays empty). For "Game", `built`
    // (when given) receives its long-lived objects.
    static bool Build(const std::string& sceneName, cl::Scene& scene, const GameSceneOptions& options = {},
                      GameScene* built = nullptr);

    static GameScene BuildGame(cl::Scene& scene, const GameSceneOptions& options = {});
    static void BuildLogo(cl::Scene& scene);

    // The night backdrop and the game's title, shared by both scenes.
    static constexpr const char* BackdropPicture = "logo/night";
    static cl::Node& AddBackdrop(cl::Node& parent);
    static cl::Node& AddTitle(cl::Node& parent, float y, float size);
};
