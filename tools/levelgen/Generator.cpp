#include "Generator.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "board/levels/LevelTables.h"
#include "board/rules/LevelCatalog.h"
#include "board/rules/LevelRng.h"
#include "board/rules/Solver.h"
#include "OrderedSearches.h"
#include "WorkerPool.h"

namespace {

inline std::uint64_t Bit(int cell) { return std::uint64_t{1} << cell; }
inline int LineOf(int cell) { return cell / kBoardColumns; }
inline int ColumnOf(int cell) { return cell % kBoardColumns; }

// Node budget of one search while generating: a level the solver needs more for is redrawn.
constexpr long kGenNodes = 20000;
// Node budget of one scramble's search when a big hard board is measured a second time.
constexpr long kHardRetryNodes = 200000;

// ------------------------------------------------------------------ curriculum

std::vector<int> KindsAt(int L)
{
    std::vector<int> k{1, 2};
    if (L >= 10) k.insert(k.end(), {3, 4});
    if (L >= 20) k.push_back(5);
    if (L >= 30) k.push_back(6);
    if (L >= 60) k.insert(k.end(), {7, 8});
    if (L >= 70) k.insert(k.end(), {9, 10});
    if (L >= 80) k.insert(k.end(), {11, 12});
    if (L >= 90) k.insert(k.end(), {13, 14});
    if (L >= 100) k.push_back(15);
    return k;
}

std::vector<int> NewKindsAt(int L)
{
    const int p = L / 10;
    switch (p) {
    case 1: return {3, 4};
    case 2: return {5};
    case 3: return {6};
    case 6: return {7, 8};
    case 7: return {9, 10};
    case 8: return {11, 12};
    case 9: return {13, 14};
    case 10: return {15};
    default: return {};
    }
}

const std::vector<int>& FixedHint(int L)
{
    static const std::vector<int> none;
    static const std::array<std::vector<int>, kLevelCount> table = [] {
        std::array<std::vector<int>, kLevelCount> t{};
        t[0] = {1};
        t[1] = {4, 3, 2, 0};
        t[2] = {7, 5, 1};
        t[11] = {4, 2, 0};
        t[12] = {7, 2, 0};
        t[20] = {1};
        t[50] = {7};
        t[105] = {7};
        t[51] = {4, 3};
        t[52] = {7, 8, 0};
        t[54] = {9, 10, 0};
        t[70] = {4};
        t[90] = {4};
        t[100] = {9, 4};
        for (int L : {10, 30, 40, 60, 80}) t[static_cast<std::size_t>(L)] = {2};
        return t;
    }();
    return L >= 0 && L < kLevelCount ? table[static_cast<std::size_t>(L)] : none;
}

bool IsTeaching(int L) { return (L % 10 == 0 && L <= 100) || L == 105; }

std::vector<int> TeleColoursAt(int L)
{
    static const std::array<std::vector<int>, 10> page5{{{1}, {1}, {2}, {1, 2}, {3}, {1, 3}, {4}, {2, 4}, {1, 2, 3}, {1, 2, 3, 4}}};
    if (L >= 50 && L <= 59) return page5[static_cast<std::size_t>(L - 50)];
    return {};
}

LevelPlan PlanFor(int L, bool hard, LevelRng& rng)
{
    LevelPlan p;
    p.level = L;
    p.hard = hard;
    const int page = L / 10, pos = L % 10;
    p.kinds = KindsAt(L);
    p.newKinds = NewKindsAt(L);
    p.badges = L >= 20;
    p.teaching = IsTeaching(L);
    p.fixedHint = FixedHint(L);
    if (L >= 40 && L < 50) p.locked = 1 + pos / 4;
    else if (L >= 50) p.locked = rng.Range(0, 3);
    p.teleColours = TeleColoursAt(L);
    if (L >= 110 && rng.Chance(25)) p.teleColours.push_back(rng.Range(1, 5));
    p.launcher = (L >= 105 && L <= 109) || (L >= 110 && rng.Chance(30));
    static const std::array<int, 10> page0Counted{2, 5, 3, 4, 4, 5, 5, 6, 6, 7};
    static const std::array<int, 10> page0First{3, 4, 4, 4, 4, 4, 4, 5, 6, 4};
    if (page == 0) {
        p.counted = page0Counted[static_cast<std::size_t>(pos)];
        p.hintUnits = 1 + pos / 4;
        p.firstLine = page0First[static_cast<std::size_t>(pos)];
    } else {
        p.counted = std::min(27, 4 + page * 3 / 2 + pos * 7 / 10 + (page >= 12 ? 3 : 0));
        p.hintUnits = std::min(14, 2 + page / 3 + pos);
        if (p.teaching) {
            p.counted = std::max(3, 3 + page / 3);
            p.hintUnits = std::max<int>(1, static_cast<int>(p.fixedHint.size()));
        }
    }
    // A fixed win array needs the units it points at.
    for (int ch : p.fixedHint) p.counted = std::max(p.counted, ch + 2);
    if (hard) {
        p.counted = std::min(29, p.counted + 2 + page / 3);
        p.firstLine = -1;
    } else if (L == kLevelCount - 1) {
        // The last level reads the fallback win-index grid, so its answer is built from it.
        p.forced = true;
        p.forcedStates = LevelCatalog::WinIndexFallbackGrid();
    }
    return p;
}

// A smaller plan for when the full one finds no level: fewer units, fewer extras.
LevelPlan Relaxed(const LevelPlan& full, int round)
{
    if (round == 0) return full;
    LevelPlan p = full;
    p.counted = std::max(3, full.counted - 3 * round);
    p.hintUnits = std::max(1, full.hintUnits - round);
    p.locked = std::max(0, full.locked - round);
    if (full.level >= 110) {
        p.launcher = false;
        p.teleColours.clear();
    }
    return p;
}

// ------------------------------------------------------------------ layouts

struct Layout {
    bool hard = false;
    int firstCell = -1;
    std::array<std::int8_t, kBoardCells> kind{};   // −2 empty, −1 teleport, 0 … 18
    std::array<std::int8_t, kBoardCells> state{};  // solved state
    std::array<std::int8_t, kBoardCells> linked{};
    std::array<std::int8_t, kBoardCells> tele{};
    std::array<std::int8_t, kBoardCells> badge{};
    std::array<bool, kBoardCells> locked{};
    std::array<int, 5> teleCell{-1, -1, -1, -1, -1};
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
    int Origin(int c) const
    {
        const int col = linked[static_cast<std::size_t>(c)];
        return col ? teleCell[static_cast<std::size_t>(col)] : c;
    }

