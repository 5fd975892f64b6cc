#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "board/generator/Measure.h"
#include "board/levels/LevelTables.h"
#include "board/rules/LevelCatalog.h"
#include "board/rules/LevelRng.h"
#include "OrderedSearches.h"
#include "WorkerPool.h"

namespace {

// Node budget of one search while generating: a level the solver needs more for is redrawn.
constexpr long kGenNodes = 20000;
// Node budget of one scramble's search when a big hard board is measured a second time.
constexpr long kHardRetryNodes = 200000;

LevelGrid Rows(std::initializer_list<std::array<int, 5>> lines, int fill)
{
    LevelGrid g{};
    for (auto& l : g) l.fill(fill);
    int i = 2;
    for (const auto& l : lines) g[static_cast<std::size_t>(i++)] = l;
    return g;
}

// The rows the game's tutorial and book are written for.
bool FixedNormal(int L, Level& out)
{
    // Stands for an empty cell of a normal board. In these rows 61 is the core, 0 a stone, 1000
    // the teleport of colour 1, and 101 a unit linked to it.
    const int E = -1;
    switch (L) {
    case 0:
        out.grid = Rows({{E, E, 61, E, E}, {E, E, 4, E, E}, {E, E, E, E, E}}, E);
        out.winIndex = Rows({{E, E, 1, E, E}, {E, E, 1, E, E}, {E, E, E, E, E}}, E);
        break;
    case 1:
        out.grid = Rows({{E, 1, 61, E, E}, {E, 1, E, E, E}, {E, 1, 3, E, E}}, E);
        out.winIndex = Rows({{E, 2, 1, 1, E}, {E, 1, 1, 1, E}, {E, 1, 4, 1, E}}, E);
        break;
    case 2:
        out.grid = Rows({{E, 0, 61, 0, E}, {E, 0, 0, 8, E}, {E, 0, 8, E, E}}, E);
        out.winIndex = Rows({{E, 1, 1, 1, E}, {E, 1, 1, 4, E}, {E, 1, 1, E, E}}, E);
        break;
    case 50:
        out.grid = Rows({{E, 0, 1000, 0, E}, {E, 0, 61, 0, E}, {E, 0, 101, 0, E}}, E);
        out.winIndex = Rows({{E, 1, 1, 1, E}, {E, 1, 1, 1, E}, {E, 1, 3, 1, E}}, E);
        break;
    // Returning false leaves the level to the search. The set of cases here must match IsFixedRow
    // in Checks.cpp and the exclusion in finishNormal.
    default: return false;
    }
    out.winArray = FixedHint(L);
    out.firstLine = NormalFirstLine(out.grid);
    return true;
}

bool FixedHard(int L, Level& out)
{
    LevelGrid g{};
    // Cells without a unit hold 0 in hard mode, where a normal board has −1.
    for (auto& l : g) l.fill(0);
    switch (L) {
    case 0:
        g[2][2] = 61;
        g[3][2] = 1;
        break;
    case 1: g = Rows({{0, 0, 6, 0, 0}, {0, 5, 61, 4, 0}, {0, 0, 8, 0, 0}}, 0); break;
    case 10:
        g[2][2] = 61;
        g[4][2] = 9;
        break;
    default: return false;
    }
    out.grid = g;
    out.winIndex = g;
    out.firstLine = HardFirstLine(g);
    return true;
}

}  // namespace

