/*
 * Turns a date and a page into one board by making candidates and testing them. A seeded random
 * source feeds every draw, so changing the number or order of draws changes the boards that dates
 * give. Each candidate passes cheap checks first, then two solver searches in separate steps, and
 * a failure anywhere leads back to making the next one. All work is charged to one node counter,
 * which decides when a new plan is drawn, when fresh layouts give way to turned ones and when a
 * catalogue level ends the attempt. The digest functions reduce the resulting grid to a short text
 * for comparison.
 */
#include "board/generator/DailyBoard.h"

#include <algorithm>
#include <cstdio>

#include "board/rules/LevelCatalog.h"

namespace {

bool Leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month)
{
    // The month is clamped, so an out-of-range month still reads a valid entry: 13 counts as
    // December.
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && Leap(year)) return 29;
    return days[static_cast<std::size_t>(std::clamp(month, 1, 12) - 1)];
}

// The seed of a date and page: the date as the number 20270102, mixed, and the page on top.
std::uint64_t DailySeed(const DailyDate& date, int page)
{
    const std::uint64_t day = static_cast<std::uint64_t>(date.year) * 10000u + static_cast<std::uint64_t>(date.month) * 100u +
                              static_cast<std::uint64_t>(date.day);
    // The page is added after the mixing, as page + 1 so that page 0 also alters the seed. The
    // multiplier is odd, so two pages of the same date cannot share a seed.
    return LevelRng::Mix(day) ^ (static_cast<std::uint64_t>(page + 1) * 0x9E3779B97F4A7C15ULL);
}

Level CatalogueLevel(int L)
{
    Level lv;
    lv.grid = LevelCatalog::NormalGrid(L);
    lv.winIndex = LevelCatalog::WinIndexGrid(L);
    lv.winArray = LevelCatalog::WinArray(L);
    lv.firstLine = LevelCatalog::FirstLine(L, false, lv.grid);
    return lv;
}

// The band table: the catalogue's levels of each page measured by the solver (MeasureBand; a
// test keeps the two in step).
constexpr std::array<DifficultyBand, DailyMaker::PageCount> kBands{{
    {3, 6, 4, 7},     {15, 22, 7, 11},  {6, 20, 9, 14},   {5, 22, 9, 14},   {8, 26, 10, 16},
    {7, 29, 13, 17},  {10, 24, 13, 21}, {7, 25, 14, 21},  {2, 19, 18, 23},  {3, 18, 17, 23},
    {2, 11, 21, 27},  {6, 27, 20, 26},  {11, 23, 25, 28}, {9, 18, 26, 29},  {9, 21, 27, 28},
}};

int ClampPage(int page) { return std::clamp(page, 0, DailyMaker::PageCount - 1); }

int& GridCode(LevelGrid& grid, int cell)
{
    return grid[static_cast<std::size_t>(cell / kBoardColumns)][static_cast<std::size_t>(cell % kBoardColumns)];
}

int WinState(const LevelGrid& winIndex, int cell)
{
    return winIndex[static_cast<std::size_t>(cell / kBoardColumns)][static_cast<std::size_t>(cell % kBoardColumns)];
}

// The code of a plain or linked unit in another rotation state.
int CodeInState(const DecodedCell& d, int state) { return SmallIdOf(d.kind, state) + d.linkedColour * 100; }

}  // namespace

std::string DailyDate::Text() const
{
    char buf[16];
    // The clamps hold the text to 4 + 1 + 2 + 1 + 2 = 10 characters, which fits the buffer with
    // its terminator even for an invalid date.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", std::clamp(year, 0, 9999), std::clamp(month, 0, 99),
                  std::clamp(day, 0, 99));
    return buf;
}

