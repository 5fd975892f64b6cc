/*
 * Pins how the saved progress record loads, mends, changes and saves its values, using an
 * in-memory store and a clock that stands still until a test sets it. The fixture resets the
 * single shared record and binds it to its own store and clock; a test then seeds keys and loads,
 * or changes fields and saves, and checks the outcome on either side. To imitate a second launch,
 * tests reset and bind again over the same store, so whatever carries over must have gone through
 * the keys. Parameterised tables hold the rules for a new day, energy regained while away, and
 * value ranges.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/headless/MemoryStore.h"
#include "store/LocalData.h"
#include "SavedKeys.h"

namespace {

// Forwards to a memory store and logs every write and flush in order.
class WriteLog final : public cl::KeyValueStore {
public:
    // Reads leave no trace in the log, so an empty log after a load proves that loading wrote
    // nothing.
    int GetInt(const std::string& key, int d) const override { return inner.GetInt(key, d); }
    std::string GetString(const std::string& key, const std::string& d) const override { return inner.GetString(key, d); }
    bool HasKey(const std::string& key) const override { return inner.HasKey(key); }
    // A write logs the bare key, while a delete gets a prefix, so a delete can't pass for a write
    // when the log is compared with a list of keys.
    void SetInt(const std::string& key, int value) override { log.push_back(key); inner.SetInt(key, value); }
    void SetString(const std::string& key, const std::string& value) override {
        log.push_back(key);
        inner.SetString(key, value);
    }
    void DeleteKey(const std::string& key) override { log.push_back("delete " + key); inner.DeleteKey(key); }
    bool Flush() override { log.push_back("flush"); return inner.Flush(); }

    cl::MemoryStore inner;
    std::vector<std::string> log;
};

// Noon is the default hour, so a test that cares only about the date stays well away from
// midnight.
cl::LocalDateTime At(int year, int month, int day, int hour = 12, int minute = 0) {
    cl::LocalDateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    return t;
}

// The record is one object for the whole process, so it is reset before each binding; otherwise
// values of an earlier test would show through wherever a key is absent. The reset in TearDown
// also drops the binding while the store and clock still exist, since fixture members are
// destroyed only after TearDown returns.
class LocalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        LocalData::ResetForTests();
        LocalData::Bind(store, clock);
    }
    void TearDown() override { LocalData::ResetForTests(); }

    // Hands out the shared record itself, not a copy. A test that needs the old values after a
    // reset has to copy them first, as the round-trip test does.
    LocalData& Load() {
        LocalData& data = LocalData::GetInstance();
        data.LoadLocalData();
        return data;
    }

    cl::MemoryStore store;
    // Ten o'clock is 600 minutes after midnight, which matters to tests that store low energy but
    // no save time: the time away then counts from 0:00.
    cl::FixedClock clock{At(2026, 12, 22, 10, 0)};
};

// With no date stored the launch counts as the same day, so the count at index 1 keeps its default
// of 20 and nothing is topped up. The read and flush checks at the end show that a first launch
// neither looks at the offline keys nor touches the store.
TEST_F(LocalDataTest, EmptyStoreGivesTheDefaults) {
    const LocalData& d = Load();
    EXPECT_EQ(d.coin, 0);
    EXPECT_EQ(d.strTodayDate, "2026:12:22");
    EXPECT_EQ(d.maxOpenLevel, 1);
    EXPECT_EQ(d.starNum, 0);
    EXPECT_EQ(d.timePlayGame, 0);
    EXPECT_EQ(d.playGameTime, 0);
    EXPECT_EQ(d.guidCurrentStep, -1);
    EXPECT_EQ(d.ATP, 100);
    EXPECT_EQ(d.curLevelHard, 1);
    EXPECT_EQ(d.itemNum, (std::array<int, 7>{5, 20, 5, 5, 5, 5, 5}));  // no new-day top-up
    for (int slot : d.itemDownData) EXPECT_EQ(slot, -1);
    EXPECT_EQ(d.starEatNum, 0);
    EXPECT_EQ(d.strDuihuanData, "00000000");
    EXPECT_EQ(d.GetZhihuiNum(), 0);
    EXPECT_EQ(d.GuidHome0 + d.GuidSelect2 + d.GuidHard4 + d.GuidZhiYin + d.GuidItemStep3, 0);
    // Energy starts at its full 100, so there is nothing to regain and the save time isn't looked
    // up.
    EXPECT_FALSE(store.WasRead("saveHour"));
    EXPECT_EQ(store.FlushCount(), 0) << "loading writes nothing";
    EXPECT_EQ(store.Size(), 0u);
}

// One launch on 2026:12:22: the date, energy and win-help count found in the store, and the energy
// and count expected after loading.
struct DayCase {
    const char* name;
    const char* storedDate;  // nullptr: key absent
    int atp;
    int winHelp;             // stored itemNum1
    int expectAtp;
    int expectWinHelp;
};

class NewDayTest : public LocalDataTest, public ::testing::WithParamInterface<DayCase> {};

// A stored date that differs from today lifts energy below 100 to 100 and a win-help count of zero
// or less to 5, and leaves higher values alone: 150 and 3 stay, while 99 and 1 become 100 and 1.
// The dates are compared for being different, not for being earlier, so unreadable text counts as
// a new day too. Whichever way it goes, the record ends up holding today's date.
TEST_P(NewDayTest, DayCheckRefillsEnergyAndTopsUpWinHelp) {
    const DayCase& c = GetParam();
    // A null date leaves the key unwritten, the only way to reach the rule that an absent date
    // means today.
    if (c.storedDate) store.SetString("strTodayDate", c.storedDate);
    store.SetInt("ATP", c.atp);
    store.SetInt("itemNum1", c.winHelp);
    store.SetInt("saveHour", 10);  // same-day cases: no time has passed
    store.SetInt("saveMinu", 0);
    const LocalData& d = Load();
    EXPECT_EQ(d.ATP, c.expectAtp);
    EXPECT_EQ(d.itemNum[1], c.expectWinHelp);
    EXPECT_EQ(d.strTodayDate, "2026:12:22");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewDayTest,
    ::testing::Values(DayCase{"YesterdayLowEnergy", "2026:12:21", 37, 0, 100, 5},
                      DayCase{"YesterdayHighEnergyKeepsIt", "2026:12:21", 150, 3, 150, 3},
                      DayCase{"NegativeWinHelpToppedUp", "2026:12:21", 37, -2, 100, 5},
                      DayCase{"AnyOtherTextIsANewDay", "garbage", 0, 0, 100, 5},
                      DayCase{"LastYear", "2025:12:22", 99, 1, 100, 1},
                      DayCase{"SameDayNoTopUp", "2026:12:22", 37, 0, 37, 0},
                      DayCase{"AbsentDateIsToday", nullptr, 37, 0, 37, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One same-day launch: the stored energy and save time, the time on the clock now, and the energy
// expected after loading.
struct OfflineCase {
    const char* name;
    int atp;
    int saveHour, saveMinu;  // -1: key absent
    int nowHour, nowMinute;
    int expect;
};

class OfflineTest : public LocalDataTest, public ::testing::WithParamInterface<OfflineCase> {};

// Energy below 100 grows by two for each minute since the saved time and stops at 100. Saved at
// 9:58 with 50 and loaded at 10:03, five minutes give 60.
TEST_P(OfflineTest, SameDayRegeneration) {
    const OfflineCase& c = GetParam();
    clock.Set(At(2026, 12, 22, c.nowHour, c.nowMinute));
    // Storing the clock's own date keeps the new-day refill out of the way; it would lift every
    // case to 100 and hide the regeneration.
    store.SetString("strTodayDate", "2026:12:22");
    store.SetInt("ATP", c.atp);
    if (c.saveHour >= 0) store.SetInt("saveHour", c.saveHour);
    if (c.saveMinu >= 0) store.SetInt("saveMinu", c.saveMinu);
    EXPECT_EQ(Load().ATP, c.expect);
}

// The edges of the rule: 30 minutes on top of 90 would make 150 but is cut to 100, a clock behind
// the saved time gives full energy, and -50 is raised to 0 before the ten minutes add 20. With no
// save time the count runs from 0:00, so at 0:20 an empty store of energy reaches 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, OfflineTest,
    ::testing::Values(OfflineCase{"ThreeMinutes", 90, 10, 0, 10, 3, 96},
                      OfflineCase{"HalfAnHourCapsAt100", 90, 10, 0, 10, 30, 100},
                      OfflineCase{"ClockSetBackGivesFull", 90, 10, 0, 9, 0, 100},
                      OfflineCase{"NoTimePassed", 90, 10, 0, 10, 0, 90},
                      OfflineCase{"FromEmpty", 0, 10, 0, 10, 7, 14},
                      OfflineCase{"MinutesAcrossTheHour", 50, 9, 58, 10, 3, 60},
                      OfflineCase{"NegativeEnergyCountsFromZero", -50, 10, 0, 10, 10, 20},
                      OfflineCase{"NoRecordCountsFromMidnight", 0, -1, -1, 0, 20, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// Extreme hours and minutes would overflow an int if they were multiplied or subtracted as they
// stand. The test doesn't fix which energy comes out, only that it lies between 0 and 100.
TEST_F(LocalDataTest, OfflineRecordWithHostileValuesDoesNotOverflow) {
    store.SetString("strTodayDate", "2026:12:22");
    for (const auto& [hour, minute] : {std::pair{INT_MIN, INT_MIN}, std::pair{INT_MAX, INT_MAX},
                                       std::pair{INT_MIN, INT_MAX}, std::pair{-100000, 0}}) {
        // Each pass is a launch of its own. The store carries over between passes, but its three
        // integers are written anew every time.
        LocalData::ResetForTests();
        LocalData::Bind(store, clock);
        store.SetInt("ATP", INT_MIN);
        store.SetInt("saveHour", hour);
        store.SetInt("saveMinu", minute);
        const int atp = Load().ATP;
        EXPECT_GE(atp, 0);
        EXPECT_LE(atp, 100);
    }
}

TEST_F(LocalDataTest, FullEnergyReadsNoOfflineKeys) {
    for (int atp : {100, 150, INT_MAX}) {
        LocalData::ResetForTests();
        LocalData::Bind(store, clock);
        // The store outlives the pass, so the record of reads is emptied to make the checks below
        // speak for this launch alone.
        store.ClearReads();
        store.SetString("strTodayDate", "2026:12:22");
        store.SetInt("ATP", atp);
        store.SetInt("saveHour", -999999);  // would drive the rule if it were read
        store.SetInt("saveMinu", 77);
        const LocalData& d = Load();
        // Energy above 100 is kept, but the general ceiling for counts still applies, so INT_MAX
        // comes back as that ceiling.
        EXPECT_EQ(d.ATP, std::min(atp, LocalData::kCountCeiling));
        EXPECT_FALSE(store.WasRead("saveHour"));
        EXPECT_FALSE(store.WasRead("saveMinu"));
        // As the keys aren't read, the fields stay at 0 instead of taking on -999999 and 77.
        EXPECT_EQ(d.saveHour, 0);
        EXPECT_EQ(d.saveMinu, 0);
    }
}

// A save followed by a separate recording of the time makes two flushes. The second launch, three
// minutes later, finds 90 and adds 6.
TEST_F(LocalDataTest, SavedOfflineTimeDrivesTheNextLaunch) {
    store.SetString("strTodayDate", "2026:12:22");
    LocalData& d = Load();
    d.ATP = 90;
    d.SaveLocalData();
    clock.Set(At(2026, 12, 22, 10, 0));
    d.SaveOfflineTime();
    EXPECT_EQ(store.GetInt("saveHour", -1), 10);
    EXPECT_EQ(store.GetInt("saveMinu", -1), 0);
    EXPECT_EQ(store.FlushCount(), 2);
    EXPECT_FALSE(store.HasPendingWrites());

    LocalData::ResetForTests();
    LocalData::Bind(store, clock);
    clock.Set(At(2026, 12, 22, 10, 3));
    EXPECT_EQ(Load().ATP, 96);
}

// Every save records the time with the energy it stores, so the next launch counts the time away
// from the last save, whatever ended the session after it.
TEST_F(LocalDataTest, EverySaveRecordsTheOfflineTime) {
    store.SetString("strTodayDate", "2026:12:22");
    LocalData& d = Load();
    clock.Set(At(2026, 12, 22, 14, 37));
    d.ATP = 90;
    d.SaveLocalData();
    EXPECT_EQ(store.GetInt("saveHour", -1), 14);
    EXPECT_EQ(store.GetInt("saveMinu", -1), 37);
    EXPECT_EQ(store.FlushCount(), 1);

    // The same save is loaded twice, each time by a fresh record: at 14:37 no minute has passed
    // and 90 stays, at 14:40 three minutes give 96. Loading writes nothing, so the first pass
    // can't disturb the second.
    for (const auto& [minute, energy] : {std::pair{37, 90}, std::pair{40, 96}}) {
        LocalData::ResetForTests();
        LocalData::Bind(store, clock);
        clock.Set(At(2026, 12, 22, 14, minute));
        EXPECT_EQ(Load().ATP, energy) << "14:" << minute;
    }
}

// Stored drop slots are ignored whatever they hold, and the next save writes -1 over them. The 4
// seeded in slot 3 is gone from the store afterwards.
TEST_F(LocalDataTest, DropSlotsAreEmptyAfterEveryLoad) {
    store.SetInt("itemDownData3", 4);
    store.SetInt("itemDownData0", 99);
    store.SetInt("itemDownData9", -7);
    LocalData& d = Load();
    for (int slot : d.itemDownData) EXPECT_EQ(slot, -1);
    d.SaveLocalData();
    EXPECT_EQ(store.GetInt("itemDownData3", 0), -1);
}

// One stored integer and the value its field should hold after loading. The pointer to member
// names the field, so a single test body can check any plain int of the record; array elements
// can't be reached this way and have a test of their own.
struct MendCase {
    const char* key;
    int stored;
    int expect;
    int LocalData::*field;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside the type. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const MendCase& c, std::ostream* os) { *os << '"' << c.key << "\" = " << c.stored; }

class MendTest : public LocalDataTest, public ::testing::WithParamInterface<MendCase> {};

// Only the key under test is stored, so the rest of the record loads with its defaults.
TEST_P(MendTest, StoredValueBroughtIntoRange) {
    const MendCase& c = GetParam();
    store.SetInt(c.key, c.stored);
    EXPECT_EQ(Load().*c.field, c.expect) << c.key << " = " << c.stored;
}

constexpr int kCeiling = LocalData::kCountCeiling;

// Numbers outside a range move to its nearest end: an open level of 151 becomes 150, while the
// hard level runs one further and turns 152 into 151. Steps and flags aren't clamped but fall back
// to their unset value, so a step of 9999 gives -1 and a flag of 5 gives 0. For energy, INT_MIN is
// raised to 0, and ten hours counted from midnight then fill it to 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, MendTest,
    ::testing::Values(MendCase{"coin", -5, 0, &LocalData::coin}, MendCase{"coin", 7, 7, &LocalData::coin},
                      MendCase{"coin", INT_MAX, kCeiling, &LocalData::coin},
                      MendCase{"starEatNum", -1, 0, &LocalData::starEatNum},
                      MendCase{"starEatNum", 12, 12, &LocalData::starEatNum},
                      MendCase{"max level", 0, 1, &LocalData::maxOpenLevel},
                      MendCase{"max level", INT_MIN, 1, &LocalData::maxOpenLevel},
                      MendCase{"max level", 37, 37, &LocalData::maxOpenLevel},
                      MendCase{"max level", 150, 150, &LocalData::maxOpenLevel},
                      MendCase{"max level", 151, 150, &LocalData::maxOpenLevel},
                      MendCase{"curLevelHard", -4, 1, &LocalData::curLevelHard},
                      MendCase{"curLevelHard", 151, 151, &LocalData::curLevelHard},
                      MendCase{"curLevelHard", 152, 151, &LocalData::curLevelHard},
                      MendCase{"starNum", -3, 0, &LocalData::starNum},
                      MendCase{"starNum", INT_MAX, kCeiling, &LocalData::starNum},
                      MendCase{"ATP", INT_MIN, 100, &LocalData::ATP},  // 0, then the new-day refill
                      // Steps and flags that are none of their values are taken as never set.
                      MendCase{"newState", 9999, -1, &LocalData::guidCurrentStep},
                      MendCase{"newState", 4, 4, &LocalData::guidCurrentStep},
                      MendCase{"GuidHome0", 5, 0, &LocalData::GuidHome0},
                      MendCase{"GuidHome0", 1, 1, &LocalData::GuidHome0},
                      // Hard level 1's item guide counts up to 3: a finished guide stays finished.
                      MendCase{"GuidItemStep0", 3, 3, &LocalData::GuidItemStep0},
                      MendCase{"GuidItemStep0", 4, 0, &LocalData::GuidItemStep0},
                      MendCase{"GuidHard2", 2, 2, &LocalData::GuidHard2}),
    [](const auto& info) {
        // GoogleTest wants unique names made of letters, digits and underscores, so the space in
        // "max level" is dropped and a minus sign is spelled out: 151 gives maxlevel_151 and -5
        // gives coin_minus5.
        std::string name;
        for (char c : std::string(info.param.key))
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        // The value is widened before it is negated, because the negative of INT_MIN doesn't fit
        // in an int.
        const int v = info.param.stored;
        return name + "_" + (v < 0 ? "minus" + std::to_string(-static_cast<long long>(v)) : std::to_string(v));
    });

// Array elements follow the same range as the single counts, each by itself: the neighbours of a
// mended element keep their values, here the default 5 at index 0.
TEST_F(LocalDataTest, ItemCountsAreClampedIntoRange) {
    store.SetInt("itemNum4", -3);
    store.SetInt("itemNum6", INT_MAX);
    const LocalData& d = Load();
    EXPECT_EQ(d.itemNum[4], 0);
    EXPECT_EQ(d.itemNum[6], kCeiling);
    EXPECT_EQ(d.itemNum[0], 5);
}

// Needs no load, since the setters work on the fields in memory. The level setter lets 0 through,
// whereas loading raises a stored 0 to 1.
TEST_F(LocalDataTest, SettersClamp) {
    LocalData& d = LocalData::GetInstance();
    const struct {
        int value, expect;
    } levels[] = {{200, 150}, {-3, 0}, {75, 75}, {0, 0}, {150, 150}};
    for (const auto& c : levels) {
        d.SetMaxOpenLevel(c.value);
        EXPECT_EQ(d.GetMaxOpenLevel(), c.expect) << c.value;
    }
    // SetCoin takes a change, not a new total. Results below zero stop at 0, so 20 - 50 gives 0,
    // and the sum of two INT_MAX stays at INT_MAX instead of wrapping round.
    const struct {
        int start, change, expect;
    } coins[] = {{20, -50, 0}, {20, 15, 35}, {20, -20, 0}, {INT_MAX, INT_MAX, INT_MAX}, {0, INT_MIN, 0}};
    for (const auto& c : coins) {
        d.coin = c.start;
        d.SetCoin(c.change);
        EXPECT_EQ(d.GetCoin(), c.expect) << c.start << " + " << c.change;
    }
}

// Using the first and last elements, 0 and 149, shows that the sum covers both ends of each array:
// 60 + 100 + 30 + 100 = 290.
TEST_F(LocalDataTest, WisdomTotalSumsBothModes) {
    LocalData& d = LocalData::GetInstance();
    d.zhihuiNumNormal[0] = 60;
    d.zhihuiNumHard[0] = 100;
    EXPECT_EQ(d.GetZhihuiNum(), 160);
    d.zhihuiNumNormal[149] = 30;
    d.zhihuiNumHard[149] = 100;
    EXPECT_EQ(d.GetZhihuiNum(), 290);
    d.zhihuiNumNormal.fill(INT_MAX);  // a hostile store saturates instead of overflowing
    EXPECT_EQ(d.GetZhihuiNum(), INT_MAX);
}

// The store starts empty, so whatever it holds afterwards came from this one save. Comparing
// against a separately written key list catches a key that is missing, renamed or added. The set
// can't show a key written twice; the write log in the next test does.
TEST_F(LocalDataTest, SaveWritesEveryKeyOnceAndFlushesOnce) {
    Load().SaveLocalData();
    std::set<std::string> saved;
    for (const auto& [key, value] : store.Values()) saved.insert(key);
    EXPECT_EQ(saved, SavedKeys());
    // Indexes are appended as plain decimals without padding.
    EXPECT_TRUE(saved.count("itemNum6") && saved.count("levelWmState149") && !saved.count("levelWmState0149"));
    EXPECT_EQ(store.FlushCount(), 1);
    EXPECT_EQ(store.GetString("strTodayDate", ""), "2026:12:22");
    EXPECT_EQ(store.GetString("strDuihuanData", ""), "00000000");
    EXPECT_EQ(store.GetInt("max level", 0), 1);
    EXPECT_EQ(store.GetInt("ATP", 0), 100);
    EXPECT_EQ(store.GetInt("itemNum1", 0), 20);
    // The fallback of 0 differs from the expected -1, so the check fails if the key was never
    // written.
    EXPECT_EQ(store.GetInt("newState", 0), -1);
}

// Spells out the full sequence of writes, so a new saved field needs its key added here at the
// right place as well as in SavedKeys. The flush comes last: one issued earlier would leave the
// writes after it uncommitted.
TEST_F(LocalDataTest, SaveWritesInKeyOrderThenFlushes) {
    std::vector<std::string> expect;
    const auto keys = [&expect](std::initializer_list<const char*> names) { expect.insert(expect.end(), names.begin(), names.end()); };
    const auto array = [&expect](const std::string& name, int length) {
        for (int i = 0; i < length; ++i) expect.push_back(name + std::to_string(i));
    };
    keys({"coin", "max level", "starNum", "timePlayGame"});
    array("levelWmState", 150);
    keys({"strTodayDate", "newState"});
    array("bookSignState", 20);
    keys({"ATP", "saveHour", "saveMinu", "curLevelHard"});
    array("itemNum", 7);
    array("itemDownData", 10);
    keys({"starEatNum"});
    array("levelWmStateHard", 150);
    array("zhihuiNumNormal", 150);
    array("zhihuiNumHard", 150);
    keys({"GuidHome0", "GuidHome1", "GuidSelect0", "GuidSelect1", "GuidSelect2", "GuidHard0", "GuidHard1",
          "GuidHard2", "GuidHard3", "GuidHard4", "GuidZhiYin", "GuidItemStep0", "GuidItemStep1", "GuidItemStep2",
          "GuidItemStep3", "strDuihuanData"});
    array("stateStarReward", 10);
    keys({"dailyDate", "dailyPage", "dailyWon", "dailyPerfect", "dailyTaps", "dailySeconds", "dailyStreak",
          "dailyWonDate", "dailyPaidDate"});
    keys({"flush"});

    // Binding again replaces the fixture's store, so this load and both saves go through the log.
    WriteLog logged;
    LocalData::Bind(logged, clock);
    LocalData& d = Load();
    EXPECT_TRUE(logged.log.empty()) << "loading writes nothing";
    d.SaveLocalData();
    EXPECT_EQ(logged.log, expect);

    logged.log.clear();
    d.SaveOfflineTime();
    EXPECT_EQ(logged.log, (std::vector<std::string>{"saveHour", "saveMinu", "flush"}));
}

// Gives fields values that differ from their defaults and lie within the ranges loading allows;
// otherwise a lost key or a mended value would look like a fault of the round trip. Energy of 180
// is above 100, so no regeneration alters it. Setting the last array elements, such as 149 and 19,
// checks that the loops reach the end.
TEST_F(LocalDataTest, SaveThenLoadRoundTripsEveryField) {
    LocalData& d = Load();
    d.coin = 11;
    d.maxOpenLevel = 42;
    d.starNum = 13;
    d.timePlayGame = 14;
    d.levelWmState[149] = 1;
    d.levelWmStateHard[3] = 1;
    d.guidCurrentStep = 4;
    d.bookSignState[19] = 2;
    d.ATP = 180;
    d.curLevelHard = 9;
    d.itemNum = {1, 2, 3, 4, 5, 6, 7};
    d.starEatNum = 21;
    d.zhihuiNumNormal[10] = 88;
    d.zhihuiNumHard[140] = 77;
    d.GuidHome1 = 1;
    d.GuidSelect1 = 1;
    d.GuidHard3 = 1;
    d.GuidZhiYin = 1;
    d.GuidItemStep2 = 1;
    d.strDuihuanData = "20261222";
    d.stateStarReward[9] = 1;
    d.dailyDate = "2026:12:21";
    d.dailyPage = 14;
    d.dailyWon = d.dailyPerfect = 1;
    d.dailyTaps = 23;
    d.dailySeconds = 95;
    d.dailyStreak = 40;
    d.dailyWonDate = "2026:12:21";
    d.dailyPaidDate = "2026:12:20";
    d.SaveLocalData();
    // A copy, because the reset below acts on the very object that d refers to.
    const LocalData saved = d;

    LocalData::ResetForTests();
    LocalData::Bind(store, clock);
    const LocalData& e = Load();
    EXPECT_EQ(e.coin, saved.coin);
    EXPECT_EQ(e.maxOpenLevel, saved.maxOpenLevel);
    EXPECT_EQ(e.starNum, saved.starNum);
    EXPECT_EQ(e.timePlayGame, saved.timePlayGame);
    EXPECT_EQ(e.levelWmState, saved.levelWmState);
    EXPECT_EQ(e.levelWmStateHard, saved.levelWmStateHard);
    EXPECT_EQ(e.guidCurrentStep, saved.guidCurrentStep);
    EXPECT_EQ(e.bookSignState, saved.bookSignState);
    EXPECT_EQ(e.ATP, saved.ATP);
    EXPECT_EQ(e.curLevelHard, saved.curLevelHard);
    EXPECT_EQ(e.itemNum, saved.itemNum);
    EXPECT_EQ(e.starEatNum, saved.starEatNum);
    EXPECT_EQ(e.zhihuiNumNormal, saved.zhihuiNumNormal);
    EXPECT_EQ(e.zhihuiNumHard, saved.zhihuiNumHard);
    // Each of these five flags was set to 1, so losing one lowers the sum below 5.
    EXPECT_EQ(e.GuidHome1 + e.GuidSelect1 + e.GuidHard3 + e.GuidZhiYin + e.GuidItemStep2, 5);
    EXPECT_EQ(e.GuidHome0 + e.GuidSelect0 + e.GuidHard0 + e.GuidItemStep3, 0);
    EXPECT_EQ(e.strDuihuanData, saved.strDuihuanData);
    EXPECT_EQ(e.stateStarReward, saved.stateStarReward);
    EXPECT_EQ(std::tie(e.dailyDate, e.dailyPage, e.dailyWon, e.dailyPerfect, e.dailyTaps, e.dailySeconds, e.dailyStreak,
                       e.dailyWonDate, e.dailyPaidDate),
              std::tie(saved.dailyDate, saved.dailyPage, saved.dailyWon, saved.dailyPerfect, saved.dailyTaps,
                       saved.dailySeconds, saved.dailyStreak, saved.dailyWonDate, saved.dailyPaidDate));
}

// Array elements load one at a time: a stored element replaces its default and the others stay.
// Index 0 becomes 9 while index 1 keeps 20.
TEST_F(LocalDataTest, AbsentArrayKeysKeepTheInMemoryValues) {
    store.SetInt("itemNum0", 9);
    store.SetInt("zhihuiNumHard149", 70);
    const LocalData& d = Load();
    EXPECT_EQ(d.itemNum, (std::array<int, 7>{9, 20, 5, 5, 5, 5, 5}));
    EXPECT_EQ(d.GetZhihuiNum(), 70);
}

// Text that spells a whole number is read as that number, blanks and a zero fraction included, so
// " 12.000 " gives 12, while "lots" leaves energy at its default of 100. The integer under the
// date key makes this a new day, but a win-help count of 3 is above zero and isn't topped up.
TEST_F(LocalDataTest, NumbersSpelledAsTextAreReadOthersFallBackToDefaults) {
    store.SetString("ATP", "lots");
    store.SetString("max level", "150");
    store.SetInt("strTodayDate", 20261222);  // not a date: a new day
    store.SetString("itemNum1", "3");
    store.SetString("starNum", " 12.000 ");
    const LocalData& d = Load();
    EXPECT_EQ(d.ATP, 100);
    EXPECT_EQ(d.maxOpenLevel, 150);
    EXPECT_EQ(d.itemNum[1], 3);
    EXPECT_EQ(d.starNum, 12);
    EXPECT_EQ(d.strTodayDate, "2026:12:22");
}

// The first save fails to reach the store, and its writes have to wait for the next flush that
// succeeds. SaveOfflineTime writes only two keys of its own, yet its flush commits the earlier
// star count too.
TEST_F(LocalDataTest, RefusedFlushKeepsTheWritesPending) {
    store.SetRefuseFlush(true);
    LocalData& d = Load();
    d.starNum = 5;
    d.SaveLocalData();
    EXPECT_TRUE(store.HasPendingWrites());
    store.SetRefuseFlush(false);
    d.SaveOfflineTime();
    EXPECT_FALSE(store.HasPendingWrites());
    // Dropping whatever is still uncommitted makes the read below prove that the 5 was really
    // flushed.
    store.DiscardPending();
    EXPECT_EQ(store.GetInt("starNum", 0), 5);
}

} // namespace

// Progress used with no store would be lost in silence; it stops the program, naming the cause.
TEST(LocalDataBinding, UsingTheRecordWithoutAStoreStopsTheProgram) {
    // This style runs the binary again for each death check instead of carrying on in a forked
    // copy, which matters when other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    LocalData::ResetForTests();
    EXPECT_DEATH(LocalData::GetInstance().LoadLocalData(), "before a store was bound");
    EXPECT_DEATH(LocalData::GetInstance().SaveLocalData(), "before a store was bound");
}
