/*
 * Carries out clipboard, rumble and window requests through SDL. The window is looked up anew on
 * each call, and both WindowSize and SetResolution give up unless it is a plain one. SetResolution
 * also remembers its last request, which later calls compare against.
 */
#include "DesktopHost.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace cl {

namespace {

// The program opens one window, and SDL numbers windows from 1 in the order they are made.
SDL_Window* GameWindow() { return SDL_GetWindowFromID(1); }

bool IsPlainWindow(SDL_Window* window) {
    return window && (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP |
                                                    SDL_WINDOW_MAXIMIZED)) == 0;
}

} // namespace

void DesktopHost::CopyText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) std::fprintf(stderr, "clipboard: %s\n", SDL_GetError());
}

void DesktopHost::Vibrate() {
    if (controller_) SDL_GameControllerRumble(controller_, 0x6000, 0xA000, 120);
}

bool DesktopHost::WindowSize(int& width, int& height) const {
    SDL_Window* window = GameWindow();
    if (!IsPlainWindow(window)) return false;
    SDL_GetWindowSize(window, &width, &height);
    return width > 0 && height > 0;
}

void DesktopHost::SetResolution(int width, int height) {
    SDL_Window* window = GameWindow();
    if (!IsPlainWindow(window) || width <= 0 || height <= 0) return;
    SDL_Rect usable{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // One factor for both sides keeps the shape, and the 1.0 stops it enlarging: 1000 x 2000
        // in a usable 1920 x 1000 gives 0.5, so 500 x 1000.
        const double fit = std::min({1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
        width = std::max(1, static_cast<int>(width * fit));
        height = std::max(1, static_cast<int>(height * fit));
    }
    int current = 0, currentHeight = 0;
    SDL_GetWindowSize(window, &current, &currentHeight);
    if (current == width && currentHeight == height) return;
    // The same request at the same window size as last time means that asking changed nothing, so
    // it is not repeated; once the window has another size, it is asked again.
    if (width == askedWidth_ && height == askedHeight_ && current == sizeAtAskWidth_ && currentHeight == sizeAtAskHeight_)
        return;
    askedWidth_ = width;
    askedHeight_ = height;
    sizeAtAskWidth_ = current;
    sizeAtAskHeight_ = currentHeight;
    SDL_SetWindowSize(window, width, height);
}

} // namespace cl