void MeasureCatalogue(Catalogue& cat, int samples, WorkerPool& pool)
{
    // Every search of every level is one job; the hard levels' come first, the last (largest)
    // levels' first of all, so the longest searches do not start at the end.
    std::vector<Measurement> levels;
    levels.reserve(2 * kLevelCount);
    for (int L = kLevelCount - 1; L >= 0; --L)
        levels.emplace_back(cat.hard[static_cast<std::size_t>(L)], L, true, samples, cat.seed, 2000000, true);
    for (int L = kLevelCount - 1; L >= 0; --L)
        levels.emplace_back(cat.normal[static_cast<std::size_t>(L)], L, false, 0, cat.seed, 2000000, true);
    // Pairs of a place in levels and a search number. The list is complete before the pool starts,
    // so the jobs only read it.
    std::vector<std::pair<int, int>> jobs;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        for (int k = 0; k < levels[static_cast<std::size_t>(i)].Searches(); ++k) jobs.push_back({i, k});
    pool.For(static_cast<int>(jobs.size()), [&](int j) {
        levels[static_cast<std::size_t>(jobs[static_cast<std::size_t>(j)].first)].Search(jobs[static_cast<std::size_t>(j)].second);
    });
    // Both loops above filled the vector from the last level down, hard first: with 150 levels,
    // hard level 149 is entry 0 and normal level 149 is entry 150.
    for (int L = kLevelCount - 1, i = 0; L >= 0; --L, ++i) {
        cat.hard[static_cast<std::size_t>(L)].fig = levels[static_cast<std::size_t>(i)].Figures();
        cat.normal[static_cast<std::size_t>(L)].fig = levels[static_cast<std::size_t>(i + kLevelCount)].Figures();
    }
}

