#pragma once
#include <string>

namespace cl { class Scene; class Node; }

// Builds the scenes of the game by name: "Game" (everything) and "Logo" (the short logo scene).
class SceneBuilder {
public:
    // Fills an empty scene; false for an unknown name (the scene stays empty).
    static bool Build(const std::string& sceneName, cl::Scene& scene);

    static void BuildGame(cl::Scene& scene);
    static void BuildLogo(cl::Scene& scene);

    // The night backdrop and the game's title, shared by both scenes.
    static cl::Node& AddBackdrop(cl::Node& parent);
    static cl::Node& AddTitle(cl::Node& parent, float y, float size);
};
