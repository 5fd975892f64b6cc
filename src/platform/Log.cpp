/*
 * Sends log lines to a sink if one is set, otherwise to stderr unless muted. All state sits in one
 * object behind one mutex.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>
#include <unordered_set>

namespace cl {
namespace {

// Lines may come from more than one thread (start-up checks run beside the window's opening).
struct LogState {
    // Recursive because LogOnce calls Log while holding it, and a sink that logs would re-enter on
    // the same thread.
    std::recursive_mutex mutex;
    bool muted = false;
    std::function<void(const std::string&)> sink;
    std::unordered_set<std::string> seen;
};

LogState& State() {
    static LogState state;
    return state;
}

} // namespace

void Log(const std::string& line) {
    LogState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // The sink is checked before the mute flag, so muting silences only stderr.
    if (s.sink) {
        s.sink(line);
        return;
    }
    if (s.muted) return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

void LogOnce(const std::string& key, const std::string& line) {
    LogState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // The key is remembered even when the line is muted, so unmuting later doesn't bring it back
    // until ResetLogOnce.
    if (s.seen.insert(key).second) Log(line);
}

void SetLogMuted(bool muted) {
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    State().muted = muted;
}
void SetLogSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    State().sink = std::move(sink);
}
void ResetLogOnce() {
    std::lock_guard<std::recursive_mutex> lock(State().mutex);
    State().seen.clear();
}

} // namespace cl
