/*
 * Loads random progress through LocalData, saves it again and checks that the loaded fields are in
 * range and that the saved keys read back in their own type. One test keeps the values in a
 * MemoryStore; the other writes them to an SQLite file and opens it afresh to load and again to
 * check. LocalData is one shared instance, so each round resets it, binds a store and a fixed
 * clock, and only then loads.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/headless/MemoryStore.h"
#include "store/LocalData.h"
#include "store/SqliteStore.h"
#include "SavedKeys.h"

namespace fs = std::filesystem;

namespace {

// Every key the record knows, a few indices past each array's end, and some strangers.
std::vector<std::string> FuzzKeys() {
    std::vector<std::string> keys;
    for (const std::string& key : SavedKeys()) keys.push_back(key);
    for (const char* extra : {"itemNum7", "itemNum-1", "levelWmState150", "itemDownData10",
                              "bookSignState20", "stateStarReward10", "playGameTime", "", "max  level"})
        keys.push_back(extra);
    return keys;
}

int FuzzInt(cl::Random& r) {
    static const int special[] = {INT_MIN, INT_MIN + 1, -1000000000, -151, -1, 0, 1, 2, 99, 100, 149, 150,
                                  151,     152,         200,         1000000000, INT_MAX - 1, INT_MAX};
    // About half of the draws are edge values. The array's size is the bound of the index, so this
    // relies on Range leaving out its upper end: Range(0, 2) is 0 or 1.
    if (r.Range(0, 2) == 0) return special[r.Range(0, static_cast<int>(std::size(special)))];
    return static_cast<int>(r.NextU32());
}

std::string FuzzText(cl::Random& r) {
    static const char* special[] = {"", "0000:00:00", "2026:12:22", "2026:12:21", "00000000", "20261222",
                                    "9999:99:99", "-1", "能量", "'; DROP TABLE kv; --"};
    if (r.Range(0, 2) == 0) return special[r.Range(0, static_cast<int>(std::size(special)))];
    std::string text(static_cast<std::size_t>(r.Range(0, 40)), '\0');
    // Bytes run from 0 to 255, so a text can hold embedded zeros and sequences that are not UTF-8.
    for (char& c : text) c = static_cast<char>(r.Range(0, 256));
    return text;
}

void FillRandomly(cl::KeyValueStore& store, cl::Random& r, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        // The form is drawn without regard to the key's own type: one outcome in four leaves the
        // key out, one stores text and two store an integer, so date keys often hold numbers.
        switch (r.Range(0, 4)) {
            case 0: break;  // absent
            case 1: store.SetString(key, FuzzText(r)); break;
            default: store.SetInt(key, FuzzInt(r)); break;
        }
    }
    for (int i = r.Range(0, 10); i > 0; --i) store.SetInt(FuzzText(r), FuzzInt(r));
}

void CheckLoadedRecord(const LocalData& d, const std::string& today) {
    EXPECT_GE(d.maxOpenLevel, 1);
    EXPECT_LE(d.maxOpenLevel, LocalData::MAXLEVELNUM);
    EXPECT_GE(d.curLevelHard, 1);
    // The hard level may be one past the last: with 150 levels, 151 is accepted.
    EXPECT_LE(d.curLevelHard, LocalData::MAXLEVELNUM + 1);
    EXPECT_GE(d.coin, 0);
    EXPECT_GE(d.starEatNum, 0);
    EXPECT_GE(d.ATP, 0);
    for (int count : {d.coin, d.starNum, d.ATP, d.starEatNum}) EXPECT_LE(count, LocalData::kCountCeiling);
    for (int count : d.itemNum) EXPECT_LE(count, LocalData::kCountCeiling);
    // Stored values for these slots must not survive a load, whatever they were.
    for (int slot : d.itemDownData) EXPECT_EQ(slot, -1);
    EXPECT_EQ(d.strTodayDate, today);
    EXPECT_EQ(d.playGameTime, 0);
    (void)d.GetZhihuiNum();  // must not overflow (UBSan)
}

// After a save every key holds a value of its own type, so the next launch reads it back.
void CheckSavedStore(const cl::KeyValueStore& store) {
    for (const std::string& key : SavedKeys()) {
        // Two reads with different defaults show whether a value is there: a getter that falls
        // back gives "a" and then "b", and the comparison fails.
        if (IsTextKey(key))
            EXPECT_EQ(store.GetString(key, "a"), store.GetString(key, "b")) << key << " holds no text";
        else
            EXPECT_EQ(store.GetInt(key, 1), store.GetInt(key, 2)) << key << " holds no integer";
    }
}

cl::LocalDateTime RandomTime(cl::Random& r) {
    cl::LocalDateTime t;
    t.year = 2026;
    t.month = 12;
    // Day 21 or 22, two dates FuzzText also offers, so a stored date can be today, the day before
    // or the day after.
    t.day = r.Range(21, 23);
    t.hour = r.Range(0, 24);
    t.minute = r.Range(0, 60);
    return t;
}

TEST(StoreFuzz, RandomStoresLoadAndSaveSafely) {
    const std::vector<std::string> keys = FuzzKeys();
    // The fixed seed makes runs repeat, but one generator serves all iterations, so a failure in
    // iteration 7 needs the draws of 0 to 6 first.
    cl::Random r(0xC0FFEE);
    for (int iteration = 0; iteration < 400; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        cl::MemoryStore store;
        FillRandomly(store, r, keys);
        cl::FixedClock clock(RandomTime(r));
        LocalData::ResetForTests();
        LocalData::Bind(store, clock);
        LocalData& d = LocalData::GetInstance();
        d.LoadLocalData();
        CheckLoadedRecord(d, clock.Now().DateText());
        d.SaveLocalData();
        d.SaveOfflineTime();
        CheckSavedStore(store);
        EXPECT_FALSE(store.HasPendingWrites());
        if (HasFailure()) break;
    }
    LocalData::ResetForTests();
}

TEST(StoreFuzz, RandomSqliteStoresLoadAndSaveSafely) {
    const fs::path dir = fs::temp_directory_path() / ("chainlight-fuzz-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::vector<std::string> keys = FuzzKeys();
    cl::Random r(0xBEEF);
    for (int iteration = 0; iteration < 25; ++iteration) {
        SCOPED_TRACE("iteration " + std::to_string(iteration));
        const std::string path = (dir / ("progress" + std::to_string(iteration) + ".db")).string();
        {
            SqliteStore store(path);
            FillRandomly(store, r, keys);
            ASSERT_TRUE(store.Flush());
        }
        cl::FixedClock clock(RandomTime(r));
        {
            SqliteStore store(path);
            LocalData::ResetForTests();
            LocalData::Bind(store, clock);
            LocalData& d = LocalData::GetInstance();
            d.LoadLocalData();
            CheckLoadedRecord(d, clock.Now().DateText());
            d.SaveLocalData();
            // LocalData outlives this scope, so it lets go of the store before the store is
            // destroyed.
            LocalData::Unbind();
        }
        SqliteStore reopened(path);
        CheckSavedStore(reopened);
        if (HasFailure()) break;
    }
    LocalData::ResetForTests();
    fs::remove_all(dir);
}

} // namespace
