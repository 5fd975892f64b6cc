#pragma once
#include <cstdint>

#include "board/rules/BoardEval.h"

// Searches rotation states for a perfect clear without knowing the level's answer. It walks the
// activation pass from the first unit: only units the pass reaches get a state choice, and each
// choice is followed at once, so unreached units keep their states and cost no taps.
//
// Prunes, both safe for perfect clears as the game counts them:
// - a counted unit that no remaining choice could still reach ends the branch (a lit random
//   launcher may supply one);
// - a firing unit whose pattern lands on a stone slot or a teleport ends the branch: that hit
//   would count as a fired unit and spoil the perfect count. (A hit landing after the core has
//   ended would not count; such solutions are not searched, so minTaps is the minimum over
//   solutions whose every shot lands on a counted unit, an empty cell or off the board.)
// One shortcut that is not a proof of optimality: of the states of a unit whose shots reach no
// unit that is still dark, only the cheapest is tried. Such states light the same units; they may
// differ only in when a lit unit is first hit in the run.
struct SolveResult {
    bool solvable = false;   // some searched state set wins
    bool perfect = false;    // some searched state set gives a perfect clear
    int minTaps = -1;        // fewest clockwise taps from the given states to a perfect clear
    long nodes = 0;          // search nodes visited
    bool exhausted = false;  // the node budget ran out: the figures are what was found so far
    BoardStates best{};      // states of the cheapest perfect clear found
};

struct SolveLimits {
    int maxTaps = 1 << 20;     // only solutions of at most this many taps are searched
    long maxNodes = 2000000;  // node budget; `exhausted` is set when it runs out
    // A perfect clear of at most this many taps ends the search at once (−1: search on to the
    // fewest): minTaps is then that clear's, an upper bound of the fewest.
    int enough = -1;
};

SolveResult Solve(const Board& board, const BoardStates& from, const SolveLimits& limits = {});

// Taps that turn a unit of `kind` from state a to state b (clockwise, one state per tap).
int TapsBetween(int kind, int a, int b);
