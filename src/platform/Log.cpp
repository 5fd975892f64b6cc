#include "platform/Log.h"

#include <cstdio>
#include <unordered_set>

namespace cl {
namespace {

struct LogState {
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
    if (s.sink) {
        s.sink(line);
        return;
    }
    if (s.muted) return;
    std::fprintf(stderr, "%s\n", line.c_str());
}

void LogOnce(const std::string& key, const std::string& line) {
    if (State().seen.insert(key).second) Log(line);
}

void SetLogMuted(bool muted) { State().muted = muted; }
void SetLogSink(std::function<void(const std::string&)> sink) { State().sink = std::move(sink); }
void ResetLogOnce() { State().seen.clear(); }

} // namespace cl