DailyDate DailyDate::Next() const
{
    DailyDate d = *this;
    // The day rolls over first and may carry into the month, then the year: 2023-12-31 becomes
    // 2024-01-01, while 2024-02-28 becomes 2024-02-29.
    if (++d.day > DaysIn(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

bool DailyDate::Valid() const
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(year, month);
}

bool DifficultyBand::Holds(const LevelFigures& f) const
{
    return f.minTaps >= minTaps && f.minTaps <= maxTaps && f.counted >= minCounted && f.counted <= maxCounted;
}

std::vector<int> DailyMaker::PlanLevels(int page)
{
    std::vector<int> levels;
    const int p = ClampPage(page);
    // A page covers ten level numbers, so page 14 looks at 140 to 149. DrawPlan indexes the result
    // without a check, so each page must keep at least one level here.
    for (int L = p * 10; L < p * 10 + 10; ++L)
        if (!IsTeaching(L) && FixedHint(L).empty() && L >= 3 && L != 50) levels.push_back(L);
    return levels;
}

DifficultyBand DailyMaker::Band(int page) { return kBands[static_cast<std::size_t>(ClampPage(page))]; }

DifficultyBand DailyMaker::MeasureBand(int page)
{
    DifficultyBand band;
    bool first = true;
    for (int L : PlanLevels(page)) {
        const LevelFigures f = Measure(CatalogueLevel(L), L, false, 0, 0);
        // The first level sets both ends of each range. Starting from the zeros of an empty band
        // would leave the minimums stuck at 0.
        if (first) band = {f.minTaps, f.minTaps, f.counted, f.counted};
        first = false;
        band.minTaps = std::min(band.minTaps, f.minTaps);
        band.maxTaps = std::max(band.maxTaps, f.minTaps);
        band.minCounted = std::min(band.minCounted, f.counted);
        band.maxCounted = std::max(band.maxCounted, f.counted);
    }
    return band;
}

// The page is clamped before it enters the seed, so a page off the map gives the same board as the
// nearest real page.
DailyMaker::DailyMaker(DailyDate date, int page) : rng_(DailySeed(date, ClampPage(page)))
{
    board_.date = date;
    board_.page = ClampPage(page);
    board_.band = Band(page);
    DrawPlan();
}

void DailyMaker::DrawPlan()
{
    const std::vector<int> levels = PlanLevels(board_.page);
    board_.planLevel = levels[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(levels.size())))];
    plan_ = PlanFor(board_.planLevel, false, rng_);
    plan_.hintUnits += ExtraTurnedUnits;
    // Remembers the counter at this draw, so MakeCandidate can tell how much this plan alone has
    // used up.
    planStart_ = board_.nodes;
    ++board_.plans;
}

bool DailyMaker::Step()
{
    if (done_) return true;
    // The budget is checked between steps, so the last search may carry the total past DayNodes. A
    // candidate still waiting for a search is dropped at this point.
    if (board_.nodes >= DayNodes) {
        FromCatalogue();
        return true;
    }
    switch (stage_) {
    case Stage::Make: MakeCandidate(); break;
    case Stage::NoneBelow: SearchBelow(); break;
    case Stage::OneWithin: SearchWithin(); break;
    }
    return done_;
}

void DailyMaker::MakeCandidate()
{
    if (board_.nodes - planStart_ >= PlanNodes) DrawPlan();
    ++board_.candidates;
    // Charged even when the candidate fails before any search. This guarantees an end: at 10 nodes
    // each, 8000 failed boards use up the 80000 of the day.
    board_.nodes += BoardCost;
    board_.source = board_.nodes < FreshNodes ? DailySource::Fresh : DailySource::Turned;
    const bool made = board_.source == DailySource::Fresh ? MakeFresh() : MakeTurned();
    if (made && Judge()) stage_ = Stage::NoneBelow;
}

bool DailyMaker::MakeFresh()
{
    Attempt a = TryNormal(plan_, rng_);
    if (a.ok) candidate_ = a.level;
    return a.ok;
}

// The plan level's catalogue layout in its solved states, with as many units turned as the fresh
// boards turn, each by one to three taps.
bool DailyMaker::MakeTurned()
{
    const Level base = CatalogueLevel(board_.planLevel);
    const ::Board b = MakeBoard(base.grid, false, base.firstLine);
    LevelGrid grid = base.grid;
    std::vector<int> free;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const DecodedCell& d = b.cells[static_cast<std::size_t>(cell)];
        // Skipped cells, locked units among them, keep their catalogue code. The others are first
        // put in their solved state, from which the turning below counts back.
        if (b.child[static_cast<std::size_t>(cell)] < 0 || !IsTurnableKind(d.kind) || d.locked) continue;
        free.push_back(cell);
        GridCode(grid, cell) = CodeInState(d, WinState(base.winIndex, cell));
    }
    if (free.size() < 2) return false;
    // At least one free unit stays in its solved state, which is why fewer than two free units
    // cannot make a board.
    const int turned = std::min(static_cast<int>(free.size()) - 1,
                                static_cast<int>(base.winArray.size()) + ExtraTurnedUnits);
    std::vector<int> hint;
    for (int i = 0; i < turned; ++i) {
        // Swapping the pick into position i keeps it out of later draws, so no unit is turned
        // twice.
        const int j = rng_.Range(i, static_cast<int>(free.size()));
        std::swap(free[static_cast<std::size_t>(i)], free[static_cast<std::size_t>(j)]);
        const int cell = free[static_cast<std::size_t>(i)];
        const DecodedCell& d = b.cells[static_cast<std::size_t>(cell)];
        const int n = StateCount(d.kind);
        const int taps = rng_.Range(1, n);
        // Steps back from the solved state by the drawn taps. With n = 4, solved state 1 and 1
        // tap: (1 - 1 - 1 + 16) % 4 + 1 = 4. Adding 4 * n keeps the dividend positive, and taps
        // stays below n, so the unit never lands on its solved state again.
        GridCode(grid, cell) = CodeInState(d, (WinState(base.winIndex, cell) - 1 - taps + 4 * n) % n + 1);
        // The hint holds the unit's child number, not its cell index.
        hint.push_back(b.child[static_cast<std::size_t>(cell)]);
    }
    std::sort(hint.begin(), hint.end());
    candidate_ = base;
    candidate_.grid = grid;
    candidate_.winArray = hint;
    return true;
}

