#pragma once
#include "CommandLine.h"
#include "InputRecording.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

// The program: finds the assets, opens the window and the services, runs the frame loop
// (poll events → scene step → draw → present) and saves on the way out.
class App {
public:
    explicit App(AppOptions options, std::string programPath = "");
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Runs until the window closes, a quit is requested or --quit-after passes; the exit status.
    // With --level: prints the run's result line once the level is decided and answers 0 for a
    // win, 1 for a loss (or a level left undecided).
    int Run();

    // Hash of the drawn pixels every `frames` frames (0 = off), for determinism checks.
    void HashFramesEvery(int frames) { hashEvery_ = frames; }
    const std::vector<std::uint64_t>& FrameHashes() const { return frameHashes_; }
    std::int64_t FramesRun() const { return frame_; }

    // The asset folder: --assets, beside the binary (../assets from bin/), the install tree
    // (../share/chainlight); "" when none holds the fonts.
    static std::string FindAssets(const std::string& given, const std::string& programPath);
    // The same search from the folder that holds the binary.
    static std::string FindAssetsFrom(const std::string& given, const std::string& binDir);

    // Saves what must survive the end of the program; runs once on every way out.
    void OnQuit();

private:
    struct Impl;
    bool Start(std::string& error);
    // Before the first frame: the --record and --capture destinations can be written, the clip
    // data loads, the files of the first screen's pictures and of the logo pictures are whole
    // (read, not decoded: each is decoded when it is first drawn); false with what is wrong.
    bool CheckOutputs(std::string& error);
    static bool CheckClipData(const std::string& folder, std::string& error);
    bool CheckFirstPictures(std::string& error);
    // The files of the logo pictures the game scene picks from; what is wrong, or "".
    static std::string CheckLogoPictures(const std::string& assetsDir);
    void PollEvents();
    void HandleEvent(const SDL_Event& e);
    void Feed(const InputEvent& e);
    void StepFrame(double dt);
    void Draw();
    void CaptureIfDue();
    void SaveCapture(double at);
    void CheckLevelResult();
    std::uint64_t HashPixels();

    AppOptions options_;
    std::string programPath_;
    std::unique_ptr<Impl> impl_;
    std::int64_t frame_ = 0;
    double gameTime_ = 0.0;
    bool fixedStep_ = false;
    bool quit_ = false;
    bool quitDone_ = false;
    std::size_t replayCursor_ = 0;
    std::size_t nextCaptureAt_ = 0;
    double nextCaptureEvery_ = 0.0;
    int hashEvery_ = 0;
    std::vector<std::uint64_t> frameHashes_;
    double decidedAt_ = -1.0;
    int exitStatus_ = 0;
    bool outputFailed_ = false;
    InputRecording recording_;
    InputRecording replay_;
};