namespace {

// A candidate of a level's search, made and read in order by the search, measured on any thread.
struct Candidate {
    Attempt attempt;
    int index = 0;
    bool retried = false;   // hard: measured a second time with the larger search
};
using Searches = OrderedSearches<Candidate>;

// The highest taps and counted units among the earlier levels that shape the curve; the next
// ordinary level must reach both.
struct NormalCurve {
    int prevTaps = 0, prevCounted = 0;
};

// What a level's search keeps: its own random source and plan, the fallback so far, the level taken.
struct LevelSearch {
    // Members are initialised in the order they are declared, and PlanFor draws from rng, so rng
    // must stay declared before full.
    LevelSearch(int level, bool hard, std::uint64_t s, std::uint64_t rngSeed)
        : L(level), seed(s), rng(rngSeed), full(PlanFor(level, hard, rng))
    {
    }
    int L;
    std::uint64_t seed;
    LevelRng rng;
    LevelPlan full;
    Level fallback, out;
    bool have = false, done = false;
};

// One normal level's search. Its candidates depend on their number only; which one is taken rests
// on the curve of the levels before it (and a teaching level on the level before it).
struct NormalSearch : LevelSearch {
    // The level number in the stream's seed gives each level other draws, and HardSearch mixes
    // differently, so the two modes of one level do not share a stream.
    NormalSearch(int level, std::uint64_t s)
        : LevelSearch(level, false, s, LevelRng::Mix(s) ^ static_cast<std::uint64_t>(level * 7919 + 1))
    {
    }
    // Every 1500 attempts the plan shrinks by a round; with the limit of 4500 that makes rounds 0
    // to 2. It draws from the shared stream, so attempts must be made in order.
    Candidate Make(int i) { return Candidate{TryNormal(Relaxed(full, i / 1500), rng), i, false}; }
    // With a fallback found, the search ends at attempt 1500: later ones are never read.
    bool Ahead(int i) const { return !(have && i >= 1500); }
    void MeasureOne(Candidate& c) const
    {
        // Uses the small node budget; a level whose search runs out of it is marked exhausted, and
        // Read refuses it.
        if (c.attempt.ok) c.attempt.level.fig = Measure(c.attempt.level, L, false, 0, seed, kGenNodes, false);
    }
    // Reads attempt i; whether the search goes on.
    bool Read(int i, const Candidate& c, const NormalCurve& curve, const Level& before)
    {
        const Attempt& a = c.attempt;
        if (a.ok) {
            const LevelFigures& f = a.level.fig;
            // A candidate must be fully searched, clear perfectly, have a working hint and need at
            // least one tap before it can even be a fallback.
            if (!(f.exhausted || !f.perfect || !f.hintPerfect || f.launchAloneWins)) {
                // Closest to the curve so far, in case no attempt meets it.
                if (!have || (full.teaching ? f.minTaps < fallback.fig.minTaps : f.minTaps > fallback.fig.minTaps)) {
                    fallback = a.level;
                    have = true;
                }
                // An ordinary level must not fall below the curve in taps or in units: after 9
                // taps and 12 units, 9 and 12 is taken, while 10 and 11 can only be a fallback. A
                // teaching level is compared with the level just before it and must need fewer
                // taps.
                bool good = true;
                if (full.teaching && L > 0)
                    good = f.minTaps < before.fig.minTaps && f.counted <= before.fig.counted;
                else
                    good = f.minTaps >= curve.prevTaps && f.counted >= curve.prevCounted;
                if (good) {
                    out = a.level;
                    done = true;
                }
            }
        }
        // Stops after attempt 1499 if a fallback exists; otherwise the smaller plans get their
        // turn.
        return !done && !(have && i + 1 >= 1500);
    }
};

// One hard level's search, which must beat its normal level. From attempt 1500 on a candidate's
// plan depends on whether a level was found before it: once one was, that stays so; until then
// such a candidate is only made once the ones before it are read.
struct HardSearch : LevelSearch {
    HardSearch(int level, std::uint64_t s)
        : LevelSearch(level, true, s, LevelRng::Mix(s + 1) ^ static_cast<std::uint64_t>(level * 104729 + 7))
    {
    }
    bool Ahead(int i) const { return i < 1500 || have; }
    Candidate Make(int i)
    {
        // With a level found but none harder than normal, try bigger boards instead of smaller.
        LevelPlan plan = Relaxed(full, have ? 0 : std::min(2, i / 1500));
        // Adds two units per round: a plan of 18 at attempt 3200 is in round 2 and asks for 22.
        // The cap is 31 units, and 33 from attempt 4500 on.
        if (have && i >= 1500) plan.counted = std::min(i < 4500 ? 31 : 33, full.counted + 2 * (i / 1500));
        Candidate c{TryHard(plan, rng), i, false};
        if (c.attempt.ok) {
            const int n = ScrambledCount(c.attempt.level.grid);
            const Board b = MakeBoard(c.attempt.level.grid, true, c.attempt.level.firstLine);
            const int budget = std::max(10, 2 * b.countedTotal);
            // A cheap filter ahead of the solver, stricter than the 90 % and 99 % of the final
            // check. With 18 counted units the budget is 36; if 17 get scrambled, undoing takes 34
            // + k taps, so budget + 5 allows k up to 7, about 31 % of cases, and the board is
            // dropped.
            if (HardPageHasStepLimit(L) && (UndoShare(n, budget + 5) < 0.95 || UndoShare(n, budget + 10) < 0.995))
                c.attempt.ok = false;
        }
        return c;
    }
    void MeasureOne(Candidate& c) const
    {
        Attempt& a = c.attempt;
        if (!a.ok) return;
        a.level.fig = Measure(a.level, L, true, 16, seed, kGenNodes, false);
        // The bigger boards of the later rounds outgrow the quick search: measure those as the
        // check does, looking only for answers cheaper than undoing the scramble, with a larger
        // budget, instead of dropping every one of them. Such a board must beat the normal
        // level to be taken; as a mere fallback it is not worth its solving time.
        c.retried = a.level.fig.exhausted && c.index >= 1500;
        // Seed and level number are unchanged, so the second measuring meets the same 16
        // scrambles.
        if (c.retried) a.level.fig = Measure(a.level, L, true, 16, seed, kHardRetryNodes, true);
    }
    bool Read(const Candidate& c, const Level& normal)
    {
        const Attempt& a = c.attempt;
        if (!a.ok) return true;
        const LevelFigures& f = a.level.fig;
        // Each sampled scramble must be solvable within budget + 10, or the board is passed over.
        if (f.exhausted || !f.perfect || f.sharePlus10 < 1.0) return true;
        if (!c.retried && (!have || f.meanTaps > fallback.fig.meanTaps)) {
            fallback = a.level;
            have = true;
        }
        // Must beat the normal level's taps outright but may equal its number of units. If no
        // candidate does, the search runs to its limit and the fallback with the highest mean is
        // used.
        if (f.meanTaps > normal.fig.minTaps && f.counted >= normal.fig.counted) {
            out = a.level;
            done = true;
        }
        return !done;
    }
};

}  // namespace

