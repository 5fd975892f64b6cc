#pragma once
#include <optional>
#include <string>
#include <vector>

// Everything the command line can ask of the program.
struct AppOptions {
    static constexpr int MaxWindowSide = 8192;
    static constexpr double FrameTime = 1.0 / 60.0;   // game time of one frame of a capture run
    std::string dataDir;              // "" = the per-user preference folder
    std::string assetsDir;            // "" = search beside the binary, then the install tree
    std::optional<unsigned long long> seed;
    bool mute = false;
    bool fullscreen = false;
    int width = 540;
    int height = 960;
    std::string recordFile;
    std::string replayFile;
    std::string captureDir;
    std::vector<double> captureAt;    // seconds of game time, ascending
    double captureEvery = 0.0;        // 0 = off; else at least one frame
    std::optional<double> quitAfter;  // seconds of game time
    std::optional<int> level;         // 0-based level index
    bool hard = false;
    bool adverts = true;              // --ads off: no advert host
    bool keys = false;                // --keys: the remote-control key navigation
};

// Outcome of parsing: run with the options, or stop at once with a message and an exit status.
struct CommandLineResult {
    enum class Action { Run, Exit };
    Action action = Action::Run;
    int exitStatus = 0;
    std::string message;              // printed to stdout on status 0, to stderr otherwise
    std::vector<std::string> notes;   // printed to stderr before a run (values that were clamped)
    AppOptions options;
};

class CommandLine {
public:
    // args excludes the program name.
    static CommandLineResult Parse(const std::vector<std::string>& args);
    static std::string Usage();
    static std::string Version();
};
