/*
 * Evaluates a board in two ways: an untimed depth-first activation pass that finds the lit cells,
 * and a stepped replay that starts units in time order and decides the win. MakeBoard comes first,
 * since both rely on its child and origin tables. Plan runs the full pass and settles the
 * launcher's aim; its result goes into Run, whose stars follow that aim. PlanPartial runs the same
 * pass but lets undecided units light without firing. Sets of cells are 64-bit masks with one bit
 * per cell index.
 */
#include "board/rules/BoardEval.h"

namespace {

// The shift needs a 64-bit one: with 7 lines of 5 columns the cell index goes up to 34, past the
// width of an int.
inline std::uint64_t Bit(int cell) { return std::uint64_t{1} << cell; }

// RefushNoStone: only a shown stone slot in hard mode stops a two-cell shot.
inline bool StoneBlocks(const Board& b, const Hazards& h, int line, int column)
{
    if (!b.hard || !OnBoard(line, column)) return false;
    const int cell = CellIndex(line, column);
    const DecodedCell& d = b.cells[static_cast<std::size_t>(cell)];
    return d.hasUnit && d.createID == 0 && (h.stonesShown & Bit(cell));
}

// Free choice of the player: a unit whose state a tap changes.
inline bool Free(const DecodedCell& d) { return IsTurnableKind(d.kind) && !d.locked; }

// Working state of one pass. Plan and PlanPartial brace-initialise the first four fields by
// position, so their order matters.
struct PassContext {
    const Board& board;
    const BoardStates& states;
    const Hazards& hazards;
    // Free units outside this mask light up but do not fire; locked units ignore the mask.
    std::uint64_t decided;  // ~0 for the full pass
    std::uint64_t lit = 0;
    int litCount = 0;
    std::array<std::int8_t, kBoardCells> reach{};  // jhTimes
    bool launcherLit = false;
    std::array<std::int8_t, kBoardCells>* pending = nullptr;
    int pendingCount = 0;
};

// Light and RefushAround call each other. The recursion ends because a cell enters `lit` before
// its targets are visited, and a lit cell is not entered again.
void RefushAround(PassContext& c, int cell);

// SetJH(true) on the unit of a cell.
void Light(PassContext& c, int cell)
{
    if (c.lit & Bit(cell)) return;
    // A struck unit does not even count the arrival, so activation never passes through it.
    if (c.hazards.struck & Bit(cell)) return;
    const DecodedCell& d = c.board.cells[static_cast<std::size_t>(cell)];
    c.reach[static_cast<std::size_t>(cell)] += 1;
    // A locked unit absorbs its first arrival (reach 1) and lights on the second (reach 2).
    if (c.reach[static_cast<std::size_t>(cell)] <= 1 && d.locked) return;
    c.lit |= Bit(cell);
    c.litCount += 1;
    RefushAround(c, cell);
}

// RefushAroundJH(true): pass activation to every target, depth first in pattern order.
void RefushAround(PassContext& c, int cell)
{
    const DecodedCell& d = c.board.cells[static_cast<std::size_t>(cell)];
    if (d.kind == kKindLauncher) {
        c.launcherLit = true;
        return;
    }
    if (!IsTurnableKind(d.kind)) return;
    // This runs once per lit cell, so a cell is listed at most once and `pending` has room for
    // all. The unit's state is not read, which keeps the result independent of undecided
    // rotations.
    if (Free(d) && !(c.decided & Bit(cell))) {
        if (c.pending) (*c.pending)[static_cast<std::size_t>(c.pendingCount++)] = static_cast<std::int8_t>(cell);
        return;
    }
    // Targets count from the fire origin, which for a linked unit is its teleport's cell and not
    // its own.
    const int o = c.board.origin[static_cast<std::size_t>(cell)];
    const int ol = o / kBoardColumns, ocolumn = o % kBoardColumns;
    ForEachTarget(d.kind, c.states[static_cast<std::size_t>(cell)], ol, ocolumn, [&](int tl, int tr, const FireTarget& t) {
        int ml = 0, mr = 0;
        // From (3, 2) a two-cell step up aims at (1, 2) over (2, 2). A shown stone there drops
        // this target only; the other targets of the pattern are still tried.
        if (MiddleCell(ol, ocolumn, tl, tr, t.two, ml, mr) && StoneBlocks(c.board, c.hazards, ml, mr)) return;
        if (!OnBoard(tl, tr)) return;
        const int tc = CellIndex(tl, tr);
        if (c.board.child[static_cast<std::size_t>(tc)] < 0) return;
        // Stone slots have kind 0 and unknown small ids kind −1. They never light as targets,
        // although Timeline::Fire does start them.
        if (c.board.cells[static_cast<std::size_t>(tc)].kind <= 0) return;
        Light(c, tc);
    });
}

// The launch-lane check of hard mode: a shown stone below the first unit cuts it off.
bool LaneBlocked(const Board& b, const Hazards& h)
{
    if (!b.hard) return false;
    for (int line = kBoardLines - 1; line > b.firstLine; --line)
        if (h.stonesShown & Bit(CellIndex(line, kLaunchColumn))) return true;
    return false;
}

// The first unit is lit directly and not through Light, so a lock does not hold it back. If there
// is no first unit, or it is struck, nothing lights.
void RunPass(PassContext& c)
{
    if (c.board.firstCell < 0) return;
    c.lit = Bit(c.board.firstCell);
    c.litCount = 1;
    if (c.hazards.struck & Bit(c.board.firstCell)) {
        c.lit = 0;
        c.litCount = 0;
        return;
    }
    RefushAround(c, c.board.firstCell);
}

}  // namespace

