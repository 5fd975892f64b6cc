#include "DesktopHost.h"

#include <SDL.h>

#include <cstdio>

namespace cl {

void DesktopHost::CallActivity(const std::string& method, const std::string& argument) {
    std::fprintf(stderr, "host: %s(%s)\n", method.c_str(), argument.c_str());
}

void DesktopHost::ScanMediaFile(const std::string& path) {
    std::fprintf(stderr, "host: saved picture %s\n", path.c_str());
}

void DesktopHost::Vibrate() {
    if (controller_) SDL_GameControllerRumble(controller_, 0x6000, 0xA000, 120);
}

std::string DesktopHost::TakePendingScene() {
    std::string s;
    s.swap(pendingScene_);
    return s;
}

} // namespace cl
