/*
 * Judges a level catalogue by its grids and the solver figures stored with them, and gathers the
 * verdict as text. One pass takes each level in normal and hard mode, a second fits the difficulty
 * curve page by page. Broken rules go through Out into the summary being returned and do not stop
 * the run, so one call reports them all. The figures are only read here, so they must be filled in
 * beforehand. Totals for the closing lines build up alongside.
 */
#include "Checks.h"

#include <algorithm>
#include <cstdio>

namespace {

// True for 0, 10, 20 up to 100, and for 105; level 110 is an ordinary one.
bool IsTeachingLevel(int L) { return (L % 10 == 0 && L <= 100) || L == 105; }
bool IsFixedRow(int L) { return L <= 2 || L == 50; }

struct Out {
    // A reference, so failures land directly in the summary that CheckCatalogue returns.
    CheckSummary& s;
    void Fail(const char* mode, int L, const std::string& what)
    {
        s.failures += 1;
        char buf[64];
        // Only the short prefix goes through the fixed buffer. The message is appended as a
        // string, so its length is free and a percent sign in it is plain text.
        std::snprintf(buf, sizeof buf, "FAIL %s %3d: ", mode, L);
        s.text += buf + what + "\n";
    }
};

// First unit: present, in the launch column, not a teleport, stone slot or core.
std::string FirstUnitProblem(const Board& b)
{
    // A negative index means no unit, so this test has to come before the cell lookup. The first
    // problem met is the one returned; an empty string means none.
    if (b.firstCell < 0) return "no first unit";
    const DecodedCell& d = b.cells[static_cast<std::size_t>(b.firstCell)];
    if (d.teleportColour) return "first unit is a teleport";
    if (d.createID == 0) return "first unit is a stone slot";
    if (d.kind == kKindCore) return "first unit is the core";
    return {};
}

bool HasCore(const LevelGrid& g)
{
    for (const auto& line : g)
        for (int c : line)
            if (DecodeCell(c).kind == kKindCore) return true;
    return false;
}

}  // namespace

