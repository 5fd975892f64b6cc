#pragma once
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "scene/SceneBuilder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cl {
class Scene;
class StandInHost;
}
class AudioManager;
class LevelRunner;

// The game as a program runs it on a backend's devices: the services (the progress record bound
// to the store and the local clock, a seeded random source, the sound player), the scenes by name,
// and what happens between frames (the sound, the host's answers, progress saved when the screen
// changes, the store's notices shown as tips, the result line of a level played straight away).
// Each frame loop keeps its own timing, input and drawing.
class GameSession {
public:
    // The backend's devices; they outlive the session.
    struct Devices {
        cl::KeyValueStore& store;
        cl::AudioOut& audio;
        cl::StandInHost& host;
        cl::Files& files;
        cl::Resources& resources;
    };
    struct Options {
        std::string clipFolder;     // the clip files every scene loads before it is built
        GameSceneOptions opening;   // what the first game scene shows
        std::uint64_t seed = 0;
    };

    GameSession(const Devices& devices, Options options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The logo scene, which hands over to "Game"; with a level to play, its board at once. False
    // with the reason.
    bool LoadFirstScene(std::string& error);
    // The pictures the first frame of that scene waits for, known before it is built, so that
    // their decoding can start while the rest of the program starts up.
    static std::vector<std::string> FirstScenePictures(const GameSceneOptions& opening);
    // Replaces the scene by a freshly built one of that name (the old scene's objects go first);
    // false for an unknown name. The first game scene opens as the options say, a later one is a
    // normal start.
    bool LoadScene(const std::string& name);
    // Loads the scene the host was asked for during the frame, if any.
    void LoadPendingScene();

    // One frame of the scene (which saves progress as its screen step changes), the sound and the
    // host's answers; then what the store has to tell the player is shown as a tip.
    void Step(float dt);
    // With a level played straight away: true once its run is decided (while its board is up),
    // printing its result line to stdout the first time.
    bool ReportLevelResult();
    // Saves progress, when it was loaded in this run: an early way out never overwrites stored
    // progress with defaults.
    void SaveProgress();

    cl::Scene& GetScene() { return *scene_; }
    bool HasScene() const { return scene_ != nullptr; }
    bool ProgressLoaded() const { return progressLoaded_; }
    const LevelRunner* Runner() const { return runner_; }
    // The current screen step, -1 before the game scene exists.
    int CurrentStep() const;
    // The highest open level of the loaded progress (1 for a new player), -1 before it is loaded.
    int OpenLevel() const;
    // The level of the board shown or last played (1 …), 0 before any.
    int PlayedLevel() const;

private:
    void ShowStoreNotice();

    Options options_;
    cl::StandInHost& host_;
    cl::AudioOut& audio_;
    cl::SystemClock clock_;
    cl::Random random_;
    cl::Services services_;
    std::unique_ptr<AudioManager> audioManager_;
    std::unique_ptr<cl::Scene> scene_;
    LevelRunner* runner_ = nullptr;   // owned by the scene; only with a level to play
    bool progressLoaded_ = false;
    bool resultShown_ = false;
};
