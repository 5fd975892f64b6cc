#pragma once
// Plays the board as a player does: opens a level (a catalogue level or a board of the test's
// own), taps units and the launch button through the pointer, uses the hard-mode item bar and its
// tools, and advances frames.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <vector>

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
    void Open(int level, bool hard, const std::optional<Grid7x5>& grid = std::nullopt);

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

    // --- hard mode ---
    GameHazards& HardPieces();
    // The item bar's button of an item id (2 … 6).
    cl::Node& ItemButton(int itemId);
    // Presses an item's button and lets the press settle (0.2 s).
    void PressItem(int itemId);
    // The tool out in a holder (the hammer's or the wand's), or nullptr.
    cl::Node* ToolIn(cl::Node* holder);
    // Takes the hammer (or the wand) out and drags it onto the unit at a board index, dropped
    // `offset` canvas units beside its centre; waits until the tool is put away. Both answer
    // false (with a failure) when the tool did not come out.
    bool HammerOn(int index, cl::Vec2 offset = {});
    bool WandOn(int index, cl::Vec2 offset = {});
    // Board positions of the shown stones and of the struck units.
    std::vector<int> ShownStones();
    std::vector<int> StruckUnits();
    bool DropTool(cl::Node* holder, int itemId, int index, cl::Vec2 offset, float putAway);

    TestApp app{TestApp::OnLevel(0)};
    LevelRunner* runner = nullptr;
};