CheckSummary CheckCatalogue(const Catalogue& cat)
{
    CheckSummary sum;
    Out out{sum};
    int nPerfect = 0, nHint = 0, hPerfect = 0, hBudget = 0, hBudgetPages = 0;
    // The minima start at 1, the largest possible share, so the first level measured replaces
    // them.
    double hShare = 0, hShare5 = 0, hShare10 = 0, minShare5 = 1, minShare10 = 1;
    long nodes = 0;
    for (int L = 0; L < kLevelCount; ++L) {
        const Level& n = cat.normal[static_cast<std::size_t>(L)];
        const Level& h = cat.hard[static_cast<std::size_t>(L)];
        const LevelFigures& nf = n.fig;
        const LevelFigures& hf = h.fig;
        nodes += nf.nodes + hf.nodes;
        // Normal mode.
        const Board nb = MakeBoard(n.grid, false, n.firstLine);
        if (!HasCore(n.grid)) out.Fail("normal", L, "no core");
        if (auto p = FirstUnitProblem(nb); !p.empty()) out.Fail("normal", L, p);
        if (n.firstLine != NormalFirstLine(n.grid)) out.Fail("normal", L, "first-line entry is not the lowest unit line");
        if (!nf.perfect) out.Fail("normal", L, "solver finds no perfect clear");
        else ++nPerfect;
        if (!nf.hintPerfect) out.Fail("normal", L, "win array and win-index grid do not give a perfect clear");
        else ++nHint;
        if (nf.launchAloneWins) out.Fail("normal", L, "won by the launch alone");
        if (nf.minTaps == 0) out.Fail("normal", L, "initial states already solved");
        // Hard mode.
        const Board hb = MakeBoard(h.grid, true, h.firstLine);
        if (!HasCore(h.grid)) out.Fail("hard", L, "no core");
        if (auto p = FirstUnitProblem(hb); !p.empty()) out.Fail("hard", L, p);
        // On a hard grid the lines after the first unit's must hold code 0 in the launch column;
        // each other code is reported separately.
        for (int line = h.firstLine + 1; line < kBoardLines; ++line)
            if (h.grid[static_cast<std::size_t>(line)][kLaunchColumn] != 0) out.Fail("hard", L, "launch column below the first unit not free");
        if (!hf.perfect) out.Fail("hard", L, "stored states are not a perfect clear");
        else ++hPerfect;
        if (hf.samples > 0 && hf.sharePlus10 < 1.0 && !HardPageHasStepLimit(L) && hf.sharePlus10 == 0.0)
            out.Fail("hard", L, "no sampled scramble solvable");
        if (HardPageHasStepLimit(L)) {
            // Counts levels, not pages: it is the divisor for the mean shares below.
            ++hBudgetPages;
            hShare += hf.sharePlain;
            hShare5 += hf.sharePlus5;
            hShare10 += hf.sharePlus10;
            minShare5 = std::min(minShare5, hf.sharePlus5);
            minShare10 = std::min(minShare10, hf.sharePlus10);
            // Both bars must hold for the level to count. The better of the sampled and exact
            // share is taken: 0.88 sampled with 0.93 exact passes the 0.90 bar.
            bool ok = true;
            // The exact undo share is a lower bound of the true share; the sampled one estimates it.
            if (std::max(hf.sharePlus5, hf.boundPlus5) < 0.90) {
                out.Fail("hard", L, "under 90 % of scrambles solvable within budget + 5");
                ok = false;
            }
            if (std::max(hf.sharePlus10, hf.boundPlus10) < 0.99) {
                out.Fail("hard", L, "under 99 % of scrambles solvable within budget + 10");
                ok = false;
            }
            if (ok) ++hBudget;
        }
        // A tie fails too: mean taps of 5.0 against a normal minimum of 5 is not harder. Without
        // samples there is no mean to compare.
        if (hf.samples > 0 && !(hf.meanTaps > nf.minTaps))
            out.Fail("hard", L, "not harder than normal (mean taps " + std::to_string(hf.meanTaps) + " vs " +
                                    std::to_string(nf.minTaps) + ")");
    }
    // The curve: over each page the levels other than the teaching level and the fixed rows rise
    // (least-squares slope of minimum taps above 0, of counted units not below 0); a teaching
    // level is easier than the level before it.
    int risingPages = 0;
    for (int page = 0; page < 15; ++page) {
        double n = 0, sx = 0, st = 0, sc = 0, sxx = 0, sxt = 0, sxc = 0;
        for (int L = page * 10; L < page * 10 + 10; ++L) {
            const LevelFigures& f = cat.normal[static_cast<std::size_t>(L)].fig;
            // Level 0 has no level before it, so the lookup at L - 1 must skip it.
            if (IsTeachingLevel(L) && L > 0) {
                const LevelFigures& b = cat.normal[static_cast<std::size_t>(L - 1)].fig;
                if (!(f.minTaps < b.minTaps)) out.Fail("normal", L, "teaching level not easier than the level before");
            }
            // Left out of the fit only. The first page thus rests on levels 3 to 9, and page 11
            // loses levels 100 and 105.
            if (IsTeachingLevel(L) || IsFixedRow(L)) continue;
            const double x = L % 10;
            n += 1;
            sx += x;
            st += f.minTaps;
            sc += f.counted;
            sxx += x * x;
            sxt += x * f.minTaps;
            sxc += x * f.counted;
        }
        // Positive once two different positions are counted. For positions 3 to 9 it is 7 * 280 -
        // 42 * 42 = 196.
        const double den = n * sxx - sx * sx;
        const double slopeTaps = den > 0 ? (n * sxt - sx * st) / den : 0.0;
        const double slopeCounted = den > 0 ? (n * sxc - sx * sc) / den : 0.0;
        char buf[160];
        std::snprintf(buf, sizeof buf, "page %d: taps slope %.2f per level, counted slope %.2f", page + 1, slopeTaps,
                      slopeCounted);
        // Flat taps fail, while a flat unit count passes. The failure is listed under the page's
        // first level: page 3 in the text appears as level 20.
        if (slopeTaps <= 0.0 || slopeCounted < 0.0) out.Fail("normal", page * 10, std::string(buf) + ": not rising");
        else ++risingPages;
    }
    char buf[512];
    // With no step-limit level the means print as 0 rather than dividing by zero, and the minima
    // keep their starting 1.
    std::snprintf(buf, sizeof buf,
                  "normal: %d/150 perfect clear found by the solver, %d/150 win arrays are real hints, %d/15 pages rise\n"
                  "hard:   %d/150 stored states perfect; step-limit levels %d/%d meet the budget shares\n"
                  "        mean share within budget %.3f, +5 %.3f (min %.3f), +10 %.3f (min %.3f); %ld solver nodes\n",
                  nPerfect, nHint, risingPages, hPerfect, hBudget, hBudgetPages, hBudgetPages ? hShare / hBudgetPages : 0.0,
                  hBudgetPages ? hShare5 / hBudgetPages : 0.0, minShare5, hBudgetPages ? hShare10 / hBudgetPages : 0.0,
                  minShare10, nodes);
    sum.text += buf;
    return sum;
}
