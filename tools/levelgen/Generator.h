#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/rules/BoardEval.h"

class WorkerPool;

// The level catalogue as the tool builds it: every level laid out in its solved states first,
// then scrambled (normal mode) and proven by the solver.

inline constexpr std::uint64_t kDefaultSeed = 20261222;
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

struct Catalogue {
    std::uint64_t seed = kDefaultSeed;
    std::array<Level, kLevelCount> normal{};
    std::array<Level, kLevelCount> hard{};
    std::array<int, kLevelCount> background{};
};

// Builds the whole catalogue from a seed. `log` gets one line per level that needed a fallback.
// With a pool the work is spread over its threads; the catalogue is the same for any thread count.
Catalogue Generate(std::uint64_t seed, std::vector<std::string>* log = nullptr, WorkerPool* pool = nullptr);

// The catalogue as compiled into the game.
Catalogue FromTables();

// Solver figures of one level (hard: `samples` scrambles drawn from `seed`).
// `undoBound`: each scramble's search starts from the known answer of turning every unit back and
// looks only for cheaper ones (the generator filters without it).
LevelFigures Measure(const Level& level, int index, bool hard, int samples, std::uint64_t seed,
                     long maxNodes = 2000000, bool undoBound = true);

// Solver figures of every level of both modes (hard: `samples` scrambles each), the searches
// spread over the pool; the figures are the same for any thread count.
void MeasureCatalogue(Catalogue& cat, int samples, WorkerPool& pool);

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
