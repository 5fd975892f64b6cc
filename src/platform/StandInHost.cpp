/*
 * Logs host calls while adverts are on, and saved pictures, and passes the calls to `adverts_`.
 */
#include "platform/StandInHost.h"

namespace cl {

void StandInHost::CallActivity(const std::string& method, const std::string& argument) {
    if (!advertsOn_) return;
    std::fprintf(log_, "host: %s(%s)\n", method.c_str(), argument.c_str());
    adverts_.Request(method, argument);
}

void StandInHost::ScanMediaFile(const std::string& path) { std::fprintf(log_, "host: saved picture %s\n", path.c_str()); }

std::string StandInHost::TakePendingScene() {
    std::string s;
    // The swap empties the request, so each scene name is handed over once.
    s.swap(pendingScene_);
    return s;
}

} // namespace cl
