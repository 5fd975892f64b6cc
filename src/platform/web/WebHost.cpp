/*
 * Passes vibration to the browser where it has that call, and answers window sizing with false or
 * nothing.
 */
#include "WebHost.h"

#include <emscripten.h>

namespace cl {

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

} // namespace cl