BoardStates Board::InitialStates() const
{
    BoardStates s{};
    for (int i = 0; i < kBoardCells; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(cells[static_cast<std::size_t>(i)].initialState);
    return s;
}

// Needs two sweeps: a linked unit may come before its teleport in reading order, so origins can be
// resolved only once all teleport cells are recorded.
Board MakeBoard(const LevelGrid& grid, bool hard, int firstLine)
{
    Board b;
    b.hard = hard;
    b.firstLine = firstLine;
    b.child.fill(-1);
    b.cellOfChild.fill(-1);
    b.origin.fill(-1);
    for (int line = 0; line < kBoardLines; ++line) {
        for (int column = 0; column < kBoardColumns; ++column) {
            const int cell = CellIndex(line, column);
            const DecodedCell d = DecodeCell(grid[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)]);
            b.cells[static_cast<std::size_t>(cell)] = d;
            if (!d.hasUnit) continue;
            // The child position is the unit count so far: a grid starting 28, −1, 5 gives
            // children 0, none and 1.
            b.child[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(b.unitCount);
            b.cellOfChild[static_cast<std::size_t>(b.unitCount)] = static_cast<std::int8_t>(cell);
            b.unitCount += 1;
            if (d.counted) {
                b.countedTotal += 1;
                b.countedMask |= Bit(cell);
            }
            if (d.teleportColour >= 1) {
                // If a colour appears more than once, the last teleport in reading order wins.
                b.teleports.line[static_cast<std::size_t>(d.teleportColour)] = line;
                b.teleports.column[static_cast<std::size_t>(d.teleportColour)] = column;
            }
        }
    }
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (b.child[static_cast<std::size_t>(cell)] < 0) continue;
        int ol = 0, ocolumn = 0;
        FireOrigin(b.cells[static_cast<std::size_t>(cell)], cell / kBoardColumns, cell % kBoardColumns, b.teleports, ol, ocolumn);
        b.origin[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(CellIndex(ol, ocolumn));
    }
    // firstCell stays −1 when the line is off the board or its launch cell is empty.
    if (firstLine >= 0 && firstLine < kBoardLines) {
        const int fc = CellIndex(firstLine, kLaunchColumn);
        if (b.child[static_cast<std::size_t>(fc)] >= 0) b.firstCell = fc;
    }
    return b;
}

// A blocked lane returns the default result, with nothing lit and no aim. Otherwise the aim is
// worked out after the pass has ended, because its candidates are the units the pass left unlit.
PlanResult Plan(const Board& board, const BoardStates& states, const Hazards& hazards)
{
    PlanResult r;
    if (LaneBlocked(board, hazards)) return r;
    PassContext c{board, states, hazards, ~std::uint64_t{0}};
    RunPass(c);
    if (c.launcherLit) {
        // The aim hops over unlit units that could still be reached; it settles only on the last one.
        int count = 0, only = -1;
        for (int ch = 0; ch < board.unitCount; ++ch) {
            const int cell = board.cellOfChild[static_cast<std::size_t>(ch)];
            const DecodedCell& d = board.cells[static_cast<std::size_t>(cell)];
            // The id range keeps out stone slots (0) and teleports (1000 and up). A locked unit
            // with one arrival is still unlit and so still a candidate.
            if (d.createID >= 1 && d.createID <= 999 && d.kind != kKindLauncher && !(c.lit & Bit(cell))) {
                count += 1;
                only = ch;
            }
        }
        if (count == 1) {
            // The star is one more arrival in the same context: it lights the last candidate and
            // all that follows from it, or only uses up the first arrival of a locked one. With 10
            // counted units and 9 lit before, lighting the last makes the aim certain.
            Light(c, board.cellOfChild[static_cast<std::size_t>(only)]);
            r.aim = AimState::Settled;
            r.aimChild = only;
            r.aimCertain = c.litCount == board.countedTotal;
        } else if (count == 0) {
            r.aim = AimState::ChildZero;
            r.aimChild = 0;
        } else {
            r.aim = AimState::Hopping;
            r.aimCertain = false;
        }
    }
    r.lit = c.lit;
    r.litCount = c.litCount;
    r.launcherLit = c.launcherLit;
    r.allLit = c.litCount == board.countedTotal;
    return r;
}

// Applies no hazards and leaves the launcher's aim out. With the same states, adding cells to
// `decided` never shrinks `lit`. Only the first pendingCount entries of `pending` are meaningful,
// as older ones are not cleared.
void PlanPartial(const Board& board, const BoardStates& states, std::uint64_t decided, PartialPlan& out)
{
    const Hazards none{};
    PassContext c{board, states, none, decided};
    c.pending = &out.pending;
    RunPass(c);
    out.lit = c.lit;
    out.pendingCount = c.pendingCount;
}

namespace {

// The firing timeline of one run: units start in 0.36 s steps, each queued to fire (or, for a
// launcher, to send its star) one step after it starts. Both queues are FIFOs that only ever
// schedule one step ahead, so the run needs no allocation.
class Timeline {
public:
    // Keeps references to all four arguments, so they must outlive the object. Play uses up the
    // queues and the lock mask, so one object replays one run.
    Timeline(const Board& board, const BoardStates& states, const PlanResult& plan, const Hazards& hazards)
        : board_(board), states_(states), plan_(plan), hazards_(hazards)
    {
        r_.startStep.fill(-1);
        // startStep holds a unit's first effective start, while lastStart_ also records struck
        // units and restarts and is what turns later hits away.
        lastStart_.fill(-1);
        for (int cell = 0; cell < kBoardCells; ++cell)
            if (board.cells[static_cast<std::size_t>(cell)].locked) locked_ |= Bit(cell);
    }

    RunResult Play()
    {
        Launch();
        // An event created at step s is due at s + 1, so both queues stay sorted and their heads
        // give the next step. Fire goes first so that shots land before stars of the same step.
        while (fireHead_ < fireTail_ || starHead_ < starTail_) {
            const int step = NextStep();
            Fire(step);
            SendStars(step);
        }
        return Result();
    }

private:
    static constexpr int kMaxEvents = 160;

    // A unit hit at `step` starts, unless it is already going or the chain is over.
    void Start(int cell, int step, bool fromStar)
    {
        // With the core started at step 2, units still start at steps 3 and 4; at step 5 the
        // difference reaches 3 and nothing does.
        if (r_.coreStep >= 0 && step - r_.coreStep >= kStepsCoreOver) return;  // the core has ended
        const int last = lastStart_[static_cast<std::size_t>(cell)];
        if (last >= 0) {
            if (!fromStar) return;                        // only waiting units take a shot
            // Only a star can restart a unit: one last started at step 4 ignores a star at step 6
            // but restarts at step 7.
            if (step - last < kStepsUnitOver) return;     // still firing
        }
        if (locked_ & Bit(cell)) {
            // lastStart_ stays −1, so the next hit, even within the same step, starts the unit.
            locked_ &= ~Bit(cell);  // the hit only unlocks
            return;
        }
        lastStart_[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(step);
        // lastStart_ is already set, so later shots are ignored too. The unit is not counted and
        // does not fire, and a struck core therefore cannot win the run.
        if (hazards_.struck & Bit(cell)) return;  // takes the state without effect
        if (r_.startStep[static_cast<std::size_t>(cell)] < 0)
            r_.startStep[static_cast<std::size_t>(cell)] = static_cast<std::int8_t>(step);
        // Restarts count again, so this can exceed the number of cells that have a startStep.
        r_.destroyCount += 1;
        r_.lastStep = step;
        const int kind = board_.cells[static_cast<std::size_t>(cell)].kind;
        // A full queue drops the follow-up event, though the start itself has been counted.
        if (IsTurnableKind(kind) && fireTail_ < kMaxEvents) {
            fireCell_[static_cast<std::size_t>(fireTail_)] = static_cast<std::int8_t>(cell);
            fireStep_[static_cast<std::size_t>(fireTail_++)] = static_cast<std::int16_t>(step + 1);
        } else if (kind == kKindLauncher && starTail_ < kMaxEvents) {
            starStep_[static_cast<std::size_t>(starTail_++)] = static_cast<std::int16_t>(step + 1);
        } else if (kind == kKindCore && r_.coreStep < 0) {
            r_.coreStep = step;
        }
    }

    // The launch shot takes the lowest shown unit of the launch column.
    void Launch()
    {
        // Scans the column itself instead of using firstCell, so a shown stone below the first
        // unit takes the shot in hard mode. It has no targets, and the chain ends there.
        for (int line = kBoardLines - 1; line >= 0; --line) {
            const int cell = CellIndex(line, kLaunchColumn);
            if (board_.child[static_cast<std::size_t>(cell)] < 0) continue;
            const DecodedCell& d = board_.cells[static_cast<std::size_t>(cell)];
            if (d.teleportColour != 0) continue;
            if (d.createID == 0 && !(board_.hard && (hazards_.stonesShown & Bit(cell)))) continue;
            Start(cell, 0, false);
            return;
        }
    }

    int NextStep() const
    {
        int next = 1 << 14;
        if (fireHead_ < fireTail_) next = fireStep_[static_cast<std::size_t>(fireHead_)];
        if (starHead_ < starTail_ && starStep_[static_cast<std::size_t>(starHead_)] < next)
            next = starStep_[static_cast<std::size_t>(starHead_)];
        return next;
    }

    // The units due at `step` hit every cell they reach that no stone shields.
    void Fire(int step)
    {
        // Units started inside this loop are queued for step + 1, so it stops after the events of
        // this step.
        while (fireHead_ < fireTail_ && fireStep_[static_cast<std::size_t>(fireHead_)] == step) {
            const int cell = fireCell_[static_cast<std::size_t>(fireHead_++)];
            const DecodedCell& d = board_.cells[static_cast<std::size_t>(cell)];
            const int o = board_.origin[static_cast<std::size_t>(cell)];
            const int ol = o / kBoardColumns, ocolumn = o % kBoardColumns;
            ForEachTarget(d.kind, states_[static_cast<std::size_t>(cell)], ol, ocolumn, [&](int tl, int tr, const FireTarget& t) {
                int ml = 0, mr = 0;
                if (MiddleCell(ol, ocolumn, tl, tr, t.two, ml, mr) && StoneBlocks(board_, hazards_, ml, mr)) return;
                if (!OnBoard(tl, tr)) return;
                const int tc = CellIndex(tl, tr);
                if (board_.child[static_cast<std::size_t>(tc)] < 0) return;
                // Unlike the planning pass there is no test of the kind: stone slots and teleports
                // start as well and raise destroyCount.
                Start(tc, step, false);
            });
        }
    }

    // The launchers due at `step` send their star to the unit the plan aims at.
    void SendStars(int step)
    {
        while (starHead_ < starTail_ && starStep_[static_cast<std::size_t>(starHead_)] == step) {
            ++starHead_;
            // aimChild is also −1 when the run starts a launcher that the plan never lit. The star
            // is then dropped.
            if (plan_.aim == AimState::Hopping || plan_.aimChild < 0) {
                r_.uncertain = true;
                continue;
            }
            if (plan_.aimChild >= board_.unitCount) continue;
            Start(board_.cellOfChild[static_cast<std::size_t>(plan_.aimChild)], step, true);
        }
    }

    RunResult Result()
    {
        if (!plan_.aimCertain && plan_.launcherLit) r_.uncertain = true;
        r_.won = r_.coreStep >= 0;
        // Checking startStep is enough, because Start refuses every hit once the core has ended.
        r_.perfect = r_.won && [&] {
            for (int cell = 0; cell < kBoardCells; ++cell)
                if ((board_.countedMask & Bit(cell)) && r_.startStep[static_cast<std::size_t>(cell)] < 0) return false;
            return true;
        }();
        return r_;
    }

    const Board& board_;
    const BoardStates& states_;
    const PlanResult& plan_;
    const Hazards& hazards_;
    RunResult r_;
    std::array<std::int8_t, kBoardCells> lastStart_{};
    std::uint64_t locked_ = 0;
    std::array<std::int8_t, kMaxEvents> fireCell_{};
    std::array<std::int16_t, kMaxEvents> fireStep_{};
    int fireHead_ = 0, fireTail_ = 0;
    std::array<std::int16_t, kMaxEvents> starStep_{};
    int starHead_ = 0, starTail_ = 0;
};

} // namespace

RunResult Run(const Board& board, const BoardStates& states, const PlanResult& plan, const Hazards& hazards)
{
    return Timeline(board, states, plan, hazards).Play();
}

std::uint64_t TargetMask(const Board& board, int cell, int state)
{
    const DecodedCell& d = board.cells[static_cast<std::size_t>(cell)];
    const int o = board.origin[static_cast<std::size_t>(cell)];
    // An origin of −1 marks an empty cell, which has no pattern to follow.
    if (o < 0) return 0;
    std::uint64_t m = 0;
    ForEachTarget(d.kind, state, o / kBoardColumns, o % kBoardColumns, [&](int tl, int tr, const FireTarget&) {
        if (OnBoard(tl, tr)) m |= Bit(CellIndex(tl, tr));
    });
    return m;
}
