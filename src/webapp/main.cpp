#include "WebApp.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "board/generator/DailyBoard.h"

// clang-format off
EM_JS(void, TellStartFailed, (const char* why), {
    if (Module.onStartFailed) Module.onStartFailed(UTF8ToString(why));
});
// clang-format on

namespace {

// The one game of the page; it lives until the page goes.
std::unique_ptr<WebApp> game;

void RunFrame() { game->Frame(); }

} // namespace

// Called by the page: when it is hidden or closed, and by its checks.
extern "C" {
EMSCRIPTEN_KEEPALIVE void chainlight_save() {
    if (game) game->Save();
}
EMSCRIPTEN_KEEPALIVE int chainlight_step() { return game ? game->Step() : -1; }
EMSCRIPTEN_KEEPALIVE int chainlight_open_level() { return game ? game->OpenLevel() : -1; }
EMSCRIPTEN_KEEPALIVE int chainlight_played_level() { return game ? game->PlayedLevel() : 0; }
// What the last frame drew: 0 items in the draw list, 1 items drawn, 2 draw calls, 3 pixels covered.
EMSCRIPTEN_KEEPALIVE double chainlight_draw_stat(int which) { return game ? game->DrawStat(which) : 0.0; }
EMSCRIPTEN_KEEPALIVE double chainlight_frames() { return game ? static_cast<double>(game->Frames()) : 0.0; }
// The digest of the daily board of a date and map page (0 … 14) as this build makes it; "" for a
// date not in the calendar or a page off the map.
EMSCRIPTEN_KEEPALIVE const char* chainlight_daily_digest(int year, int month, int day, int page) {
    static std::string digest;
    digest = DailyDigest({year, month, day}, page);
    return digest.c_str();
}
}

int main(int argc, char** argv) {
    game = std::make_unique<WebApp>(WebOptions::Parse(argc, argv));
    std::string error;
    if (!game->Start(error)) {
        std::fprintf(stderr, "chainlight: %s\n", error.c_str());
        TellStartFailed(error.c_str());
        return 3;
    }
    // One frame per animation frame of the browser; main returns and the page keeps running.
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
