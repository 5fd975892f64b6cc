#pragma once
// Headless harness: a scene with test services, driven frame by frame as a player would.
//
//   TestApp app;                          // the game scene ("Game"), clips loaded, seed 1
//   app.RunFor(3.5f);                     // past the start-up logo
//   app.Tap("Canvas/Panel/Button");       // taps the node's centre; fails the test if absent/hidden
//   app.Drag({0, 0}, {200, 0});           // press, move over 10 frames, release
//   app.Press(cl::Key::Escape);
//   EXPECT_EQ(app.Audio().CountOneShots("sfx/SoundClick"), 1);
//   EXPECT_EQ(app.Store().GetInt("coin", 0), 120);
//   EXPECT_EQ(app.Host().CountActivity("ShowRewardAd"), 1);
//
//   TestApp bare(TestApp::EmptyScene);    // engine tests: an empty scene, nothing of the game
//   TestApp own([](cl::Scene& s) { … });  // a scene of the test's own
//
//   TestApp::Options o; o.level = 12;     // the game scene opened on one level (as --level does):
//   TestApp board(o);                     // board.Runner() plays it, board.Board() is the board
//
// Frames use a fixed dt of 1/60 s. A scene load the game asks the host for ("LoadScene") is
// carried out after the frame, as the program does. The services are HeadlessGame's: the game's
// singletons (progress record, controller) are reset and bound to its store and clock for the
// harness's lifetime.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <optional>

#include "platform/Math.h"
#include "platform/Pointer.h"
#include "scene/HeadlessGame.h"
#include "scene/SceneBuilder.h"

class Game;
class GameController;
class LevelRunner;
class LocalData;
class UIManager;

class TestApp {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;
    struct EmptySceneTag {};
    static constexpr EmptySceneTag EmptyScene{};

    struct Options {
        std::string scene = "Game";        // built with SceneBuilder; "" for an empty scene
        std::uint64_t seed = 1;
        cl::LocalDateTime now{2026, 6, 15, 12, 0, 0};
        bool loadClips = true;             // assets/data/clips of the source tree
        bool followSceneLoads = true;      // carry out host LoadScene requests after the frame
        std::optional<int> level;          // "Game" opened on this level index (as --level does)
        bool hard = false;
        int handleType = 0;                // the key navigation: on for any value but 0
        bool mute = false;                 // the sound output starts muted (--mute)
    };

    // Options of the game scene opened on one level.
    static Options OnLevel(int level, bool hard = false) {
        Options o;
        o.level = level;
        o.hard = hard;
        return o;
    }

    TestApp();                                     // the game scene
    explicit TestApp(Options options);
    explicit TestApp(EmptySceneTag);
    explicit TestApp(std::function<void(cl::Scene&)> build, Options options = EmptyOptions());
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    // --- time ---
    void Step(int frames = 1);
    // Whole frames covering `seconds` (rounded to the nearest frame).
    void RunFor(float seconds);
    // Frames until `done` holds (checked after each frame) or `limitSeconds` passed; false on the limit.
    bool RunUntil(const std::function<bool()>& done, float limitSeconds);

    // --- input; each runs the frames the gesture takes ---
    // Press and release at a canvas point: one frame pressed, one frame released.
    void TapCanvas(cl::Vec2 canvas);
    // Taps the centre of the node's pointer rectangle (its position if it has none). Adds a test
    // failure naming the path and returns false when the node is absent or inactive.
    bool Tap(std::string_view path);
    bool Tap(const cl::Node& node);   // the same for a node at hand
    // Press at `from`, move in `frames` steps to `to`, release there.
    void Drag(cl::Vec2 from, cl::Vec2 to, int frames = 10);
    void Press(cl::Key key);
    // A key let go (one frame); Press alone leaves a key down, as a player holding it.
    void Release(cl::Key key);
    // Taps every turnable elf of the board round to its winning direction, 0.35 s between taps,
    // as a player who knows the solution; `tapped` hears each tap's canvas point.
    void TurnBoardToWin(const std::function<void(cl::Vec2)>& tapped = {});

    // --- the scene ---
    cl::Scene& GetScene() { return game_.GetScene(); }
    cl::Node* Find(std::string_view path) const;
    // The game scene's long-lived objects (null in other scenes).
    UIManager* Screens() const { return built_.ui; }
    Game* Board() const { return built_.game; }
    LevelRunner* Runner() const { return built_.runner; }
    // Canvas point a tap on the node goes to: the centre of its pointer rectangle.
    static cl::Vec2 TapPoint(const cl::Node& node);
    // Replaces the scene by a freshly built one of that name (as a scene load does).
    bool LoadScene(const std::string& name);
    // The program quits (saving as the desktop program does when its window closes) and is
    // started again `minutesAway` later on the same store, into the game scene.
    void Relaunch(int minutesAway);
    // Called after every frame the harness runs (a check that watches the whole run).
    std::function<void()> afterFrame;
    // Loads every clip file of a folder into the current scene's registry; returns the count.
    int LoadClips(const std::string& folder = ClipFolder());
    static std::string ClipFolder();
    static std::string SourceDir();

    // --- services ---
    cl::Services& GetServices() { return game_.GetServices(); }
    cl::MemoryStore& Store() { return game_.Store(); }
    cl::RecordingAudio& Audio() { return game_.Audio(); }
    cl::RecordingHost& Host() { return game_.Host(); }
    cl::FixedClock& Clock() { return game_.Clock(); }
    cl::Random& Rand() { return game_.Rand(); }
    cl::MemoryFiles& Files() { return game_.Files(); }
    cl::HeadlessResources& Resources() { return game_.Resources(); }
    // The game's progress record and controller (singletons, reset for each harness).
    LocalData& Progress();
    GameController& Controller();

    std::uint64_t FramesRun() const { return frames_; }

private:
    static Options EmptyOptions() {
        Options o;
        o.scene.clear();
        o.loadClips = false;
        return o;
    }
    static HeadlessGame::Options GameOptions(const Options& options);
    void Init();
    void AfterFrame();

    Options options_;
    std::function<void(cl::Scene&)> build_;
    HeadlessGame game_;
    GameScene built_;
    std::size_t sceneLoadsSeen_ = 0;
    bool gameSceneBuilt_ = false;
    std::uint64_t frames_ = 0;
};
