/*
 * Builds random boards from a plan and keeps one only if its solved states give a perfect clear.
 * Builder starts from one cell of the launch column, picks a state for each turnable unit and
 * places new units where the shots land, so the solution exists before the puzzle. TryNormal then
 * turns some units away from it and records the hint, while TryHard stores the solved board. On
 * failure both return an attempt whose ok is false. The other functions scramble, count and check
 * finished grids.
 */
#include "board/generator/LevelMaker.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "board/rules/LevelCatalog.h"

namespace {

// Cell sets are held in one 64-bit word, so a cell index must stay below 64.
inline std::uint64_t Bit(int cell) { return std::uint64_t{1} << cell; }
inline int LineOf(int cell) { return cell / kBoardColumns; }
inline int ColumnOf(int cell) { return cell % kBoardColumns; }

// ------------------------------------------------------------------ layouts

struct Layout {
    bool hard = false;
    int firstCell = -1;
    std::array<std::int8_t, kBoardCells> kind{};   // −2 empty, −1 teleport, 0 … 18
    std::array<std::int8_t, kBoardCells> state{};  // solved state
    // Colour of the teleport the unit fires through, 0 if it fires from its own cell.
    std::array<std::int8_t, kBoardCells> linked{};
    // Colour of the teleport standing on the cell, 0 for none.
    std::array<std::int8_t, kBoardCells> tele{};
    std::array<std::int8_t, kBoardCells> badge{};
    std::array<bool, kBoardCells> locked{};
    // Indexed by colour 1 … 4, so slot 0 stays unused; −1 means no teleport of that colour yet.
    std::array<int, 5> teleCell{-1, -1, -1, -1, -1};
    // Cells closed to new units: the launch column past the first unit, and teleport cells.
    std::uint64_t forbidden = 0;

    Layout()
    {
        kind.fill(-2);
        state.fill(1);
        linked.fill(0);
        tele.fill(0);
        badge.fill(-1);
        locked.fill(false);
    }
    bool Present(int c) const { return kind[static_cast<std::size_t>(c)] != -2; }
    bool Counted(int c) const { return Present(c) && tele[static_cast<std::size_t>(c)] == 0; }
    // Gives −1 for a link whose teleport is not placed, which Expand treats as failure.
    int Origin(int c) const
    {
        const int col = linked[static_cast<std::size_t>(c)];
        return col ? teleCell[static_cast<std::size_t>(col)] : c;
    }

    // Packs a cell into decimal digits. A teleport of colour 3 is 3000, a link to colour 2 adds
    // 200 to the small id, and a lock adds 10000. A locked secondary unit with badge 7 gives
    // 1000000 + 800000 + 10000 + 60 = 1810060.
    int Code(int c, int st) const
    {
        const std::size_t i = static_cast<std::size_t>(c);
        // HardFirstLine looks for codes other than 0, so empty cells of a hard grid must not be
        // −1.
        if (!Present(c)) return hard ? 0 : -1;
        if (tele[i]) return tele[i] * 1000;
        if (kind[i] == kKindSecondary && badge[i] >= 0)
            return 1000000 + (badge[i] + 1) * 100000 + (locked[i] ? 10000 : 0) + 60;
        int code = SmallIdOf(kind[i], st) + linked[i] * 100;
        if (locked[i]) code += 10000;
        return code;
    }
    LevelGrid Grid(const BoardStates& st) const
    {
        LevelGrid g{};
        for (int c = 0; c < kBoardCells; ++c)
            g[static_cast<std::size_t>(LineOf(c))][static_cast<std::size_t>(ColumnOf(c))] = Code(c, st[static_cast<std::size_t>(c)]);
        return g;
    }
    BoardStates Solved() const
    {
        BoardStates s{};
        for (int c = 0; c < kBoardCells; ++c) s[static_cast<std::size_t>(c)] = state[static_cast<std::size_t>(c)];
        return s;
    }
};

// Cells a unit in a state shoots at, from its origin; -1 entries for targets off the board.
int Targets(int kind, int state, int origin, std::array<int, 4>& out)
{
    int count = 0;
    // The array has four slots, so a kind may report at most four targets per state.
    ForEachTarget(kind, state, LineOf(origin), ColumnOf(origin), [&](int tl, int tr, const FireTarget&) {
        out[static_cast<std::size_t>(count++)] = OnBoard(tl, tr) ? CellIndex(tl, tr) : -1;
    });
    return count;
}

// The vector must not be empty; Range leaves out its upper bound, so the result is a valid index.
template <class T>
const T& Pick(LevelRng& rng, const std::vector<T>& v)
{
    return v[static_cast<std::size_t>(rng.Range(0, static_cast<int>(v.size())))];
}

// In a forced plan the kind is redrawn until it has enough states for the cell: a forced state 3
// turns down a kind with two. At least one kind of the plan must fit, or the loop does not end.
int DrawKind(LevelRng& rng, const LevelPlan& p, int cell)
{
    for (;;) {
        const int k = !p.newKinds.empty() && rng.Chance(45) ? Pick(rng, p.newKinds) : Pick(rng, p.kinds);
        if (!p.forced || p.forcedStates[static_cast<std::size_t>(LineOf(cell))][static_cast<std::size_t>(ColumnOf(cell))] <= StateCount(k))
            return k;
    }
}

// Grows a layout breadth-first from the first unit. Nothing is reset between calls, so a builder
// serves a single Build, and the plan and the random source must outlive it.
struct Builder {
    Builder(const LevelPlan& p, LevelRng& r) : plan(p), rng(r) {}
    const LevelPlan& plan;
    LevelRng& rng;
    Layout lay;
    // Teleports are not included. The value may pass plan.counted, which is an aim and not a
    // limit.
    int countedPlaced = 0;
    bool corePlaced = false;
    bool launcherPlaced = false;
    std::uint64_t targeted = 0;  // cells some placed unit shoots at
    std::vector<int> pendingTele;  // colours still to get a linked unit

