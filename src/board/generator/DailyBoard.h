#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/generator/Measure.h"

// The board of the day: made from a calendar date and a map page, the same on every machine (our
// own random source, integer arithmetic only). It follows the plan of one of the page's catalogue
// levels, is proven by the solver (a perfect clear exists) and lies within the page's difficulty
// band: the fewest taps of a perfect clear and the counted units of the page's catalogue levels.

struct DailyDate {
    int year = 2000;
    int month = 1;   // 1 … 12
    int day = 1;     // 1 … 31

    // "2027-01-02".
    std::string Text() const;
    // The next calendar day.
    DailyDate Next() const;
    // A day of the calendar, years 1 to 9999.
    bool Valid() const;
    bool operator==(const DailyDate&) const = default;
};

// The range of the page's catalogue levels in normal mode, the teaching levels and the fixed rows
// left out: the solver's fewest taps and the counted units.
struct DifficultyBand {
    int minTaps = 0, maxTaps = 0;
    int minCounted = 0, maxCounted = 0;
    bool Holds(const LevelFigures& f) const;
};

// Where a daily board comes from.
enum class DailySource {
    Fresh,       // a new layout from the plan of one of the page's levels
    Turned,      // the layout of one of the page's catalogue levels, its units turned anew
    Catalogue,   // one of the page's catalogue levels as it is (the day's budget ran out)
};

struct DailyBoard {
    DailyDate date;
    int page = 0;
    int planLevel = 0;    // the catalogue level whose plan (or layout) it follows
    DailySource source = DailySource::Fresh;
    Level level;          // grid, win-index grid, win array and first line
    DifficultyBand band;  // of the page
    // The solver's proof: a perfect clear of proofTaps taps within the band, and none of fewer
    // taps than the band's least (level.fig holds the clear: perfect, minTaps = proofTaps).
    int proofTaps = 0;
    int candidates = 0;   // boards made until one was taken
    int plans = 0;        // plans drawn
    long nodes = 0;       // solver nodes spent (with a few per board made)
};

// Makes the daily board one small step at a time, so that a caller can spread it over frames:
// a step makes one board and judges it by what costs no search, or runs one bounded solver
// search on it. A board is taken when the solver finds no perfect clear of fewer taps than the
// band's least and one within its most. The work of a day is bounded by a node budget: fresh
// layouts first, then catalogue layouts turned anew, and when the budget is spent without a board
// in the band, a catalogue level of the page as it is (in the band by definition).
class DailyMaker {
public:
    static constexpr int PageCount = 15;
    // Node budget of one solver search, of the fresh layouts and of the whole day.
    static constexpr long SearchNodes = 3000;
    static constexpr long FreshNodes = 40000;
    static constexpr long DayNodes = 80000;
    // What making one board costs against the day's budget, in nodes.
    static constexpr long BoardCost = 10;
    // Units turned beyond the catalogue level's win array: big boards have many ways round a
    // turned unit, and a few more turned keep the fewest taps up with the page's levels.
    static constexpr int ExtraTurnedUnits = 4;
    // A plan that has given no board in the band after this many nodes is drawn again (some plans
    // cannot be laid out, or hardly ever make a board as hard as their page).
    static constexpr long PlanNodes = 20000;

    DailyMaker(DailyDate date, int page);

    // One step; true once the board is made (further calls do nothing).
    bool Step();
    bool Done() const { return done_; }
    // The board, once Done.
    const DailyBoard& Board() const { return board_; }

    // The catalogue levels of a page whose plans the daily board may follow, and whose figures
    // make its band: neither teaching levels nor levels with a fixed win array nor fixed rows.
    static std::vector<int> PlanLevels(int page);
    // The band of a page, as the table holds it.
    static DifficultyBand Band(int page);
    // The band measured on the catalogue with the solver (the table must agree).
    static DifficultyBand MeasureBand(int page);

private:
    enum class Stage { Make, NoneBelow, OneWithin };
    void DrawPlan();
    void MakeCandidate();
    bool MakeFresh();
    bool MakeTurned();
    bool Judge();
    void SearchBelow();
    void SearchWithin();
    void FromCatalogue();

    DailyBoard board_;
    LevelRng rng_;
    LevelPlan plan_;
    long planStart_ = 0;   // nodes spent when the plan was drawn
    Stage stage_ = Stage::Make;
    Level candidate_;
    bool done_ = false;
};

// Makes it at once.
DailyBoard MakeDailyBoard(DailyDate date, int page);

// A digest of a board's grid (FNV-1a over its cell codes), as 16 hex digits: the same board gives
// the same digest on every machine.
std::string BoardDigest(const LevelGrid& grid);
// The digest of the daily board of a date and page; "" for a date that is not in the calendar or
// a page off the map (asked from outside the game: the page's script, a command line).
std::string DailyDigest(const DailyDate& date, int page);
