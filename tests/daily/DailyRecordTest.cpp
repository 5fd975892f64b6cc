// The daily board's record: one counted play a day, the streak of days won, the stars paid once a
// day, and the line a player shares.
#include <gtest/gtest.h>

#include <vector>

#include "daily/DailyRecord.h"
#include "store/LocalData.h"

namespace {

DailyDate Day(int day) { return {2027, 1, day}; }

DailyRecord::Result Won(bool perfect = false) { return {true, perfect, 7, 41}; }
DailyRecord::Result Lost() { return {false, false, 9, 52}; }

} // namespace

// Days played in order: the streak after each, and as later days see it.
TEST(DailyRecord, TheStreakCountsDaysWonInARow)
{
    struct Play {
        int day;
        bool won;
        int streak;   // after the play
    };
    struct Case {
        const char* name;
        std::vector<Play> plays;
        int seenOn;     // a later day
        int seen;       // the streak it shows
    };
    const Case cases[] = {
        {"three days won", {{1, true, 1}, {2, true, 2}, {3, true, 3}}, 4, 3},
        {"a day missed ends it", {{1, true, 1}, {2, true, 2}, {4, true, 1}}, 4, 1},
        {"a loss ends it", {{1, true, 1}, {2, false, 0}, {3, true, 1}}, 3, 1},
        {"two days away show none", {{1, true, 1}, {2, true, 2}}, 4, 0},
        {"the day after a loss shows none", {{5, false, 0}}, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalData data;
        DailyRecord record(data);
        for (const Play& p : c.plays) {
            EXPECT_FALSE(record.PlayedOn(Day(p.day)));
            record.StartPlay(Day(p.day), 3);
            EXPECT_TRUE(record.PlayedOn(Day(p.day)));
            record.FinishPlay(Day(p.day), p.won ? Won() : Lost());
            EXPECT_EQ(record.Streak(Day(p.day)), p.streak) << "day " << p.day;
        }
        EXPECT_EQ(record.Streak(Day(c.seenOn)), c.seen);
    }
}

// A play counts from its start: until its end says otherwise it is not won, and the day's page
// stays the one it started on.
TEST(DailyRecord, APlayCountsFromItsStart)
{
    LocalData data;
    DailyRecord record(data);
    record.StartPlay(Day(1), 3);
    record.FinishPlay(Day(1), Won(true));
    record.StartPlay(Day(2), 5);
    EXPECT_FALSE(record.Counted().won);
    EXPECT_EQ(record.PageOn(Day(2), 9), 5);
    EXPECT_EQ(record.PageOn(Day(3), 9), 9) << "a day not yet played follows the frontier";
    EXPECT_EQ(record.Streak(Day(2)), 1) << "yesterday's win stands while today's play runs";
}

// Stars for the first win of a day: 3, or 5 for a perfect clear; none for a second win that day.
TEST(DailyRecord, StarsArePaidForTheFirstWinOfADay)
{
    LocalData data;
    data.starNum = 10;
    DailyRecord record(data);
    EXPECT_EQ(record.PayStars(Day(1), true), 5);
    EXPECT_EQ(record.PayStars(Day(1), true), 0);
    EXPECT_EQ(record.PayStars(Day(2), false), 3);
    EXPECT_EQ(data.starNum, 18);
    // Nothing of the catalogue's progress moves.
    EXPECT_EQ(data.maxOpenLevel, 1);
    EXPECT_EQ(data.GetZhihuiNum(), 0);
    EXPECT_EQ(data.levelWmState[0], 0);
}

TEST(DailyRecord, TheShareLineSaysHowTheDaysPlayWent)
{
    struct Case {
        DailyRecord::Result result;
        int streak;
        const char* line;
    };
    const Case cases[] = {
        {{true, true, 7, 41}, 5, "Chainlight daily 2027-01-02 \u2014 perfect in 7 taps, 41 s, streak 5"},
        {{true, false, 12, 95}, 1, "Chainlight daily 2027-01-02 \u2014 cleared in 12 taps, 95 s, streak 1"},
        {{false, false, 9, 52}, 0, "Chainlight daily 2027-01-02 \u2014 not cleared after 9 taps, 52 s, streak 0"},
        {{true, true, 1, 6}, 2, "Chainlight daily 2027-01-02 \u2014 perfect in 1 tap, 6 s, streak 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyRecord::ShareLine(Day(2), c.result, c.streak), c.line);

    LocalData data;
    DailyRecord record(data);
    record.StartPlay(Day(1), 0);
    record.FinishPlay(Day(1), Won());
    record.StartPlay(Day(2), 0);
    record.FinishPlay(Day(2), Won(true));
    EXPECT_EQ(record.ShareLine(Day(2)), "Chainlight daily 2027-01-02 \u2014 perfect in 7 taps, 41 s, streak 2");
}

TEST(DailyRecord, DatesGoToTheStoreAndBack)
{
    EXPECT_EQ(DailyRecord::StoreDate({2027, 1, 2}), "2027:01:02");
    EXPECT_EQ(DailyRecord::FromStore("2027:01:02"), (DailyDate{2027, 1, 2}));
    for (const char* bad : {"0000:00:00", "2027-01-02", "2027:13:02", "yesterday", ""})
        EXPECT_FALSE(DailyRecord::FromStore(bad).has_value()) << bad;
}
