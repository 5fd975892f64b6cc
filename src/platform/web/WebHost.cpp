#include "WebHost.h"

#include <emscripten.h>

#include <cstdio>

namespace cl {

void WebHost::CallActivity(const std::string& method, const std::string& argument) {
    std::printf("host: %s(%s)\n", method.c_str(), argument.c_str());
    adverts_.Request(method, argument);
}

void WebHost::ScanMediaFile(const std::string& path) { std::printf("host: saved picture %s\n", path.c_str()); }

void WebHost::Vibrate() {
    EM_ASM({
        if (navigator.vibrate) navigator.vibrate(120);
    });
}

bool WebHost::WindowSize(int& width, int& height) const {
    (void)width;
    (void)height;
    return false;
}

void WebHost::SetResolution(int width, int height) {
    (void)width;
    (void)height;
}

std::string WebHost::TakePendingScene() {
    std::string s;
    s.swap(pendingScene_);
    return s;
}

} // namespace cl