// What costs no search: counted units within the band, not won by the launch alone, the hint a
// perfect clear.
bool DailyMaker::Judge()
{
    const ::Board b = MakeBoard(candidate_.grid, false, candidate_.firstLine);
    const BoardStates from = b.InitialStates();
    const DifficultyBand& band = board_.band;
    if (b.countedTotal < band.minCounted || b.countedTotal > band.maxCounted) return false;
    if (Run(b, from, Plan(b, from)).won) return false;
    if (!HintGivesPerfectClear(candidate_.grid, candidate_.winIndex, candidate_.winArray, candidate_.firstLine))
        return false;
    // Clears figures copied from the base level or left by the generator; the searches fill in the
    // rest.
    candidate_.fig = {};
    candidate_.fig.counted = b.countedTotal;
    candidate_.fig.mechanisms = MechanismCount(candidate_.grid);
    candidate_.fig.hintPerfect = true;
    return true;
}

// No perfect clear of fewer taps than the band's least: the board is not easier than its page.
void DailyMaker::SearchBelow()
{
    // Set first, so that an early return discards the candidate. Only reaching the end moves it on
    // to the second search.
    stage_ = Stage::Make;
    const ::Board b = MakeBoard(candidate_.grid, false, candidate_.firstLine);
    SolveLimits limits;
    limits.maxNodes = SearchNodes;
    // For page 0, whose least is 3, this looks for clears of at most 2 taps.
    limits.maxTaps = board_.band.minTaps - 1;
    limits.enough = limits.maxTaps;
    const SolveResult r = Solve(b, b.InitialStates(), limits);
    board_.nodes += r.nodes;
    // A clear this short rejects the board, and so does a search reported as exhausted.
    if (r.perfect || r.exhausted) return;
    candidate_.fig.nodes = r.nodes;
    stage_ = Stage::OneWithin;
}

// A perfect clear within the band's most taps: the solver's proof that the board is solvable and
// not harder than its page.
void DailyMaker::SearchWithin()
{
    stage_ = Stage::Make;
    const ::Board b = MakeBoard(candidate_.grid, false, candidate_.firstLine);
    SolveLimits limits;
    limits.maxNodes = SearchNodes;
    limits.maxTaps = board_.band.maxTaps;
    limits.enough = limits.maxTaps;
    const SolveResult r = Solve(b, b.InitialStates(), limits);
    board_.nodes += r.nodes;
    if (!r.perfect) return;
    LevelFigures& f = candidate_.fig;
    f.solvable = f.perfect = true;
    // SearchBelow has already ruled out clears under the band's least, so this count lies within
    // the band.
    f.minTaps = board_.proofTaps = r.minTaps;
    // Adds to the nodes of the first search, which SearchBelow stored.
    f.nodes += r.nodes;
    board_.level = candidate_;
    done_ = true;
}

// The plan level as the catalogue holds it, proven the same way (its figures made the band).
void DailyMaker::FromCatalogue()
{
    board_.source = DailySource::Catalogue;
    board_.level = CatalogueLevel(board_.planLevel);
    const ::Board b = MakeBoard(board_.level.grid, false, board_.level.firstLine);
    // maxNodes keeps its default here instead of SearchNodes, and the nodes spent go into the
    // level's figures, not the day's counter.
    SolveLimits limits;
    limits.maxTaps = board_.band.maxTaps;
    limits.enough = limits.maxTaps;
    const SolveResult r = Solve(b, b.InitialStates(), limits);
    LevelFigures& f = board_.level.fig;
    f.counted = b.countedTotal;
    f.mechanisms = MechanismCount(board_.level.grid);
    f.hintPerfect = true;
    f.solvable = f.perfect = r.perfect;
    f.minTaps = board_.proofTaps = r.minTaps;
    f.nodes = r.nodes;
    done_ = true;
}

DailyBoard MakeDailyBoard(DailyDate date, int page)
{
    DailyMaker maker(date, page);
    while (!maker.Step()) {}
    return maker.Board();
}

std::string BoardDigest(const LevelGrid& grid)
{
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const auto& line : grid)
        for (int code : line) {
            // Working on the unsigned value, low byte first, makes the digest independent of the
            // machine's byte order and defined for negative codes.
            const std::uint32_t v = static_cast<std::uint32_t>(code);
            for (int shift = 0; shift < 32; shift += 8) {
                h ^= (v >> shift) & 0xffu;
                h *= 0x100000001b3ULL;
            }
        }
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string DailyDigest(const DailyDate& date, int page)
{
    // The page must be checked here because DailyMaker clamps it: page 99 would otherwise return
    // the digest of page 14.
    if (!date.Valid() || page < 0 || page >= DailyMaker::PageCount) return {};
    return BoardDigest(MakeDailyBoard(date, page).level.grid);
}
