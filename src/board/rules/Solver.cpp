#include "board/rules/Solver.h"

namespace {

// The one must be 64 bits wide, since cell indices run to 34.
inline std::uint64_t Bit(int cell) { return std::uint64_t{1} << cell; }

// States whose targets a search works out once: every state a unit has, and 0.
constexpr int kKeptStates = 8;

struct Search {
    const Board& board;
    const BoardStates& from;
    SolveLimits limits;
    SolveResult result;
    BoardStates states{};
    std::uint64_t spoilers = 0;       // stone slots and teleports: a hit on them counts as fired
    std::uint64_t anyReach[kBoardCells]{};  // union of targets over every state of a unit
    std::uint64_t targets[kBoardCells][kKeptStates]{};  // TargetMask of each cell and state
    bool hasLauncher = false;
    std::uint64_t launchers = 0;
    std::uint64_t units = 0;  // cells whose unit can light
    bool enough = false;      // a clear within limits.enough was found

    std::uint64_t Targets(int cell, int state) const
    {
        return state >= 0 && state < kKeptStates ? targets[cell][state] : TargetMask(board, cell, state);
    }

    bool Free(int cell) const
    {
        const DecodedCell& d = board.cells[static_cast<std::size_t>(cell)];
        return IsTurnableKind(d.kind) && !d.locked;
    }

    // Upper bound of what the board can still light: decided and fixed units fire as set, free
    // undecided ones in any of their states.
    std::uint64_t Reachable(std::uint64_t lit, std::uint64_t decided) const
    {
        std::uint64_t reach = lit, done = 0;
        while (reach & ~done) {
            const int cell = __builtin_ctzll(reach & ~done);
            done |= Bit(cell);
            const DecodedCell& d = board.cells[static_cast<std::size_t>(cell)];
            if (!IsTurnableKind(d.kind)) continue;
            if (Free(cell) && !(decided & Bit(cell)))
                reach |= anyReach[cell];
            else
                reach |= Targets(cell, states[static_cast<std::size_t>(cell)]);
        }
        return reach;
    }

    // A perfect clear lights every counted unit. A lit random launcher may add one unit the pass
    // cannot reach (the aim settles on the last dark one), and the pass goes on from there.
    bool CanStillLightAll(std::uint64_t lit, std::uint64_t decided) const
    {
        const std::uint64_t reach = Reachable(lit, decided);
        std::uint64_t missing = board.countedMask & ~reach;
        if (!missing) return true;
        if (!hasLauncher || !(reach & launchers)) return false;
        // Tries each dark unit as the star's one extra hit: if A and B are missing and A can reach
        // B, a star on A is enough.
        while (missing) {
            const int cell = __builtin_ctzll(missing);
            missing &= missing - 1;
            if (!(board.countedMask & ~Reachable(reach | Bit(cell), decided))) return true;
        }
        return false;
    }

    void Leaf(int taps)
    {
        const PlanResult plan = Plan(board, states);
        const RunResult run = Run(board, states, plan);
        if (run.won && !run.uncertain) result.solvable = true;
        if (run.won && !run.uncertain && run.perfect && run.GamePerfect(board)) {
            if (!result.perfect || taps < result.minTaps) {
                result.perfect = true;
                result.minTaps = taps;
                result.best = states;
                enough = limits.enough >= 0 && taps <= limits.enough;
            }
        }
    }

    void Visit(std::uint64_t decided, int taps)
    {
        if (enough) return;
        if (++result.nodes > limits.maxNodes) {
            result.exhausted = true;
            return;
        }
        if (result.perfect && taps >= result.minTaps) return;
        PartialPlan pp;
        PlanPartial(board, states, decided, pp);
        if (!CanStillLightAll(pp.lit, decided)) return;
        if (pp.pendingCount == 0) {
            Leaf(taps);
            return;
        }
        const int cell = pp.pending[0];
        const DecodedCell& d = board.cells[static_cast<std::size_t>(cell)];
        const int n = StateCount(d.kind);
        const int start = from[static_cast<std::size_t>(cell)];
        bool idleTried = false;
        for (int cost = 0; cost < n; ++cost) {
            if (result.perfect && taps + cost >= result.minTaps) break;
            if (taps + cost > limits.maxTaps) break;
            const int s = (start - 1 + cost) % n + 1;
            const std::uint64_t hits = Targets(cell, s);
            if (hits & spoilers) continue;
            if ((hits & units & ~pp.lit) == 0) {
                if (idleTried) continue;
                idleTried = true;
            }
            states[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(s);
            Visit(decided | Bit(cell), taps + cost);
        }
        states[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(start);
    }
};

}  // namespace

// Taps only turn forward, so 3 to 1 with four states takes 2. Adding n offsets the negative
// remainder of b − a.
int TapsBetween(int kind, int a, int b)
{
    const int n = StateCount(kind);
    if (n <= 1) return 0;
    return ((b - a) % n + n) % n;
}

SolveResult Solve(const Board& board, const BoardStates& from, const SolveLimits& limits)
{
    Search s{board, from, limits, {}};
    s.states = from;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        for (int st = 0; st < kKeptStates; ++st) s.targets[cell][st] = TargetMask(board, cell, st);
        if (board.child[static_cast<std::size_t>(cell)] < 0) continue;
        const DecodedCell& d = board.cells[static_cast<std::size_t>(cell)];
        if (d.createID == 0 || d.teleportColour != 0) s.spoilers |= Bit(cell);
        if (d.kind == kKindLauncher) {
            s.hasLauncher = true;
            s.launchers |= Bit(cell);
        }
        if (d.kind > 0) s.units |= Bit(cell);
        for (int st = 1; st <= StateCount(d.kind); ++st) s.anyReach[cell] |= s.Targets(cell, st);
    }
    s.Visit(0, 0);
    return s.result;
}
