#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>


// What the page asks for (from its address: ?level=N&hard&seed=N&mute&keys).
struct WebOptions {
    std::optional<int> level;   // play this level index straight away, without progress changes
    bool hard = false;
    std::optional<std::uint64_t> seed;
    bool mute = false;
    bool keys = false;   // the key pointer shown from the start

    // Reads "--level N", "--hard", "--seed N", "--mute", "--keys"; anything else is ignored with a line.
    static WebOptions Parse(int argc, char** argv);
};

// The game in a browser page: opens the canvas and the services, runs one frame per animation
// frame of the browser (events → scene step → draw) and saves at every change of screen and when
// the page is hidden or closed.
class WebApp {
public:
    explicit WebApp(WebOptions options);
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // Builds everything and the first scene; false with the reason.
    bool Start(std::string& error);
    void Frame();
    // Saves progress and makes it durable.
    void Save();
    // The current screen step, -1 before the game scene exists.
    int Step() const;
    // The highest open level of the loaded progress (1 for a new player), -1 before it is loaded.
    int OpenLevel() const;
    // The level of the board shown or last played (1 …), 0 before any.
    int PlayedLevel() const;
    // What the last frame drew (see chainlight_draw_stat).
    double DrawStat(int which) const;
    std::int64_t Frames() const { return frame_; }
    bool Quitting() const { return quit_; }

private:
    struct Impl;

    WebOptions options_;
    std::unique_ptr<Impl> impl_;
    std::int64_t frame_ = 0;
    double last_ = 0.0;
    bool quit_ = false;
    bool resultTold_ = false;
};
