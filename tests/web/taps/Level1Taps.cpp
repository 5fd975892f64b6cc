// Prints the pointer taps that win level 1 for a new player, in canvas units, after playing them
// on the headless game to prove they win:
//   ready S        seconds from the board's opening (the step Game) until it takes taps
//   tap X Y        one tap on an elf (the next comes 0.35 s later)
//   settle S       seconds after the last tap's 0.35 s until taps reach the board again (a guide
//                  raises a short click blocker with each step)
//   launch X Y     the tap on the launch button
// The browser test plays the same taps on the page. Exit status 0 only when the taps won.
#include <cstdio>

#include "TestApp.h"
#include "board/Game.h"
#include "screens/UIManager.h"

int main() {
    TestApp app;
    UIManager& ui = *app.Screens();
    app.RunFor(UIManager::HideLogoDelay + 0.1f);
    if (!app.RunUntil([&] { return ui.CurrentStep() == UIStep::Game; }, 6.0f)) {
        std::fprintf(stderr, "level 1 did not start by itself\n");
        return 1;
    }
    float ready = 0.0f;
    while (ui.panelCloud->ActiveSelf() && ready < 5.0f) {
        app.Step(1);
        ready += TestApp::FrameTime;
    }
    app.RunFor(1.05f);   // the board's first second refuses taps
    std::printf("ready %.2f\n", ready + 1.05f);

    Game& g = *app.Board();
    app.TurnBoardToWin([](cl::Vec2 p) { std::printf("tap %.1f %.1f\n", p.x, p.y); });
    float settle = 0.0f;
    while (ui.objClickNotRect->ActiveSelf() && settle < 3.0f) {
        app.Step(1);
        settle += TestApp::FrameTime;
    }
    std::printf("settle %.2f\n", settle);
    const cl::Vec2 launch = TestApp::TapPoint(*g.buttonShoot);
    std::printf("launch %.1f %.1f\n", launch.x, launch.y);
    app.TapCanvas(launch);
    const bool won = app.RunUntil([&] { return ui.CurrentStep() == UIStep::Win || ui.CurrentStep() == UIStep::Lose; }, 30.0f) &&
                     ui.CurrentStep() == UIStep::Win;
    if (!won) std::fprintf(stderr, "the taps did not win level 1 on the headless game\n");
    return won ? 0 : 1;
}
