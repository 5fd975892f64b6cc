#pragma once
#include <cstdint>
#include <vector>

#include "board/generator/LevelMaker.h"
#include "board/rules/Solver.h"

// The measuring of one level split into its solver searches (one from the stored states; in hard
// mode one more per sampled scramble), which may run in any order and on any thread. The scrambles
// are drawn up front, in order, from the level's own random source, and Figures() adds the
// searches up in a fixed order: the figures are those of searching one after another. The level
// must outlive the measurement.
class Measurement {
public:
    Measurement(const Level& level, int index, bool hard, int samples, std::uint64_t seed, long maxNodes, bool undoBound);

    int Searches() const { return static_cast<int>(from_.size()); }
    void Search(int k);
    LevelFigures Figures() const;

private:
    const Level* level_;
    bool hard_, undoBound_;
    Board board_;
    SolveLimits limits_;
    std::vector<BoardStates> from_;   // the stored states, then the scrambles
    std::vector<int> undo_;           // taps that undo each scramble
    std::vector<SolveResult> results_;
};

// Solver figures of one level (hard: `samples` scrambles drawn from `seed`).
// `undoBound`: each scramble's search starts from the known answer of turning every unit back and
// looks only for cheaper ones (the generator filters without it).
LevelFigures Measure(const Level& level, int index, bool hard, int samples, std::uint64_t seed,
                     long maxNodes = 2000000, bool undoBound = true);