    int Code(int c, int st) const
    {
        const std::size_t i = static_cast<std::size_t>(c);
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
    ForEachTarget(kind, state, LineOf(origin), ColumnOf(origin), [&](int tl, int tr, const FireTarget&) {
        out[static_cast<std::size_t>(count++)] = OnBoard(tl, tr) ? CellIndex(tl, tr) : -1;
    });
    return count;
}

template <class T>
const T& Pick(LevelRng& rng, const std::vector<T>& v)
{
    return v[static_cast<std::size_t>(rng.Range(0, static_cast<int>(v.size())))];
}

int DrawKind(LevelRng& rng, const LevelPlan& p, int cell)
{
    for (;;) {
        const int k = !p.newKinds.empty() && rng.Chance(45) ? Pick(rng, p.newKinds) : Pick(rng, p.kinds);
        if (!p.forced || p.forcedStates[static_cast<std::size_t>(LineOf(cell))][static_cast<std::size_t>(ColumnOf(cell))] <= StateCount(k))
            return k;
    }
}

struct Builder {
    Builder(const LevelPlan& p, LevelRng& r) : plan(p), rng(r) {}
    const LevelPlan& plan;
    LevelRng& rng;
    Layout lay;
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
        if (plan.badges && (remaining <= 0 || rng.Chance(plan.hard ? 22 : 12))) {
            Place(c, kKindSecondary);
            lay.badge[static_cast<std::size_t>(c)] = static_cast<std::int8_t>(rng.Range(0, 8));
            return;
        }
        Place(c, DrawKind(rng, plan, c));
        if (!pendingTele.empty() && rng.Chance(70)) {
            const int colour = pendingTele.back();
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
        const int kind = lay.kind[static_cast<std::size_t>(u)];
        const int n = StateCount(kind);
        const int origin = lay.Origin(u);
        if (origin < 0) return false;
        const int remaining = plan.counted - countedPlaced;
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
                if (c == u) { ok = false; break; }
                if (lay.forbidden & Bit(c)) {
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
            targeted |= Bit(c);
            if (lay.Present(c) || (lay.forbidden & Bit(c))) continue;
            if (!grow && !plan.hard && !plan.badges) continue;  // a shot into an empty cell
            Spawn(c, plan.counted - countedPlaced);
            queue.push_back(c);
        }
        return true;
    }