// Sets up one search per level and mode, runs them together on the pool and returns the finished
// catalogue. Without a pool a single-worker one is used. The callbacks hold references to local
// variables here, so they must not be called once this function has returned.
Catalogue Generate(std::uint64_t seed, std::vector<std::string>* log, WorkerPool* pool)
{
    WorkerPool alone(1);
    WorkerPool& workers = pool ? *pool : alone;
    Catalogue cat;
    cat.seed = seed;
    for (int L = 0; L < kLevelCount; ++L) cat.background[static_cast<std::size_t>(L)] = LevelTables::background[static_cast<std::size_t>(L)];

    // Every level is a search; a normal level is read once the one before it is done (it rests
    // on their curve), a hard level once its normal level is. The normal levels rank first: they
    // are a chain, and the hard levels (largest first) fill the threads they leave free.
    Searches searches(2 * workers.Threads(), 4);
    // Tells which normal levels are finished; the ready callbacks read it to release the next
    // normal level and the hard level of the same number.
    std::array<bool, kLevelCount> normalDone{}, hardFixed{};
    std::array<std::string, kLevelCount> notes{};
    // Held by pointer because the callbacks keep references to the searches: when the vector
    // grows, the objects stay where they are.
    std::vector<std::unique_ptr<NormalSearch>> normal;
    std::vector<std::unique_ptr<HardSearch>> hard;
    NormalCurve curve;   // of the levels done so far, as the next level reads it
    // Must be called in level order, which the ready chain ensures, since the curve is carried
    // from one level to the next.
    const auto finishNormal = [&](int L, const Level& out) {
        cat.normal[static_cast<std::size_t>(L)] = out;
        // Teaching and hand-written levels would distort the curve, so they leave it as it is.
        if (!IsTeaching(L) && !(L < 3 || L == 50)) {
            curve.prevTaps = std::max(curve.prevTaps, out.fig.minTaps);
            curve.prevCounted = std::max(curve.prevCounted, out.fig.counted);
        }
        normalDone[static_cast<std::size_t>(L)] = true;
        const int next = L + 1;
        // Early pages start again from 0. From level 110 on, 20 taps and 25 units at the end of a
        // page become a floor of 12 and 23.
        if (next % 10 == 0) {
            // A page without a new mechanism starts a little below where the last one ended.
            curve.prevTaps = next > 100 ? curve.prevTaps * 6 / 10 : 0;
            curve.prevCounted = next > 100 ? curve.prevCounted - 2 : 0;
        }
    };
    // Level 0 asks for level −1 and is ready at once.
    const auto readyAfter = [&](int L) { return [&normalDone, L] { return L < 0 || normalDone[static_cast<std::size_t>(L)]; }; };
    for (int L = 0; L < kLevelCount; ++L) {
        Searches::Search s;
        s.ready = readyAfter(L - 1);
        Level fixed;
        if (FixedNormal(L, fixed)) {
            // A hand-written level has no attempts, only this last step. The callback owns a copy
            // of the level, and mutable lets it fill in the figures.
            s.finish = [&finishNormal, fixed, L, seed]() mutable {
                fixed.fig = Measure(fixed, L, false, 0, seed);
                finishNormal(L, fixed);
            };
            searches.Add(std::move(s));
            continue;
        }
        normal.push_back(std::make_unique<NormalSearch>(L, seed));
        NormalSearch& n = *normal.back();
        s.limit = 4500;
        s.make = [&n](int i) { return n.Make(i); };
        s.ahead = [&n](int i) { return n.Ahead(i); };
        s.measure = [&n](Candidate& c) { n.MeasureOne(c); };
        // By the time this runs the level before is finished, so its figures are there for a
        // teaching level to compare with.
        s.read = [&n, &curve, &cat, L](int i, const Candidate& c) {
            return n.Read(i, c, curve, cat.normal[static_cast<std::size_t>(std::max(0, L - 1))]);
        };
        s.finish = [&n, &finishNormal, log, L] {
            if (!n.done) {
                if (log) log->push_back("normal " + std::to_string(L) + ": curve constraint not met");
                n.out = n.fallback;
            }
            if (log) std::fprintf(stderr, "normal %d: taps %d counted %d\n", L, n.out.fig.minTaps, n.out.fig.counted);
            finishNormal(L, n.out);
        };
        searches.Add(std::move(s));
    }
    // Goes from the last level down, so the largest hard boards are offered first as their normal
    // levels finish.
    for (int L = kLevelCount - 1; L >= 0; --L) {
        const std::size_t i = static_cast<std::size_t>(L);
        Searches::Search s;
        s.ready = readyAfter(L);
        Level fixed;
        if (FixedHard(L, fixed)) {
            hardFixed[i] = true;
            s.finish = [&cat, fixed, L, i, seed]() mutable {
                fixed.fig = Measure(fixed, L, true, 32, seed);
                cat.hard[i] = fixed;
            };
            searches.Add(std::move(s));
            continue;
        }
        hard.push_back(std::make_unique<HardSearch>(L, seed));
        HardSearch& h = *hard.back();
        // Six rounds of 1500 attempts, twice the normal limit, which leaves room for the bigger
        // boards tried once a fallback exists.
        s.limit = 9000;
        s.make = [&h](int k) { return h.Make(k); };
        s.ahead = [&h](int k) { return h.Ahead(k); };
        s.measure = [&h](Candidate& c) { h.MeasureOne(c); };
        s.read = [&h, &cat, i](int, const Candidate& c) { return h.Read(c, cat.normal[i]); };
        // Hard levels may finish in any order, so the message is parked in the level's own slot
        // and copied to the log in level order after the run.
        s.finish = [&h, &cat, &notes, L, i] {
            if (!h.done) {
                notes[i] = "hard " + std::to_string(L) + ": no level harder than normal";
                h.out = h.fallback;
            }
            cat.hard[i] = h.out;
        };
        searches.Add(std::move(s));
    }
    // Returns with the levels of both modes stored in the catalogue; the loop below only reports.
    searches.Run(workers);

    for (int L = 0; L < kLevelCount && log; ++L) {
        const std::size_t i = static_cast<std::size_t>(L);
        if (!notes[i].empty()) log->push_back(notes[i]);
        if (!hardFixed[i]) std::fprintf(stderr, "hard %d: mean taps %.1f counted %d\n", L, cat.hard[i].fig.meanTaps, cat.hard[i].fig.counted);
    }
    return cat;
}

// Reads the stored catalogue into the same form Generate returns, with the figures still
// unmeasured. MeasureCatalogue has to fill them in before CheckCatalogue can judge the levels.
Catalogue FromTables()
{
    Catalogue cat;
    // Measuring seeds its scrambles from this value, so repeated runs on the tables give the same
    // figures.
    cat.seed = LevelTables::seed;
    for (int L = 0; L < kLevelCount; ++L) {
        Level& n = cat.normal[static_cast<std::size_t>(L)];
        n.grid = LevelCatalog::NormalGrid(L);
        n.winIndex = LevelCatalog::WinIndexGrid(L);
        n.winArray = LevelCatalog::WinArray(L);
        n.firstLine = LevelCatalog::FirstLine(L, false, n.grid);
        Level& h = cat.hard[static_cast<std::size_t>(L)];
        h.grid = LevelCatalog::HardGrid(L);
        // As in TryHard, the hard grid holds the solved states and doubles as its own answer grid.
        h.winIndex = h.grid;
        h.firstLine = LevelCatalog::FirstLine(L, true, h.grid);
        cat.background[static_cast<std::size_t>(L)] = LevelCatalog::Background(L);
    }
    return cat;
}