    bool Free(int c) const { return !lay.Present(c) && !(lay.forbidden & Bit(c)); }

    void Place(int c, int kind)
    {
        lay.kind[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(kind);
        countedPlaced += 1;
    }

    // Marking the chosen cell as forbidden makes Expand turn down later states that would shoot at
    // it. Nothing changes when no cell qualifies.
    bool PlaceTeleport(int colour)
    {
        std::vector<int> cells;
        for (int c = 0; c < kBoardCells; ++c)
            if (Free(c) && !(targeted & Bit(c)) && ColumnOf(c) != kLaunchColumn) cells.push_back(c);
        if (cells.empty()) return false;
        const int c = Pick(rng, cells);
        lay.kind[static_cast<std::size_t>(c)] = -1;
        lay.tele[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(colour);
        lay.teleCell[static_cast<std::size_t>(colour)] = c;
        lay.forbidden |= Bit(c);
        return true;
    }

    // Kind of a new unit reached by a shot.
    void Spawn(int c, int remaining)
    {
        // The remaining count is taken before this unit is placed, so 1 means the last planned
        // unit. With a launcher in the plan, Build places the core instead.
        if (!corePlaced && !plan.launcher && remaining <= 1) {
            Place(c, kKindCore);
            corePlaced = true;
            return;
        }
        if (plan.launcher && !launcherPlaced && remaining <= 2) {
            Place(c, kKindLauncher);
            launcherPlaced = true;
            return;
        }
        // Once the planned count is reached, a plan with badges fills further cells with secondary
        // units only.
        if (plan.badges && (remaining <= 0 || rng.Chance(plan.hard ? 22 : 12))) {
            Place(c, kKindSecondary);
            lay.badge[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(rng.Range(0, 8));
            return;
        }
        // The unit goes down before its link is chosen, so PlaceTeleport cannot pick the same
        // cell.
        Place(c, DrawKind(rng, plan, c));
        if (!pendingTele.empty() && rng.Chance(70)) {
            const int colour = pendingTele.back();
            // If no cell suits the teleport, the colour stays pending and a later unit can try
            // again.
            if (lay.teleCell[static_cast<std::size_t>(colour)] >= 0 || PlaceTeleport(colour)) {
                lay.linked[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(colour);
                pendingTele.pop_back();
            }
        } else if (!plan.teleColours.empty() && pendingTele.empty() && rng.Chance(20)) {
            const int colour = Pick(rng, plan.teleColours);
            if (lay.teleCell[static_cast<std::size_t>(colour)] >= 0)
                lay.linked[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(colour);
        }
    }

    // Chooses the solved state of a placed unit and spawns what it shoots at.
    bool Expand(int u, std::vector<int>& queue)
    {
        // All states are judged before anything is placed, so a unit without a usable state leaves
        // the layout unchanged.
        const int kind = lay.kind[static_cast<std::size_t>(u)];
        const int n = StateCount(kind);
        const int origin = lay.Origin(u);
        if (origin < 0) return false;
        const int remaining = plan.counted - countedPlaced;
        // Tally of where one state's shots land: empty cells, placed units or forbidden cells.
        // Shots off the board are not counted.
        struct Option {
            int state;
            int fresh;
            int old;
            int wasted;
        };
        std::vector<Option> options;
        for (int s = 1; s <= n; ++s) {
            if (plan.forced && s != plan.forcedStates[static_cast<std::size_t>(LineOf(u))][static_cast<std::size_t>(ColumnOf(u))])
                continue;
            std::array<int, 4> t{};
            const int count = Targets(kind, s, origin, t);
            Option o{s, 0, 0, 0};
            bool ok = true;
            for (int i = 0; i < count && ok; ++i) {
                const int c = t[static_cast<std::size_t>(i)];
                if (c < 0) continue;
                // A linked unit fires from its teleport, so it could hit its own cell.
                if (c == u) { ok = false; break; }
                if (lay.forbidden & Bit(c)) {
                    // Hard mode accepts no shot at a forbidden cell; normal mode rejects only
                    // those at a teleport and marks the others down.
                    if (plan.hard || lay.tele[static_cast<std::size_t>(c)]) ok = false;
                    else o.wasted += 1;
                    continue;
                }
                if (lay.Present(c)) {
                    if (c == lay.firstCell) ok = false;
                    else o.old += 1;
                    continue;
                }
                o.fresh += 1;
            }
            if (ok) options.push_back(o);
        }
        if (options.empty()) return false;
        // Growth wants fresh cells while units are missing; the tail wants none.
        const bool grow = remaining > 0;
        // The random 0 … 5 varies the choice among states of similar worth. With three units
        // missing and no badges, two fresh targets score 10 plus that part, and four score 10 − 30
        // = −20 plus it. Planned locks make old targets worth more, because Build can lock only
        // units hit at least twice.
        auto score = [&](const Option& o) {
            int v = rng.Range(0, 6);
            if (grow) {
                v += o.fresh > 0 ? 10 : 0;
                if (o.fresh > remaining + (plan.badges ? 1 : 0)) v -= 30;
                v += o.old * (plan.locked > 0 ? 3 : -1);
            } else {
                v -= o.fresh * 12;
                v += o.old;
            }
            v -= o.wasted * (plan.hard ? 50 : 4);
            return v;
        };
        // Scoring draws from rng, so each option is scored once and the result kept; on a tie the
        // earlier state stays.
        const Option* best = &options[0];
        int bestScore = score(*best);
        for (std::size_t i = 1; i < options.size(); ++i) {
            const int sc = score(options[i]);
            if (sc > bestScore) {
                bestScore = sc;
                best = &options[i];
            }
        }
        lay.state[static_cast<std::size_t>(u)] = static_cast<std::int8_t>(best->state);
        std::array<int, 4> t{};
        const int count = Targets(kind, best->state, origin, t);
        for (int i = 0; i < count; ++i) {
            const int c = t[static_cast<std::size_t>(i)];
            if (c < 0) continue;
            // Marked even if the cell stays empty, so that later teleports and the core of a
            // launcher plan avoid it.
            targeted |= Bit(c);
            if (lay.Present(c) || (lay.forbidden & Bit(c))) continue;
            // The grow flag was set before the first spawn, so this unit's fresh targets are all
            // filled even if the count is reached halfway.
            if (!grow && !plan.hard && !plan.badges) continue;  // a shot into an empty cell
            Spawn(c, plan.counted - countedPlaced);
            queue.push_back(c);
        }
        return true;
    }

    // Returns false when a required part did not come out: a usable state, a linked unit for every
    // planned colour, the launcher, the core or a first lock. The layout is then only partly
    // filled.
    bool Build()
    {
        // The upper bound is left out, so the drawn line is 3, 4, 5 or 6.
        const int first = plan.firstLine >= 0 ? plan.firstLine : rng.Range(3, 7);
        lay.hard = plan.hard;
        // Keeps the launch column empty past the first unit, so that HardFirstLine, which scans
        // from the last line, stops at this unit.
        for (int line = first + 1; line < kBoardLines; ++line) lay.forbidden |= Bit(CellIndex(line, kLaunchColumn));
        pendingTele = plan.teleColours;
        // Spawn takes colours from the back; reversing makes them come out in plan order.
        std::reverse(pendingTele.begin(), pendingTele.end());
        lay.firstCell = CellIndex(first, kLaunchColumn);
        Place(lay.firstCell, DrawKind(rng, plan, lay.firstCell));
        std::vector<int> queue{lay.firstCell};
        // Expand appends to the queue during this loop and may reallocate it, hence the index and
        // the copied cell.
        for (std::size_t qi = 0; qi < queue.size(); ++qi) {
            const int u = queue[qi];
            if (!IsTurnableKind(lay.kind[static_cast<std::size_t>(u)])) continue;
            if (!Expand(u, queue)) return false;
        }
        if (!pendingTele.empty()) return false;
        if (plan.launcher) {
            if (!launcherPlaced || corePlaced) return false;
            // In a launcher plan the core goes where no unit shoots in the solved states.
            std::vector<int> cells;
            for (int c = 0; c < kBoardCells; ++c)
                if (Free(c) && !(targeted & Bit(c))) cells.push_back(c);
            if (cells.empty()) return false;
            Place(Pick(rng, cells), kKindCore);
            corePlaced = true;
        }
        // The queue can run dry before enough units are placed for Spawn to add the core.
        if (!corePlaced) return false;
        // Locks go on units two shots reach.
        if (plan.locked > 0) {
            // The targeted mask tells only whether a cell is hit, not how often, so hits are
            // counted again from the final states.
            std::array<int, kBoardCells> hits{};
            for (int c = 0; c < kBoardCells; ++c) {
                if (!lay.Present(c) || !IsTurnableKind(lay.kind[static_cast<std::size_t>(c)])) continue;
                std::array<int, 4> t{};
                const int count = Targets(lay.kind[static_cast<std::size_t>(c)], lay.state[static_cast<std::size_t>(c)], lay.Origin(c), t);
                for (int i = 0; i < count; ++i)
                    if (t[static_cast<std::size_t>(i)] >= 0) hits[static_cast<std::size_t>(t[static_cast<std::size_t>(i)])] += 1;
            }
            std::vector<int> cand;
            for (int c = 0; c < kBoardCells; ++c)
                if (hits[static_cast<std::size_t>(c)] >= 2 && lay.Counted(c) && c != lay.firstCell &&
                    lay.kind[static_cast<std::size_t>(c)] != kKindLauncher)
                    cand.push_back(c);
            // Having no candidate fails the layout, but fewer candidates than planned locks is
            // accepted.
            if (cand.empty()) return false;
            for (int k = 0; k < plan.locked && !cand.empty(); ++k) {
                const int i = rng.Range(0, static_cast<int>(cand.size()));
                lay.locked[static_cast<std::size_t>(cand[static_cast<std::size_t>(i)])] = true;
                cand.erase(cand.begin() + i);
            }
        }
        return true;
    }
};


}  // namespace

// Exact share of scrambles undone unit by unit within `limit` taps: each scrambled unit takes
// 3 taps back after one turn, 2 after two, with equal chance.
double UndoShare(int scrambled, int limit)
{
    // If k units need three taps, the total is 2n + k, which happens in binomial(n, k) of 2^n
    // equally likely cases. For two units and a limit of 5, k = 0 and k = 1 fit, giving (1 + 2) /
    // 4 = 0.75.
    double total = 0.0;
    double c = 1.0;  // binomial(n, k)
    for (int k = 0; k <= scrambled; ++k) {
        if (k > 0) c = c * (scrambled - k + 1) / k;
        if (2 * scrambled + k <= limit) total += c;
    }
    return total / std::pow(2.0, scrambled);
}

// Links, locks and badges push a code above 55, so such units are left out. The range must match
// the one in Scramble, or UndoShare gets the wrong number of units.
int ScrambledCount(const LevelGrid& g)
{
    int n = 0;
    for (const auto& line : g)
        for (int c : line)
            if (c >= 1 && c <= 55) ++n;
    return n;
}

// The game's hard-mode scramble (one turn, a second with even chance, codes 1 … 55 only).
BoardStates Scramble(const Board& b, const LevelGrid& g, LevelRng& rng)
{
    BoardStates s = b.InitialStates();
    for (int c = 0; c < kBoardCells; ++c) {
        const int code = g[static_cast<std::size_t>(LineOf(c))][static_cast<std::size_t>(ColumnOf(c))];
        if (code < 1 || code > 55) continue;
        const int kind = b.cells[static_cast<std::size_t>(c)].kind;
        const int n = StateCount(kind);
        // States run 1 … n and wrap: with four states, 4 turns to 4 % 4 + 1 = 1 and a second turn
        // gives 2.
        int st = s[static_cast<std::size_t>(c)] % n + 1;
        if (rng.Range(0, 2) == 0) st = st % n + 1;
        s[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(st);
    }
    return s;
}

bool Clean(const Board& b, const BoardStates& s)
{
    const PlanResult plan = Plan(b, s);
    const RunResult run = Run(b, s, plan);
    return plan.allLit && plan.aimCertain && run.won && !run.uncertain && run.perfect && run.GamePerfect(b);
}

// Checks the solved board first, then turns the hint units back and makes sure the result no
// longer wins untouched.
Attempt TryNormal(const LevelPlan& plan, LevelRng& rng)
{
    Attempt a;
    Builder bld(plan, rng);
    if (!bld.Build()) return a;
    const Layout& lay = bld.lay;
    const BoardStates solved = lay.Solved();
    const LevelGrid solvedGrid = lay.Grid(solved);
    const int firstLine = LineOf(lay.firstCell);
    const Board board = MakeBoard(solvedGrid, false, firstLine);
    if (!Clean(board, solved)) return a;
    // Pick the hint units and scramble them.
    std::vector<int> hint;
    BoardStates initial = solved;
    auto turnable = [&](int cell) {
        const DecodedCell& d = board.cells[static_cast<std::size_t>(cell)];
        return IsTurnableKind(d.kind) && !d.locked;
    };
    const RunResult solvedRun = Run(board, solved, Plan(board, solved));
    // A fixed hint holds unit numbers, so the board must have that many units and the first one
    // must be turnable. Where a teaching level brings new kinds, that unit must be one of them: at
    // level 30 the hint {2} needs unit 2 to be of kind 6.
    if (!plan.fixedHint.empty()) {
        for (int ch : plan.fixedHint)
            if (ch >= board.unitCount) return a;
        const int lead = board.cellOfChild[static_cast<std::size_t>(plan.fixedHint[0])];
        if (!turnable(lead)) return a;
        if (plan.teaching && !plan.newKinds.empty()) {
            const int k = board.cells[static_cast<std::size_t>(lead)].kind;
            if (std::find(plan.newKinds.begin(), plan.newKinds.end(), k) == plan.newKinds.end()) return a;
        }
        hint = plan.fixedHint;
    } else {
        std::vector<int> cand;
        for (int ch = 0; ch < board.unitCount; ++ch)
            if (turnable(board.cellOfChild[static_cast<std::size_t>(ch)])) cand.push_back(ch);
        if (cand.empty()) return a;
        // With three or more candidates at least one stays solved: five allow four hint units at
        // most, while two allow both.
        const int units = std::min(plan.hintUnits, static_cast<int>(cand.size()) - (cand.size() > 2 ? 1 : 0));
        for (int k = 0; k < units; ++k) {
            const int i = rng.Range(0, static_cast<int>(cand.size()));
            hint.push_back(cand[static_cast<std::size_t>(i)]);
            cand.erase(cand.begin() + i);
        }
        // Hint units are listed in the order they start in the solved run; the unit number settles
        // ties.
        std::sort(hint.begin(), hint.end(), [&](int x, int y) {
            const int sx = solvedRun.startStep[static_cast<std::size_t>(board.cellOfChild[static_cast<std::size_t>(x)])];
            const int sy = solvedRun.startStep[static_cast<std::size_t>(board.cellOfChild[static_cast<std::size_t>(y)])];
            return sx != sy ? sx < sy : x < y;
        });
    }
    for (int ch : hint) {
        const int cell = board.cellOfChild[static_cast<std::size_t>(ch)];
        // Later entries of a fixed hint may be units that cannot turn; they stay in the win array
        // but are not scrambled.
        if (!turnable(cell)) continue;
        const int n = StateCount(board.cells[static_cast<std::size_t>(cell)].kind);
        // Gives 1 … n − 1 taps, since n taps would lead back to the solved state.
        const int taps = plan.teaching ? 1 : rng.Range(1, n);
        // Steps back so that the same number of taps forward solves the unit. With n = 4, solved
        // state 1 and one tap, (1 − 1 − 1 + 16) % 4 + 1 = 4, and one turn from 4 gives 1. Adding 4
        // * n keeps the left side of % from going negative.
        initial[static_cast<std::size_t>(cell)] =
            static_cast<std::int8_t>((solved[static_cast<std::size_t>(cell)] - 1 - taps + 4 * n) % n + 1);
    }
    const LevelGrid grid = lay.Grid(initial);
    const Board stored = MakeBoard(grid, false, firstLine);
    if (Run(stored, initial, Plan(stored, initial)).won) return a;
    LevelGrid win{};
    for (int c = 0; c < kBoardCells; ++c) {
        // Empty cells get −1, turnable units their solved state, and the rest, teleports included,
        // 1.
        auto& w = win[static_cast<std::size_t>(LineOf(c))][static_cast<std::size_t>(ColumnOf(c))];
        if (!lay.Present(c)) w = -1;
        else if (IsTurnableKind(lay.kind[static_cast<std::size_t>(c)]) && !lay.tele[static_cast<std::size_t>(c)])
            w = solved[static_cast<std::size_t>(c)];
        else w = 1;
    }
    a.level.grid = grid;
    a.level.winIndex = win;
    a.level.winArray = hint;
    a.level.firstLine = firstLine;
    a.ok = true;
    return a;
}

Attempt TryHard(const LevelPlan& plan, LevelRng& rng)
{
    Attempt a;
    Builder bld(plan, rng);
    if (!bld.Build()) return a;
    const BoardStates solved = bld.lay.Solved();
    const LevelGrid grid = bld.lay.Grid(solved);
    const int firstLine = HardFirstLine(grid);
    // The first line is worked out again from the grid alone and must lead to the cell the layout
    // was grown from.
    if (firstLine != LineOf(bld.lay.firstCell)) return a;
    const Board board = MakeBoard(grid, true, firstLine);
    if (!Clean(board, solved)) return a;
    a.level.grid = grid;
    a.level.winIndex = grid;
    a.level.firstLine = firstLine;
    a.ok = true;
    return a;
}

// ------------------------------------------------------------------ public

int NormalFirstLine(const LevelGrid& grid) { return LevelCatalog::LowestLaunchLine(grid); }

// Only 0 counts as empty here, so a grid that marks empty cells with −1 would stop the scan at the
// last line.
int HardFirstLine(const LevelGrid& grid)
{
    for (int line = kBoardLines - 1; line >= 0; --line)
        if (grid[static_cast<std::size_t>(line)][kLaunchColumn] != 0) return line;
    return NormalFirstLine(grid);
}

// True for levels 20 … 29 and 40 … 149; level 35 is on page 3 and gives false.
bool HardPageHasStepLimit(int level)
{
    const int page = level / 10;
    return page == 2 || (page >= 4 && page <= 14);
}

// Each mechanism sets one bit however often it occurs: two units of kind 3, one of them locked,
// count as 2. Bits 20 … 22 lie clear of the kinds' bits 1 … 16.
int MechanismCount(const LevelGrid& grid)
{
    std::uint64_t seen = 0;
    for (const auto& line : grid)
        for (int code : line) {
            const DecodedCell d = DecodeCell(code);
            if (!d.hasUnit) continue;
            if (d.kind >= 1 && d.kind <= 16) seen |= Bit(d.kind);
            if (d.locked) seen |= Bit(20);
            if (d.badge >= 0) seen |= Bit(21);
            if (d.teleportColour) seen |= Bit(22);
        }
    return __builtin_popcountll(seen);
}

// Works from the stored level data alone. A unit number or win state out of range gives false, and
// an empty win array tests the stored states as they are.
bool HintGivesPerfectClear(const LevelGrid& grid, const LevelGrid& winIndex, const std::vector<int>& winArray,
                           int firstLine)
{
    const Board b = MakeBoard(grid, false, firstLine);
    BoardStates s = b.InitialStates();
    for (int ch : winArray) {
        if (ch < 0 || ch >= b.unitCount) return false;
        const int cell = b.cellOfChild[static_cast<std::size_t>(ch)];
        const DecodedCell& d = b.cells[static_cast<std::size_t>(cell)];
        if (!IsTurnableKind(d.kind) || d.locked) continue;
        const int w = winIndex[static_cast<std::size_t>(LineOf(cell))][static_cast<std::size_t>(ColumnOf(cell))];
        if (w < 1 || w > StateCount(d.kind)) return false;
        s[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(w);
    }
    return Clean(b, s);
}