    bool Build()
    {
        const int first = plan.firstLine >= 0 ? plan.firstLine : rng.Range(3, 7);
        lay.hard = plan.hard;
        for (int line = first + 1; line < kBoardLines; ++line) lay.forbidden |= Bit(CellIndex(line, kLaunchColumn));
        pendingTele = plan.teleColours;
        std::reverse(pendingTele.begin(), pendingTele.end());
        lay.firstCell = CellIndex(first, kLaunchColumn);
        Place(lay.firstCell, DrawKind(rng, plan, lay.firstCell));
        std::vector<int> queue{lay.firstCell};
        for (std::size_t qi = 0; qi < queue.size(); ++qi) {
            const int u = queue[qi];
            if (!IsTurnableKind(lay.kind[static_cast<std::size_t>(u)])) continue;
            if (!Expand(u, queue)) return false;
        }
        if (!pendingTele.empty()) return false;
        if (plan.launcher) {
            if (!launcherPlaced || corePlaced) return false;
            std::vector<int> cells;
            for (int c = 0; c < kBoardCells; ++c)
                if (Free(c) && !(targeted & Bit(c))) cells.push_back(c);
            if (cells.empty()) return false;
            Place(Pick(rng, cells), kKindCore);
            corePlaced = true;
        }
        if (!corePlaced) return false;
        // Locks go on units two shots reach.
        if (plan.locked > 0) {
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

// Exact share of scrambles undone unit by unit within `limit` taps: each scrambled unit takes
// 3 taps back after one turn, 2 after two, with equal chance.
double UndoShare(int scrambled, int limit)
{
    double total = 0.0;
    double c = 1.0;  // binomial(n, k)
    for (int k = 0; k <= scrambled; ++k) {
        if (k > 0) c = c * (scrambled - k + 1) / k;
        if (2 * scrambled + k <= limit) total += c;
    }
    return total / std::pow(2.0, scrambled);
}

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

struct Attempt {
    Level level;
    bool ok = false;
};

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
        const int units = std::min(plan.hintUnits, static_cast<int>(cand.size()) - (cand.size() > 2 ? 1 : 0));
        for (int k = 0; k < units; ++k) {
            const int i = rng.Range(0, static_cast<int>(cand.size()));
            hint.push_back(cand[static_cast<std::size_t>(i)]);
            cand.erase(cand.begin() + i);
        }
        std::sort(hint.begin(), hint.end(), [&](int x, int y) {
            const int sx = solvedRun.startStep[static_cast<std::size_t>(board.cellOfChild[static_cast<std::size_t>(x)])];
            const int sy = solvedRun.startStep[static_cast<std::size_t>(board.cellOfChild[static_cast<std::size_t>(y)])];
            return sx != sy ? sx < sy : x < y;
        });
    }
    for (int ch : hint) {
        const int cell = board.cellOfChild[static_cast<std::size_t>(ch)];
        if (!turnable(cell)) continue;
        const int n = StateCount(board.cells[static_cast<std::size_t>(cell)].kind);
        const int taps = plan.teaching ? 1 : rng.Range(1, n);
        initial[static_cast<std::size_t>(cell)] =
            static_cast<std::int8_t>((solved[static_cast<std::size_t>(cell)] - 1 - taps + 4 * n) % n + 1);
    }
    const LevelGrid grid = lay.Grid(initial);
    const Board stored = MakeBoard(grid, false, firstLine);
    if (Run(stored, initial, Plan(stored, initial)).won) return a;
    LevelGrid win{};
    for (int c = 0; c < kBoardCells; ++c) {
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
    if (firstLine != LineOf(bld.lay.firstCell)) return a;
    const Board board = MakeBoard(grid, true, firstLine);
    if (!Clean(board, solved)) return a;
    a.level.grid = grid;
    a.level.winIndex = grid;
    a.level.firstLine = firstLine;
    a.ok = true;
    return a;
}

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
    default: return false;
    }
    out.winArray = FixedHint(L);
    out.firstLine = NormalFirstLine(out.grid);
    return true;
}

bool FixedHard(int L, Level& out)
{
    LevelGrid g{};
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

// ------------------------------------------------------------------ public

int NormalFirstLine(const LevelGrid& grid) { return LevelCatalog::LowestLaunchLine(grid); }

int HardFirstLine(const LevelGrid& grid)
{
    for (int line = kBoardLines - 1; line >= 0; --line)
        if (grid[static_cast<std::size_t>(line)][kLaunchColumn] != 0) return line;
    return NormalFirstLine(grid);
}

bool HardPageHasStepLimit(int level)
{
    const int page = level / 10;
    return page == 2 || (page >= 4 && page <= 14);
}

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

namespace {

// The measuring of one level split into its solver searches (one from the stored states; in hard
// mode one more per sampled scramble), which may run in any order and on any thread. The scrambles
// are drawn up front, in order, from the level's own random source, and Figures() adds the
// searches up in a fixed order: the figures are those of searching one after another.
class Measurement {
public:
    Measurement(const Level& level, int index, bool hard, int samples, std::uint64_t seed, long maxNodes, bool undoBound)
        : level_(&level), hard_(hard), undoBound_(undoBound), board_(MakeBoard(level.grid, hard, level.firstLine))
    {
        limits_.maxNodes = maxNodes;
        const BoardStates stored = board_.InitialStates();
        from_.reserve(static_cast<std::size_t>(1 + (hard ? std::max(samples, 0) : 0)));
        from_.push_back(stored);
        results_.resize(1);
        if (!hard) return;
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

    int Searches() const { return static_cast<int>(from_.size()); }

    void Search(int k)
    {
        SolveLimits limits = limits_;
        if (k > 0 && undoBound_) limits.maxTaps = undo_[static_cast<std::size_t>(k - 1)] - 1;
        results_[static_cast<std::size_t>(k)] = Solve(board_, from_[static_cast<std::size_t>(k)], limits);
    }

    LevelFigures Figures() const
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
        f.budget = std::max(10, 2 * b.countedTotal);
        const int n = ScrambledCount(lvl.grid);
        f.boundPlus5 = UndoShare(n, f.budget + 5);
        f.boundPlus10 = UndoShare(n, f.budget + 10);
        f.exhausted = first.exhausted;
        f.solvable = first.solvable;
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
            f.launchAloneWins = won * 2 > samples;
        }
        return f;
    }

private:
    const Level* level_;
    bool hard_, undoBound_;
    Board board_;
    SolveLimits limits_;
    std::vector<BoardStates> from_;   // the stored states, then the scrambles
    std::vector<int> undo_;           // taps that undo each scramble
    std::vector<SolveResult> results_;
};

}  // namespace

LevelFigures Measure(const Level& lvl, int index, bool hard, int samples, std::uint64_t seed, long maxNodes,
                     bool undoBound)
{
    Measurement m(lvl, index, hard, samples, seed, maxNodes, undoBound);
    for (int k = 0; k < m.Searches(); ++k) m.Search(k);
    return m.Figures();
}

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
    std::vector<std::pair<int, int>> jobs;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        for (int k = 0; k < levels[static_cast<std::size_t>(i)].Searches(); ++k) jobs.push_back({i, k});
    pool.For(static_cast<int>(jobs.size()), [&](int j) {
        levels[static_cast<std::size_t>(jobs[static_cast<std::size_t>(j)].first)].Search(jobs[static_cast<std::size_t>(j)].second);
    });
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

struct NormalCurve {
    int prevTaps = 0, prevCounted = 0;
};

// What a level's search keeps: its own random source and plan, the fallback so far, the level taken.
struct LevelSearch {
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
    NormalSearch(int level, std::uint64_t s)
        : LevelSearch(level, false, s, LevelRng::Mix(s) ^ static_cast<std::uint64_t>(level * 7919 + 1))
    {
    }
    Candidate Make(int i) { return Candidate{TryNormal(Relaxed(full, i / 1500), rng), i, false}; }
    // With a fallback found, the search ends at attempt 1500: later ones are never read.
    bool Ahead(int i) const { return !(have && i >= 1500); }
    void MeasureOne(Candidate& c) const
    {
        if (c.attempt.ok) c.attempt.level.fig = Measure(c.attempt.level, L, false, 0, seed, kGenNodes, false);
    }
    // Reads attempt i; whether the search goes on.
    bool Read(int i, const Candidate& c, const NormalCurve& curve, const Level& before)
    {
        const Attempt& a = c.attempt;
        if (a.ok) {
            const LevelFigures& f = a.level.fig;
            if (!(f.exhausted || !f.perfect || !f.hintPerfect || f.launchAloneWins)) {
                // Closest to the curve so far, in case no attempt meets it.
                if (!have || (full.teaching ? f.minTaps < fallback.fig.minTaps : f.minTaps > fallback.fig.minTaps)) {
                    fallback = a.level;
                    have = true;
                }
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
        if (have && i >= 1500) plan.counted = std::min(i < 4500 ? 31 : 33, full.counted + 2 * (i / 1500));
        Candidate c{TryHard(plan, rng), i, false};
        if (c.attempt.ok) {
            const int n = ScrambledCount(c.attempt.level.grid);
            const Board b = MakeBoard(c.attempt.level.grid, true, c.attempt.level.firstLine);
            const int budget = std::max(10, 2 * b.countedTotal);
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
        if (c.retried) a.level.fig = Measure(a.level, L, true, 16, seed, kHardRetryNodes, true);
    }
    bool Read(const Candidate& c, const Level& normal)
    {
        const Attempt& a = c.attempt;
        if (!a.ok) return true;
        const LevelFigures& f = a.level.fig;
        if (f.exhausted || !f.perfect || f.sharePlus10 < 1.0) return true;
        if (!c.retried && (!have || f.meanTaps > fallback.fig.meanTaps)) {
            fallback = a.level;
            have = true;
        }
        if (f.meanTaps > normal.fig.minTaps && f.counted >= normal.fig.counted) {
            out = a.level;
            done = true;
        }
        return !done;
    }
};

}  // namespace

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
    std::array<bool, kLevelCount> normalDone{}, hardFixed{};
    std::array<std::string, kLevelCount> notes{};
    std::vector<std::unique_ptr<NormalSearch>> normal;
    std::vector<std::unique_ptr<HardSearch>> hard;
    NormalCurve curve;   // of the levels done so far, as the next level reads it
    const auto finishNormal = [&](int L, const Level& out) {
        cat.normal[static_cast<std::size_t>(L)] = out;
        if (!IsTeaching(L) && !(L < 3 || L == 50)) {
            curve.prevTaps = std::max(curve.prevTaps, out.fig.minTaps);
            curve.prevCounted = std::max(curve.prevCounted, out.fig.counted);
        }
        normalDone[static_cast<std::size_t>(L)] = true;
        const int next = L + 1;
        if (next % 10 == 0) {
            // A page without a new mechanism starts a little below where the last one ended.
            curve.prevTaps = next > 100 ? curve.prevTaps * 6 / 10 : 0;
            curve.prevCounted = next > 100 ? curve.prevCounted - 2 : 0;
        }
    };
    const auto readyAfter = [&](int L) { return [&normalDone, L] { return L < 0 || normalDone[static_cast<std::size_t>(L)]; }; };
    for (int L = 0; L < kLevelCount; ++L) {
        Searches::Search s;
        s.ready = readyAfter(L - 1);
        Level fixed;
        if (FixedNormal(L, fixed)) {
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
        s.limit = 9000;
        s.make = [&h](int k) { return h.Make(k); };
        s.ahead = [&h](int k) { return h.Ahead(k); };
        s.measure = [&h](Candidate& c) { h.MeasureOne(c); };
        s.read = [&h, &cat, i](int, const Candidate& c) { return h.Read(c, cat.normal[i]); };
        s.finish = [&h, &cat, &notes, L, i] {
            if (!h.done) {
                notes[i] = "hard " + std::to_string(L) + ": no level harder than normal";
                h.out = h.fallback;
            }
            cat.hard[i] = h.out;
        };
        searches.Add(std::move(s));
    }
    searches.Run(workers);

    for (int L = 0; L < kLevelCount && log; ++L) {
        const std::size_t i = static_cast<std::size_t>(L);
        if (!notes[i].empty()) log->push_back(notes[i]);
        if (!hardFixed[i]) std::fprintf(stderr, "hard %d: mean taps %.1f counted %d\n", L, cat.hard[i].fig.meanTaps, cat.hard[i].fig.counted);
    }
    return cat;
}

Catalogue FromTables()
{
    Catalogue cat;
    cat.seed = LevelTables::seed;
    for (int L = 0; L < kLevelCount; ++L) {
        Level& n = cat.normal[static_cast<std::size_t>(L)];
        n.grid = LevelCatalog::NormalGrid(L);
        n.winIndex = LevelCatalog::WinIndexGrid(L);
        n.winArray = LevelCatalog::WinArray(L);
        n.firstLine = LevelCatalog::FirstLine(L, false, n.grid);
        Level& h = cat.hard[static_cast<std::size_t>(L)];
        h.grid = LevelCatalog::HardGrid(L);
        h.winIndex = h.grid;
        h.firstLine = LevelCatalog::FirstLine(L, true, h.grid);
        cat.background[static_cast<std::size_t>(L)] = LevelCatalog::Background(L);
    }
    return cat;
}
