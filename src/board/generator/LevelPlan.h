#pragma once
#include <vector>

#include "board/rules/LevelRng.h"
#include "board/rules/Rules.h"

// The curriculum of the level catalogue: what a level of an index may use and how big it should
// be. The catalogue's generator and the daily board draw their plans from it.

inline constexpr int kLevelCount = 150;

// What a level may use and how big it should be.
struct LevelPlan {
    int level = 0;
    bool hard = false;
    int counted = 4;               // counted units to aim for
    int hintUnits = 1;             // normal: units the scramble turns
    std::vector<int> kinds;        // turnable kinds allowed
    std::vector<int> newKinds;     // kinds this page introduces (drawn more often)
    bool badges = false;
    int locked = 0;
    std::vector<int> teleColours;  // teleport colours to use (1 … 4)
    bool launcher = false;
    bool teaching = false;
    std::vector<int> fixedHint;    // win array the level must have, empty if free
    int firstLine = -1;            // −1: the generator picks
    bool forced = false;           // solved states must be those of `forcedStates`
    LevelGrid forcedStates{};
};

// The plan of level index `level` in a mode; draws the plan's chance choices from `rng`.
LevelPlan PlanFor(int level, bool hard, LevelRng& rng);
// A smaller plan for when the full one finds no level: fewer units, fewer extras (round 0: the
// full plan).
LevelPlan Relaxed(const LevelPlan& full, int round);
// The levels that introduce a mechanism with a small board of their own.
bool IsTeaching(int level);
// The win array a level must have (the rows the tutorial and the book are written for); empty if
// free.
const std::vector<int>& FixedHint(int level);
