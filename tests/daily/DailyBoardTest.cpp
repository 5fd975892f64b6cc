// The daily board as the generator makes it: the same board for a date and page on every build,
// each one proven by the solver anew and within its page's band, the band table the catalogue's.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/generator/DailyBoard.h"
#include "board/rules/Solver.h"

namespace {

// What a board must be, checked apart from the maker with budgets ten times its own: solvable
// with a perfect clear within the band's most taps, none with fewer than its least, counted units
// within the band, its hint a perfect clear, not won by the launch alone.
std::string Problem(const DailyBoard& daily)
{
    const Level& lv = daily.level;
    const DifficultyBand& band = daily.band;
    const Board b = MakeBoard(lv.grid, false, lv.firstLine);
    const BoardStates from = b.InitialStates();
    if (b.countedTotal < band.minCounted || b.countedTotal > band.maxCounted)
        return "counted " + std::to_string(b.countedTotal) + " outside the band";
    if (Run(b, from, Plan(b, from)).won) return "won by the launch alone";
    if (!HintGivesPerfectClear(lv.grid, lv.winIndex, lv.winArray, lv.firstLine)) return "the hint is no perfect clear";
    SolveLimits below;
    below.maxNodes = 10 * DailyMaker::SearchNodes;
    below.maxTaps = band.minTaps - 1;
    const SolveResult easy = Solve(b, from, below);
    if (easy.perfect) return "a perfect clear of " + std::to_string(easy.minTaps) + " taps, under the band";
    if (easy.exhausted) return "the search under the band ran out";
    SolveLimits within;
    within.maxNodes = 10 * DailyMaker::SearchNodes;
    within.maxTaps = band.maxTaps;
    within.enough = band.maxTaps;
    const SolveResult clear = Solve(b, from, within);
    if (!clear.perfect) return "no perfect clear within the band";
    const RunResult run = Run(b, clear.best, Plan(b, clear.best));
    if (!run.won || !run.GamePerfect(b)) return "the solver's clear is not perfect on the board";
    return {};
}

// Boards of `count` consecutive days from 2027-01-01, day i on page i mod 15, made and checked on
// every hardware thread.
void ExpectEveryDayProven(int count)
{
    std::vector<DailyDate> days;
    DailyDate d{2027, 1, 1};
    for (int i = 0; i < count; ++i, d = d.Next()) days.push_back(d);
    std::atomic<int> next{0};
    std::mutex failures;
    std::vector<std::string> problems;
    int fromCatalogue = 0;
    const auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            const DailyBoard board = MakeDailyBoard(days[static_cast<std::size_t>(i)], i % DailyMaker::PageCount);
            const std::string p = Problem(board);
            std::lock_guard<std::mutex> lock(failures);
            if (!p.empty()) problems.push_back(board.date.Text() + " page " + std::to_string(board.page) + ": " + p);
            if (board.source == DailySource::Catalogue) ++fromCatalogue;
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < std::max(1u, std::thread::hardware_concurrency()); ++t) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    for (const std::string& p : problems) ADD_FAILURE() << p;
    // The catalogue's own level stands in only when a day's budget is spent (on the last pages).
    EXPECT_LE(fromCatalogue * 100, count) << fromCatalogue << " of " << count << " days";
}

} // namespace

// A year and a half of days, ten of every page, always; ten years with the slow tests.
TEST(DailyBoard, EveryDayOfTenPerPageIsProvenAndInItsBand) { ExpectEveryDayProven(150); }

TEST(DailyBoardSlow, EveryDayOfTenYearsIsProvenAndInItsBand) { ExpectEveryDayProven(3650); }

