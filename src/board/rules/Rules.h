#pragma once
#include <array>
#include <cstdint>

// The puzzle's geometry in one place: the kind table, the fire patterns, teleport origins, the
// middle-cell rule of two-cell steps and the cell-code decoding. Pure data and functions; the game's
// units and the level tool read the same tables.

// Board grid of cell codes, [line][column], line 0 at the top, column 2 the launch column.
using LevelGrid = std::array<std::array<int, 5>, 7>;

inline constexpr int kBoardLines = 7;
inline constexpr int kBoardColumns = 5;
inline constexpr int kBoardCells = 35;
inline constexpr int kLaunchColumn = 2;

// Kinds 0 … 18: the stone, fifteen kinds the player turns, the random launcher, the secondary
// target and the core.
inline constexpr int kKindCount = 19;

// Turn step in degrees by kind.
inline constexpr std::array<int, kKindCount> rotateBaseData{0, 90, 90, 90, 90, 45, 45, 90, 90, 90,
                                                    90, 90, 90, 90, 90, 45, 0, 0, 0};
// Notes a unit of each kind releases when it fires.
inline constexpr std::array<int, kKindCount> scoreSign{0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 6, 12};

inline constexpr int kKindStone = 0;
inline constexpr int kKindLine = 5;        // two opposite neighbours; its diagonal states look apart
inline constexpr int kKindLongLine = 6;    // the same two cells away
inline constexpr int kKindCross = 15;      // four neighbours, straight or diagonal: two states
inline constexpr int kKindLauncher = 16;
inline constexpr int kKindSecondary = 17;
inline constexpr int kKindCore = 18;

// Kind and initial rotation state of a small id (createID mod 100). Unknown small ids (62 … 99,
// negative) give kind −1: such a unit never lights and never fires.
struct KindState {
    int kind = -1;
    int state = 1;
};
KindState KindOfSmallId(int smallId);

// Number of rotation states a tap cycles through: 4, 2 for kind 15, 1 for kinds that do not turn.
int StateCount(int kind);

// True for kinds the player turns (1 … 15).
inline bool IsTurnableKind(int kind) { return kind >= 1 && kind <= kKindCross; }
// Kinds that grey while unlit and can be struck by lightning: the turnable kinds and the launcher.
inline bool HasGreyCover(int kind) { return kind >= 1 && kind <= kKindLauncher; }
// The two targets of a board, which neither turn nor fire at anything.
inline bool IsTargetKind(int kind) { return kind == kKindSecondary || kind == kKindCore; }

// Small id of a kind in a state (inverse of KindOfSmallId); −1 if the pair does not exist.
int SmallIdOf(int kind, int state);

// One decoded cell code.
struct DecodedCell {
    bool hasUnit = false;     // false only for −1 (and other negative codes)
    int createID = 0;
    bool locked = false;
    int badge = -1;           // secondary-target badge 0 … 8, −1 none
    int teleportColour = 0;   // 1 … 4 for a teleport, else 0
    int linkedColour = 0;     // 1 … 4 for a teleport-linked unit, else 0
    bool counted = false;     // counts toward the board's signs
    int kind = -1;            // 0 … 18; −1 for teleports and codes without a kind
    int smallId = -1;         // createID mod 100 for createID < 1000, else −1
    int initialState = 1;
    int stepAngle = 0;        // rotateBaseData[kind]
    int initialAngle = 0;     // −(state − 1) × step, degrees
};
DecodedCell DecodeCell(int code);

// One target of a fire pattern: an offset from the origin; `two` marks a step two cells away that
// jumps the cell between (the middle cell).
struct FireTarget {
    int dLine = 0;
    int dColumn = 0;
    bool two = false;
};
struct FirePattern {
    std::array<FireTarget, 4> targets{};
    int count = 0;
};
// Ordered targets of a kind in a state. Kinds 5 and 6 read the state modulo 4; kinds without
// targets and states outside the table give an empty pattern.
const FirePattern& FirePatternOf(int kind, int state);

// Walks the pattern of a kind in a state applied from an origin cell, in pattern order:
// visit(targetLine, targetColumn, target) for each target, on the board or not.
template <class Visit>
void ForEachTarget(int kind, int state, int originLine, int originColumn, Visit&& visit)
{
    const FirePattern& p = FirePatternOf(kind, state);
    for (int i = 0; i < p.count; ++i) {
        const FireTarget& t = p.targets[static_cast<std::size_t>(i)];
        visit(originLine + t.dLine, originColumn + t.dColumn, t);
    }
}

// The middle cell of a two-cell step. The game hands a two-cell target on with its origin as the
// "source pair" and an adjacent one with (0, 0), and (0, 0) means "nothing to test": a jump that
// starts from the top-left cell is never tested. Returns false when there is nothing to test.
bool MiddleCell(int originLine, int originColumn, int targetLine, int targetColumn, bool two, int& midLine,
                int& midColumn);

// Direction code of a step, used by the stone-block effect: down 0, down-right 1, right 2,
// down-left 3, up 4, up-left 5, left 6, up-right 7; −1 for no step.
int DirectionCode(int dLine, int dColumn);

// Cells of the teleports of the four colours; a colour without a teleport keeps (0, 0), as the
// run state does before any teleport was set up.
struct TeleportCells {
    std::array<int, 5> line{};  // index 1 … 4
    std::array<int, 5> column{};
};
// Cell a unit's pattern is applied from: its own cell, or its colour's teleport for a linked unit.
void FireOrigin(const DecodedCell& cell, int line, int column, const TeleportCells& teleports, int& outLine,
                int& outColumn);

inline bool OnBoard(int line, int column) { return line >= 0 && line < kBoardLines && column >= 0 && column < kBoardColumns; }

// Board-local position of a cell's centre: cells are 180 units apart, the launch column at x = 0,
// line 0 at the top.
inline constexpr float kCellSize = 180.0f;
inline constexpr float CellX(int column) { return column * kCellSize - 2 * kCellSize; }
inline constexpr float CellY(int line) { return 658.0f - line * kCellSize; }
