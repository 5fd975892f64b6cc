#pragma once
// Plays the board as a player: opens a catalogue level (or a small board of the test's own),
// taps units and the buttons, launches and advances frames.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TestApp.h"
#include "TestBoards.h"
#include "board/Game.h"
#include "board/GameController.h"
#include "board/UnitCicle.h"
#include "platform/Node.h"
#include "scene/LevelRunner.h"

class ExtrasTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Opens level index `level` in normal mode and waits past the first second of the run, in
    // which taps are refused.
    void OpenLevel(int level);
    // Opens a board of the test's own in normal mode; the level index still decides the level's
    // rules (aids, hints, turning teleports). `winIndex` defaults to all 1.
    void OpenBoard(const LevelGrid& grid, int level = 120, const LevelGrid* winIndex = nullptr);

    Game& G();
    GameController& GC() { return GameController::GetInstance(); }
    UnitCicle& Unit(int child);
    UnitCicle& UnitAtCell(int line, int row);

    void Frames(int n);
    void Seconds(float s);
    // Advances frame by frame until `done` holds or `limit` seconds passed; false on the limit.
    bool Until(const std::function<bool()>& done, float limit);

    // Taps a unit as the player does, and waits until its turn and bounce have ended.
    void TapUnit(int child);
    void TapNode(cl::Node& node);
    // Presses and releases the launch button.
    void Launch();

    TestApp app{TestApp::OnLevel(0)};
    LevelRunner* runner = nullptr;

private:
    bool opened_ = false;
    void Open(int level, const std::optional<LevelGrid>& grid, const std::optional<LevelGrid>& winIndex);
};