// The board of a date and page is what it was when these digests were taken: the generator's
// output does not depend on the compiler, its optimisation or the machine (this test runs in the
// sanitizer build and the optimised one; the browser test compares the page's own digest).
TEST(DailyBoard, TheSameDateGivesTheSameBoardOnEveryBuild)
{
    struct Case {
        DailyDate date;
        int page;
        const char* digest;
    };
    const Case cases[] = {
        {{2027, 1, 2}, 0, "c6f902806351c2bf"},   {{2027, 1, 2}, 4, "8fa283429fae544c"},
        {{2027, 1, 2}, 7, "344a1065b4085991"},   {{2027, 1, 2}, 12, "45c39963061bcd40"},
        {{2027, 1, 2}, 14, "3735cd38320e5249"},  {{2028, 2, 29}, 0, "65e2e071547ab6fa"},
        {{2028, 2, 29}, 7, "4676086606631a73"},  {{2028, 2, 29}, 12, "0aecbf958caefd60"},
        {{2031, 12, 31}, 4, "aada34c474bdd51c"}, {{2031, 12, 31}, 14, "f68948df5c908e78"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.Text() + " page " + std::to_string(c.page));
        EXPECT_EQ(BoardDigest(MakeDailyBoard(c.date, c.page).level.grid), c.digest);
    }
    // Made in steps or at once, the same board.
    DailyMaker maker({2027, 1, 2}, 7);
    int steps = 0;
    while (!maker.Step()) ++steps;
    EXPECT_GT(steps, 2);
    EXPECT_EQ(BoardDigest(maker.Board().level.grid), "344a1065b4085991");
}

// Neighbouring days and pages get boards of their own.
TEST(DailyBoard, DaysAndPagesGetBoardsOfTheirOwn)
{
    std::vector<std::string> digests;
    DailyDate d{2027, 3, 2};
    for (int i = 0; i < 20; ++i, d = d.Next()) digests.push_back(BoardDigest(MakeDailyBoard(d, 3).level.grid));
    for (int page = 0; page < DailyMaker::PageCount; ++page)
        digests.push_back(BoardDigest(MakeDailyBoard({2027, 3, 1}, page).level.grid));
    std::sort(digests.begin(), digests.end());
    EXPECT_EQ(std::adjacent_find(digests.begin(), digests.end()), digests.end());
}

// The band table holds what the solver measures on the catalogue's levels of each page.
TEST(DailyBoard, TheBandTableIsTheCataloguesFigures)
{
    for (int page = 0; page < DailyMaker::PageCount; ++page) {
        SCOPED_TRACE(page);
        const DifficultyBand table = DailyMaker::Band(page), measured = DailyMaker::MeasureBand(page);
        EXPECT_EQ(table.minTaps, measured.minTaps);
        EXPECT_EQ(table.maxTaps, measured.maxTaps);
        EXPECT_EQ(table.minCounted, measured.minCounted);
        EXPECT_EQ(table.maxCounted, measured.maxCounted);
    }
}

TEST(DailyDate, NextRunsOverMonthsYearsAndLeapDays)
{
    struct Case {
        DailyDate from, next;
    };
    const Case cases[] = {{{2027, 1, 31}, {2027, 2, 1}},  {{2027, 2, 28}, {2027, 3, 1}}, {{2028, 2, 28}, {2028, 2, 29}},
                          {{2028, 2, 29}, {2028, 3, 1}},  {{2100, 2, 28}, {2100, 3, 1}}, {{2000, 2, 28}, {2000, 2, 29}},
                          {{2027, 4, 30}, {2027, 5, 1}},  {{2027, 12, 31}, {2028, 1, 1}}};
    for (const Case& c : cases) EXPECT_EQ(c.from.Next(), c.next) << c.from.Text();
    EXPECT_EQ((DailyDate{2027, 1, 2}).Text(), "2027-01-02");
}

// What the page's script may ask for: only days of the calendar and pages of the map give a
// digest, and that digest is the board's.
TEST(DailyDate, OnlyCalendarDaysAndMapPagesGiveADigest)
{
    const DailyDate good[] = {{2027, 1, 2}, {2028, 2, 29}, {2000, 2, 29}, {1, 1, 1}, {9999, 12, 31}};
    for (const DailyDate& d : good) EXPECT_TRUE(d.Valid()) << d.Text();
    const DailyDate bad[] = {{2027, 2, 29}, {2100, 2, 29}, {2027, 4, 31}, {2027, 0, 1}, {2027, 13, 1},
                             {2027, 1, 0},  {2027, 1, 32}, {0, 1, 1},     {10000, 1, 1}, {-2027, 1, 2}};
    for (const DailyDate& d : bad) {
        EXPECT_FALSE(d.Valid()) << d.year << " " << d.month << " " << d.day;
        EXPECT_EQ(DailyDigest(d, 0), "");
    }
    EXPECT_EQ(DailyDigest({2027, 1, 2}, -1), "");
    EXPECT_EQ(DailyDigest({2027, 1, 2}, DailyMaker::PageCount), "");
    EXPECT_EQ(DailyDigest({2027, 1, 2}, 7), "344a1065b4085991");
}
