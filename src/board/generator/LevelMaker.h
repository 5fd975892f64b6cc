#pragma once
#include <vector>

#include "board/generator/LevelPlan.h"
#include "board/rules/BoardEval.h"

// One level made from a plan: the layout is built in its solved states first, then scrambled
// (normal mode) or stored solved (hard mode, which the game scrambles), and only a board whose
// solved states light every unit and clear it perfectly is kept.

// Solver figures of one level.
struct LevelFigures {
    bool solvable = false;
    bool perfect = false;
    int minTaps = -1;          // normal: from the stored states; hard: mean over scrambles (rounded)
    int counted = 0;
    int mechanisms = 0;
    bool hintPerfect = false;  // normal: the win-index grid and win array give a perfect clear
    bool launchAloneWins = false;
    long nodes = 0;
    bool exhausted = false;  // some search ran out of nodes
    // Hard mode, over sampled scrambles.
    int samples = 0;
    double meanTaps = 0.0;
    int maxTaps = 0;
    int budget = 0;               // max(10, 2 × counted)
    double sharePlain = 0.0;      // solvable within the budget
    double sharePlus5 = 0.0;      // … plus one step potion
    double sharePlus10 = 0.0;     // … plus two
    double boundPlus5 = 0.0;      // exact share for undoing the scramble unit by unit
    double boundPlus10 = 0.0;
};

struct Level {
    LevelGrid grid{};
    LevelGrid winIndex{};       // normal mode; hard mode keeps the stored states for reference
    std::vector<int> winArray;  // normal mode
    int firstLine = 0;
    LevelFigures fig;
};

struct Attempt {
    Level level;
    bool ok = false;
};

// One try at a level from a plan, drawing every choice from `rng`: ok is false when the layout
// did not come out (the caller tries again with the same source).
Attempt TryNormal(const LevelPlan& plan, LevelRng& rng);
Attempt TryHard(const LevelPlan& plan, LevelRng& rng);

// The states light every counted unit and give a certain perfect clear.
bool Clean(const Board& b, const BoardStates& s);

// Exact share of scrambles undone unit by unit within `limit` taps.
double UndoShare(int scrambled, int limit);
// Units the game's hard-mode scramble turns (codes 1 … 55).
int ScrambledCount(const LevelGrid& g);
// The game's hard-mode scramble (one turn, a second with even chance, codes 1 … 55 only).
BoardStates Scramble(const Board& b, const LevelGrid& g, LevelRng& rng);

// True when the step budget of a hard level is drawn on the level's map page.
bool HardPageHasStepLimit(int level);

// Mechanisms a grid uses (kinds, locks, badges, teleports, launchers), as a count.
int MechanismCount(const LevelGrid& grid);

// Applying the win array's units' win-index states to the initial states: a perfect clear?
bool HintGivesPerfectClear(const LevelGrid& grid, const LevelGrid& winIndex, const std::vector<int>& winArray,
                           int firstLine);

// The normal first-line rule and the hard-mode scan.
int NormalFirstLine(const LevelGrid& grid);
int HardFirstLine(const LevelGrid& grid);
