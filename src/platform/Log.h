#pragma once
#include <functional>
#include <string>

namespace cl {

// The engine log: one line per call to stderr (or to the installed sink).
void Log(const std::string& line);
// Logs `line` only the first time `key` is seen (missing assets, unknown clips).
void LogOnce(const std::string& key, const std::string& line);

// Tests mute the log, or capture it. An empty sink restores stderr.
void SetLogMuted(bool muted);
void SetLogSink(std::function<void(const std::string&)> sink);
// Forgets the keys of LogOnce.
void ResetLogOnce();

} // namespace cl
