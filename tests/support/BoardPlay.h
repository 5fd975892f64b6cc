#pragma once
// Plays the board as a player does: opens a level (a catalogue level or a board of the test's
// own), taps units and the launch button through the pointer, uses the hard-mode item bar and its
// tools, and advances frames.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

#include "BoardHands.h"
#include "TestApp.h"
#include "TestBoards.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "board/UnitCicle.h"
#include "hazards/GameHazards.h"
#include "scene/LevelRunner.h"


class BoardPlay : public ::testing::Test {
protected:
    void SetUp() override;

    // Opens level `level` in a mode; with `grid` the board is that grid instead of the catalogue's.
    // Returns once the board waits and the first second (when taps are refused) has passed.
    void Open(int level, bool hard, const std::optional<LevelGrid>& grid = std::nullopt);

    Game& G() { return *app.Board(); }
    GameController& GC() { return GameController::GetInstance(); }
    UnitCicle& At(int line, int row);

    // Taps a unit and waits until its turn and bounce are over.
    void TapUnit(int line, int row);
    // Taps the unit at (line, row) until it is in `state`.
    void TurnTo(int line, int row, int state);
    cl::Vec2 ButtonPoint();
    // Press and release on the launch button.
    void Launch();
    // Frames until the run is decided; false after `limit` seconds.
    bool RunToDecision(float limit = 30.0f);

    // --- hard mode (the hands do it) ---
    GameHazards& HardPieces() { return hands.HardPieces(); }
    cl::Node& ItemButton(Item item) { return hands.ItemButton(item); }
    void PressItem(Item item) { hands.PressItem(item); }
    cl::Node* ToolIn(cl::Node* holder) { return BoardHands::ToolIn(holder); }
    bool HammerOn(int index, cl::Vec2 offset = {}) { return hands.HammerOn(index, offset); }
    bool WandOn(int index, cl::Vec2 offset = {}) { return hands.WandOn(index, offset); }
    std::vector<int> ShownStones() { return hands.ShownStones(); }
    std::vector<int> StruckUnits() { return hands.StruckUnits(); }

    TestApp app{TestApp::OnLevel(0)};
    BoardHands hands{app};
    LevelRunner* runner = nullptr;
};
