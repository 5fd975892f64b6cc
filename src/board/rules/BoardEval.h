#pragma once
#include <array>
#include <cstdint>

#include "board/rules/Rules.h"

// Fast, allocation-free evaluation of a board in given rotation states, with the game's rules:
// the planning activation pass and the firing timeline of a run.
//
// Choices the rules leave open that decide an outcome, as taken here:
// - The run is modelled in steps of 0.36 s from the moment the launch shot reaches its unit. A unit
//   that starts at step t fires at t + 1; the core ends 1.0 s after it starts, so units may still
//   start 1 and 2 steps after the core (0.36 s, 0.72 s) and nothing starts 3 steps after it.
//   A unit started at step s is still firing at s + 1 and s + 2 and has ended at s + 3.
// - Within one step, shots land in the order their units started; a random launcher's star lands
//   after the shots of the same step.
// - The random launcher's aim is judged after the player has stopped turning units for longer than
//   one hop (0.9 s): with exactly one candidate left it settles on it; with none it rests on child 0;
//   with two or more it keeps hopping, the star's target is left unknown (the star is ignored and
//   the result marked uncertain).
// - A settled aim that does not light the whole board leaves further hops to chance: uncertain.
// - A shown stone stops a two-cell step only in hard mode and only on a stone slot's cell (the
//   game's stone test answers "passes" in normal mode, whatever the hazard masks say).
// - Perfect means every counted unit started before the core ended. The game's own counter
//   (units entering their shoot state, teleports, stone slots and restarts included) is reported
//   beside it as destroyCount; the level tool only accepts solutions where both agree.

using BoardStates = std::array<std::int8_t, kBoardCells>;  // rotation state per cell index

inline constexpr int kStepsCoreOver = 3;  // steps after the core's start at which it has ended
inline constexpr int kStepsUnitOver = 3;  // steps after a unit's start at which it has ended
inline constexpr double kStepSeconds = 0.36;

inline int CellIndex(int line, int column) { return line * kBoardColumns + column; }

// The fixed part of a board: decoded cells, child positions, first unit, teleport cells.
struct Board {
    bool hard = false;
    int firstLine = 0;
    int firstCell = -1;  // cell index of the first unit, −1 if the launch column has none
    int unitCount = 0;
    int countedTotal = 0;
    std::array<DecodedCell, kBoardCells> cells{};
    std::array<std::int8_t, kBoardCells> child{};        // child position or −1
    std::array<std::int8_t, kBoardCells> cellOfChild{};  // inverse, −1 past unitCount
    std::array<std::int8_t, kBoardCells> origin{};       // fire origin cell of each unit
    TeleportCells teleports{};
    std::uint64_t countedMask = 0;

    BoardStates InitialStates() const;
};

// Builds the board as the board builder does: one unit per code other than −1 in reading order.
Board MakeBoard(const LevelGrid& grid, bool hard, int firstLine);

// Hard-mode hazards at the time of the evaluation.
struct Hazards {
    std::uint64_t stonesShown = 0;  // cells whose stone slot is shown
    std::uint64_t struck = 0;       // cells struck by lightning
};

enum class AimState { None, Settled, ChildZero, Hopping };

struct PlanResult {
    std::uint64_t lit = 0;
    int litCount = 0;  // the game's gameCurrentJHNum
    bool launcherLit = false;
    AimState aim = AimState::None;
    int aimChild = -1;
    bool aimCertain = true;
    bool allLit = false;  // litCount equals the counted total: the perfect display
};

struct RunResult {
    bool won = false;
    bool perfect = false;      // every counted unit started before the core ended
    bool uncertain = false;    // depends on a random aim
    int destroyCount = 0;      // the game's gameDestroySignNum at the end of the run
    int coreStep = -1;
    int lastStep = -1;
    std::array<std::int8_t, kBoardCells> startStep{};  // first start per cell, −1 never
    bool GamePerfect(const Board& b) const { return won && destroyCount == b.countedTotal; }
};

PlanResult Plan(const Board& board, const BoardStates& states, const Hazards& hazards = {});
RunResult Run(const Board& board, const BoardStates& states, const PlanResult& plan, const Hazards& hazards = {});

// Planning with only the units in `decided` firing; every lit unit outside it is listed in `pending`
// in the order the pass reached it. Used by the solver.
struct PartialPlan {
    std::uint64_t lit = 0;
    std::array<std::int8_t, kBoardCells> pending{};
    int pendingCount = 0;
};
void PlanPartial(const Board& board, const BoardStates& states, std::uint64_t decided, PartialPlan& out);

// Cells a unit's pattern reaches in a state, from its origin, ignoring stones.
std::uint64_t TargetMask(const Board& board, int cell, int state);
