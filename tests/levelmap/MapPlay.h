#pragma once
// Plays the level map as a player does: a start with the progress of the test's choosing, past
// the start-up logo onto the map; taps on its buttons; level runs started from the map's own
// start panel and won on the board; the way back through the win panel and the cloud.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestApp.h"
#include "TestBoards.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "levelmap/ButtonLevel.h"
#include "levelmap/SelectLevel.h"
#include "levelmap/StartGamePanel.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"


class MapPlay : public ::testing::Test {
protected:
    // Sets the progress (before the first frame, as a stored record would), then runs past the
    // start-up logo.
    void Start(const std::function<void()>& progress = {});

    UIManager& UI() { return *app.Screens(); }
    SelectLevel& Map();
    StartGamePanel& Panel() { return *Map().panelStartGame; }
    ButtonLevel& Button(int index);
    GameController& GC() { return GameController::GetInstance(); }
    LocalData& LD() { return LocalData::GetInstance(); }
    UIStep Step() { return UI().CurrentStep(); }

    bool PanelOpen() { return Panel().GetNode().ActiveInHierarchy(); }
    // Lit footprints of the page shown.
    int Lit();
    bool CloudShown() { return UI().panelCloud->ActiveSelf(); }
    std::string TipText();

    // Taps the level's button on the page shown and the start button of its panel; the board is
    // the test's own when a grid is given. Returns once the board waits for taps.
    void StartFromMap(int level, const LevelGrid* grid = nullptr);
    // Turns every unit of the board to its winning state, launches and waits for the win panel.
    void WinBoard();
    // OK on the win panel; returns on the frame the cloud has left the map.
    void BackToMap();
    // Frames until `done` holds or `seconds` passes `limit`; the frames run are counted into `seconds`.
    bool RunCounting(const std::function<bool()>& done, float limit, float& seconds);

    TestApp app;
};
