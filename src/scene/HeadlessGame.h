#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/headless/HeadlessResources.h"
#include "platform/headless/MemoryFiles.h"
#include "platform/headless/MemoryStore.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/headless/RecordingHost.h"
#include "scene/SceneBuilder.h"

class AudioManager;

// The game on headless services, as tests, benchmarks and tools drive it: a memory store, recorded
// sound and host calls, a fixed clock, a seeded random source, every texture accepted. The game's
// singletons (progress record, run state) are reset and bound to this store and clock for its
// lifetime, and its sound player plays into the recording.
class HeadlessGame {
public:
    static constexpr float FrameTime = 1.0f / 60.0f;

    struct Options {
        std::uint64_t seed = 1;
        cl::LocalDateTime now{2026, 6, 15, 12, 0, 0};
        std::string clipFolder;   // clip files loaded into every scene before it is built; "" none
        bool mute = false;        // the sound output starts muted, as --mute does
    };

    explicit HeadlessGame(Options options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Replaces the scene by an empty one (its clips loaded); the old scene's objects go first.
    cl::Scene& NewScene();
    // Replaces the scene by a freshly built one of that name; false for an unknown name.
    bool LoadScene(const std::string& name, const GameSceneOptions& options = {});

    // One frame of the scene and the sound, then the host's answers.
    void Step(float dt = FrameTime);
    // The program ends and is started again at `now` on the same store: the scene goes, what was
    // never flushed is lost, and the game's singletons start afresh, bound to the store again.
    // The caller builds the new scene.
    void Relaunch(const cl::LocalDateTime& now);

    cl::Scene& GetScene() { return *scene_; }
    const cl::Scene& GetScene() const { return *scene_; }
    cl::Services& GetServices() { return services_; }
    cl::MemoryStore& Store() { return store_; }
    cl::RecordingAudio& Audio() { return audio_; }
    cl::RecordingHost& Host() { return host_; }
    cl::FixedClock& Clock() { return clock_; }
    cl::Random& Rand() { return random_; }
    cl::MemoryFiles& Files() { return files_; }
    cl::HeadlessResources& Resources() { return resources_; }
    const Options& GetOptions() const { return options_; }

private:
    Options options_;
    cl::MemoryStore store_;
    cl::RecordingAudio audio_;
    cl::FixedClock clock_;
    cl::Random random_;
    cl::RecordingHost host_;
    cl::MemoryFiles files_;
    cl::HeadlessResources resources_;
    cl::Services services_;
    std::unique_ptr<AudioManager> audioManager_;
    std::unique_ptr<cl::Scene> scene_;
};
