#pragma once
// Plays the game from its normal start as a player does: past the logo onto the map step, into a
// level the way the map opens one, through the board to the results panels and back.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "TestApp.h"
#include "TestBoards.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"


// Boards of the test's own: (4, 2) fires two cells up into the core at (2, 2); the imperfect one
// has a unit in a corner the chain never reaches.
LevelGrid PerfectBoard();
LevelGrid ImperfectBoard();

class ScreensPlay : public ::testing::Test {
protected:
    void SetUp() override;

    UIManager& UI() { return *app.Screens(); }
    Game& G() { return *app.Board(); }
    GameController& GC() { return GameController::GetInstance(); }
    LocalData& LD() { return LocalData::GetInstance(); }
    UIStep Step() { return UI().CurrentStep(); }

    // Opens a level as the map does (map hidden, board shown), on a board of the test's own, and
    // waits out the first second in which the board refuses taps.
    void OpenLevel(int level, bool hard, const LevelGrid& grid);
    // Turns the first unit to its winning state, launches and runs until the win panel is up.
    void WinRun();
    // Launches as the board stands and runs until the results panel is up.
    void LaunchAndDecide();
    // Runs until the node exists and is shown; false after `limit` seconds.
    bool WaitShown(const std::string& path, float limit = 6.0f);
    bool Shown(const std::string& path);
    std::string TextOf(const std::string& path);

    TestApp app;
};
