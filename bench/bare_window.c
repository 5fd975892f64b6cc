/* The bare SDL2 program the game's start-up is measured against (bench/startup.sh): it starts as
 * the game's shell does and goes no further. The same SDL hints and subsystems, a resizable
 * high-DPI window of the game's size, the renderer the game picks (SDL's software renderer into
 * memory on the offscreen video driver, else an accelerated one with vsync), the audio device
 * opened and its channels set up as the game does, one frame cleared and presented. It prints the
 * time from static initialisation to that frame, as the game does, and quits.
 *   bare_window [--size WxH] [--mute] */
#include <SDL.h>
#include <SDL_mixer.h>

#include <stdio.h>
#include <string.h>
#include <time.h>

static double start;

static double Now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec * 1e-6;
}

__attribute__((constructor)) static void MarkStart(void) { start = Now(); }

int main(int argc, char **argv)
{
    int width = 540, height = 960, mute = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--size") == 0 && i + 1 < argc && sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) ++i;
        else if (strcmp(argv[i], "--mute") == 0) mute = 1;
        else {
            fprintf(stderr, "usage: bare_window [--size WxH] [--mute]\n");
            return 2;
        }
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 3;
    }
    SDL_Window *window = SDL_CreateWindow("Chainlight", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 3;
    }
    const char *driver = SDL_GetCurrentVideoDriver();
    SDL_Renderer *renderer = NULL;
    if (driver && strcmp(driver, "offscreen") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    else renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 3;
    }
    int audio = 0;
    if (!mute && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) {
        audio = 1;
        Mix_AllocateChannels(18);
        Mix_ReserveChannels(2);
        Mix_GroupChannels(2, 17, 1);
    }
    SDL_SetRenderDrawColor(renderer, 0x14, 0x1a, 0x3a, 0xff);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    fprintf(stderr, "first frame after %.2f ms\n", Now() - start);
    fprintf(stderr, "renderer %s, audio %s\n", info.name, audio ? "open" : "off");
    if (audio) Mix_CloseAudio();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
