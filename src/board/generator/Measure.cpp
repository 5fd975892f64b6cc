/*
 * Measures how hard a finished level is by solving it from its stored states and, in hard mode,
 * from a set of random scrambles. The constructor prepares all starting states, Search solves one
 * of them into its own slot, and Figures sums up the slots. Every search must therefore have run
 * before Figures is called, as Measure does.
 */
#include "board/generator/Measure.h"

#include <algorithm>
#include <cmath>

// Keeps a pointer to the level, which must outlive this object. Slot 0 holds the stored states and
// slot k the k-th scramble, whose undo count is at k − 1.
Measurement::Measurement(const Level& level, int index, bool hard, int samples, std::uint64_t seed, long maxNodes, bool undoBound)
    : level_(&level), hard_(hard), undoBound_(undoBound), board_(MakeBoard(level.grid, hard, level.firstLine))
{
    limits_.maxNodes = maxNodes;
    const BoardStates stored = board_.InitialStates();
    from_.reserve(static_cast<std::size_t>(1 + (hard ? std::max(samples, 0) : 0)));
    from_.push_back(stored);
    results_.resize(1);
    if (!hard) return;
    // The seed depends on the level index, so the same arguments give the same scrambles again.
    LevelRng rng(seed ^ (0x9E37u * static_cast<std::uint64_t>(index + 1)));
    for (int k = 0; k < samples; ++k) {
        from_.push_back(Scramble(board_, level.grid, rng));
        const BoardStates& s = from_.back();
        // Turning every unit back is a known answer; the search looks only for cheaper ones.
        int undo = 0;
        for (int c = 0; c < kBoardCells; ++c)
            undo += TapsBetween(board_.cells[static_cast<std::size_t>(c)].kind, s[static_cast<std::size_t>(c)],
                                stored[static_cast<std::size_t>(c)]);
        undo_.push_back(undo);
    }
    results_.resize(from_.size());
}

void Measurement::Search(int k)
{
    SolveLimits limits = limits_;
    // With an undo count of 12 the search may use 11 taps at most; if it finds nothing, Figures
    // falls back on the 12.
    if (k > 0 && undoBound_) limits.maxTaps = undo_[static_cast<std::size_t>(k - 1)] - 1;
    results_[static_cast<std::size_t>(k)] = Solve(board_, from_[static_cast<std::size_t>(k)], limits);
}

LevelFigures Measurement::Figures() const
{
    LevelFigures f;
    const Level& lvl = *level_;
    const Board& b = board_;
    f.counted = b.countedTotal;
    f.mechanisms = MechanismCount(lvl.grid);
    const SolveResult& first = results_[0];
    if (!hard_) {
        const BoardStates& init = from_[0];
        f.launchAloneWins = Run(b, init, Plan(b, init)).won;
        f.exhausted = first.exhausted;
        f.solvable = first.solvable;
        f.perfect = first.perfect;
        f.minTaps = first.minTaps;
        f.nodes = first.nodes;
        f.hintPerfect = HintGivesPerfectClear(lvl.grid, lvl.winIndex, lvl.winArray, lvl.firstLine);
        return f;
    }
    // Four counted units still get 10 taps, seven get 14.
    f.budget = std::max(10, 2 * b.countedTotal);
    const int n = ScrambledCount(lvl.grid);
    f.boundPlus5 = UndoShare(n, f.budget + 5);
    f.boundPlus10 = UndoShare(n, f.budget + 10);
    f.exhausted = first.exhausted;
    f.solvable = first.solvable;
    // A hard level is stored solved, so it must clear perfectly without a tap.
    f.perfect = first.perfect && first.minTaps == 0;
    f.nodes = first.nodes;
    const int samples = Searches() - 1;
    int plain = 0, plus5 = 0, plus10 = 0, won = 0;
    double sum = 0.0;
    for (int k = 0; k < samples; ++k) {
        const BoardStates& s = from_[static_cast<std::size_t>(k + 1)];
        const SolveResult& r = results_[static_cast<std::size_t>(k + 1)];
        if (Run(b, s, Plan(b, s)).won) ++won;
        f.nodes += r.nodes;
        f.exhausted = f.exhausted || r.exhausted;
        // Without the undo count an unsolved sample has no tap number. It still counts in the
        // divisor, so it lowers the shares.
        if (!undoBound_ && !r.perfect) continue;
        const int taps = r.perfect ? r.minTaps : undo_[static_cast<std::size_t>(k)];
        sum += taps;
        f.maxTaps = std::max(f.maxTaps, taps);
        if (taps <= f.budget) ++plain;
        if (taps <= f.budget + 5) ++plus5;
        if (taps <= f.budget + 10) ++plus10;
    }
    f.samples = samples;
    if (samples > 0) {
        f.meanTaps = sum / samples;
        f.minTaps = static_cast<int>(std::lround(f.meanTaps));
        f.sharePlain = static_cast<double>(plain) / samples;
        f.sharePlus5 = static_cast<double>(plus5) / samples;
        f.sharePlus10 = static_cast<double>(plus10) / samples;
        // Takes more than half of the samples: 5 wins out of 10 are not enough.
        f.launchAloneWins = won * 2 > samples;
    }
    return f;
}

LevelFigures Measure(const Level& lvl, int index, bool hard, int samples, std::uint64_t seed, long maxNodes,
                     bool undoBound)
{
    Measurement m(lvl, index, hard, samples, seed, maxNodes, undoBound);
    for (int k = 0; k < m.Searches(); ++k) m.Search(k);
    return m.Figures();
}
