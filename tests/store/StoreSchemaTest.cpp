// The store's schema: every stored key has exactly one rule, and odd values found in a real
// progress file are read or corrected as the rules say, each correction logged once by key.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "store/LocalData.h"
#include "store/SqliteStore.h"
#include "SavedKeys.h"

namespace fs = std::filesystem;

namespace {

TEST(StoreSchema, EveryStoredKeyHasExactlyOneRule) {
    // A multiset keeps duplicates, so a key covered by two rules makes the sets differ just as a
    // missing or surplus rule does.
    std::multiset<std::string> ruled;
    for (const LocalData::KeyRule& rule : LocalData::Schema()) {
        // A length of 0 means the key stands alone; otherwise the rule covers numbered keys only,
        // so length 3 on "x" gives x0, x1 and x2 but not "x" itself.
        if (rule.length == 0) ruled.insert(rule.key);
        for (int i = 0; i < rule.length; ++i) ruled.insert(rule.key + std::to_string(i));
        const bool text = rule.form != LocalData::Form::Int;
        EXPECT_EQ(text, IsTextKey(rule.key)) << rule.key;
        if (!text) {
            EXPECT_LE(rule.min, rule.max) << rule.key;
        }
    }
    std::multiset<std::string> stored;
    for (const std::string& key : SavedKeys()) stored.insert(key);
    EXPECT_EQ(ruled, stored);
}

// The schema table of docs/reliability.md is the code's table, row for row.
TEST(StoreSchema, TheDocumentedTableIsTheCodesTable) {
    // A document that cannot be opened leaves the text empty, and the search at the end then fails
    // rather than passing unnoticed.
    std::ifstream in(std::string(CHAINLIGHT_SOURCE_DIR) + "/docs/reliability.md");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    // All rows are built into one string and searched for once, so order and spacing must match,
    // and an extra row in the middle of the document's table breaks the match too.
    std::string rows;
    for (const LocalData::KeyRule& rule : LocalData::Schema()) {
        const bool isInt = rule.form == LocalData::Form::Int;
        std::string row = "| \"" + std::string(rule.key) + "\"";
        // The range is written with its last index: a length of 10 gives "+ 0..9".
        if (rule.length > 0) row += " + 0.." + std::to_string(rule.length - 1);
        row += std::string(" | ") + (isInt ? "int" : rule.form == LocalData::Form::Date ? "text yyyy:MM:dd" : "text, eight digits");
        row += " | " + (isInt ? std::to_string(rule.min) + ".." + std::to_string(rule.max) : std::string("\u2014"));
        // Clamp is asked first, whatever the form; after that integers fall back to the default
        // and texts to the rule's own text, shown in quotes.
        row += " | " + (rule.invalid == LocalData::Invalid::Clamp ? std::string("clamped")
                        : isInt                                  ? std::string("the default")
                                                                 : std::string("\"").append(rule.text).append("\""));
        rows += row + " |\n";
    }
    EXPECT_NE(doc.find(rows), std::string::npos) << "docs/reliability.md should hold these rows, in this order:\n" << rows;
}

// Runs one SQL statement on the store's file, as another program (or a damaged disk) would.
void ExecOnFile(const std::string& path, const std::string& sql) {
    // Uses a connection of its own rather than SqliteStore, so a row can hold a value and a
    // declared type that disagree. A failed ASSERT leaves only this function; the calling test
    // goes on.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// Loads the progress stored in `path` and hands it to `check`; the log lines the load wrote.
std::vector<std::string> LoadLogged(const std::string& path, const std::function<void(const LocalData&)>& check) {
    std::vector<std::string> lines;
    // The sink is set before the store opens and cleared after it closes, so lines from either are
    // counted too. It holds a reference to the local vector and must not outlive this function.
    cl::SetLogSink([&lines](const std::string& line) { lines.push_back(line); });
    {
        SqliteStore store(path);
        // Makes today 2026:12:22, which the new-day case below expects to find in strTodayDate.
        cl::FixedClock clock(cl::LocalDateTime{2026, 12, 22, 10, 0, 0});
        LocalData::ResetForTests();
        LocalData::Bind(store, clock);
        LocalData& d = LocalData::GetInstance();
        d.LoadLocalData();
        // The check runs while store and clock are alive; the record is reset before either goes,
        // since the shared instance was bound to both.
        check(d);
        LocalData::ResetForTests();
    }
    cl::SetLogSink({});
    return lines;
}

struct OddValue {
    // Serves as the test's name and as part of its folder, so it must be unique and made of
    // letters and digits.
    const char* name;
    const char* key;
    const char* sql;         // the stored value, as an SQL literal
    const char* type;        // the row's declared type
    std::function<std::string(const LocalData&)> field;
    std::string expect;
    bool corrected;          // one log line naming the key
};

class OddValues : public ::testing::TestWithParam<OddValue> {};

std::string Num(int v) { return std::to_string(v); }

TEST_P(OddValues, ReadOrCorrectedAsTheRuleSays) {
    const OddValue& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("chainlight-schema-" + std::to_string(getpid()) + "-" + c.name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "progress.db").string();
    { SqliteStore create(path); }
    // The literal goes in as it stands, so a case for text brings its own quotes. The table exists
    // because a store was opened and closed on this path just before.
    ExecOnFile(path, std::string("INSERT INTO kv VALUES('") + c.key + "', '" + c.type + "', " + c.sql + ")");
    const std::vector<std::string> lines = LoadLogged(path, [&c](const LocalData& d) { EXPECT_EQ(c.field(d), c.expect); });
    if (c.corrected) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(std::string("key '") + c.key + "'"), std::string::npos) << lines[0];
    } else {
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty vector.
        EXPECT_TRUE(lines.empty()) << lines.front();
    }
    fs::remove_all(dir);
}

const auto MaxLevel = [](const LocalData& d) { return Num(d.maxOpenLevel); };
const auto Coin = [](const LocalData& d) { return Num(d.coin); };

// A whole number in another form keeps its value but is still logged: 42.0 and '42' both load as
// 42, and ' 151 ' as 151. A fraction is not accepted, so 2.5 gives 1. Out of range, the rule
// decides: level 1000 is pulled back to 150 and score 250 to 100, while a mark of 99 becomes 0.
// The thirty-digit text must end at the ceiling, though no built-in integer could hold it. A
// garbled strTodayDate counts as a new day, so the date becomes the clock's and itemNum[1] loads
// as 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, OddValues,
    ::testing::Values(
        OddValue{"LevelAsReal", "max level", "42.0", "int", MaxLevel, "42", true},
        OddValue{"LevelAsText", "max level", "'42'", "text", MaxLevel, "42", true},
        OddValue{"LevelAsFraction", "max level", "2.5", "int", MaxLevel, "1", true},
        OddValue{"LevelAboveTheLast", "max level", "1000", "int", MaxLevel, "150", true},
        OddValue{"LevelPlain", "max level", "42", "int", MaxLevel, "42", false},
        OddValue{"CoinAsText", "coin", "'500'", "int", Coin, "500", true},
        OddValue{"CoinNegative", "coin", "-5", "int", Coin, "0", true},
        OddValue{"CoinBlob", "coin", "x'0102'", "int", Coin, "0", true},
        OddValue{"CoinWords", "coin", "'lots'", "text", Coin, "0", true},
        OddValue{"ItemCountHuge", "itemNum0", "99999999999", "int",
                 [](const LocalData& d) { return Num(d.itemNum[0]); }, Num(LocalData::kCountCeiling), true},
        OddValue{"ItemCountHugeText", "itemNum2", "'123456789012345678901234567890'", "text",
                 [](const LocalData& d) { return Num(d.itemNum[2]); }, Num(LocalData::kCountCeiling), true},
        OddValue{"StarsNegative", "starNum", "-100", "int", [](const LocalData& d) { return Num(d.starNum); }, "0", true},
        OddValue{"PerfectMarkNegative", "levelWmState7", "-7", "int",
                 [](const LocalData& d) { return Num(d.levelWmState[7]); }, "0", true},
        OddValue{"PerfectMarkTooBig", "levelWmStateHard7", "99", "int",
                 [](const LocalData& d) { return Num(d.levelWmStateHard[7]); }, "0", true},
        OddValue{"ScoreAboveTheBest", "zhihuiNumNormal3", "250", "int",
                 [](const LocalData& d) { return Num(d.zhihuiNumNormal[3]); }, "100", true},
        OddValue{"HardProgressSpaced", "curLevelHard", "' 151 '", "int",
                 [](const LocalData& d) { return Num(d.curLevelHard); }, "151", true},
        OddValue{"ExchangeDateAsNumber", "strDuihuanData", "20261222", "int",
                 [](const LocalData& d) { return d.strDuihuanData; }, "20261222", true},
        OddValue{"ExchangeDateGarbled", "strDuihuanData", "'2026-12-22'", "text",
                 [](const LocalData& d) { return d.strDuihuanData; }, "00000000", true},
        OddValue{"TodayGarbledIsANewDay", "strTodayDate", "'yesterday'", "text",
                 [](const LocalData& d) { return d.strTodayDate + " " + Num(d.itemNum[1]); }, "2026:12:22 20", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged daily key takes its rule's value and the streak starts again, with one line more;
// the rest of the daily record and all of the catalogue's progress load as stored.
TEST(StoreSchema, ADamagedDailyKeyResetsTheStreakOnly) {
    struct Damage {
        const char* key;
        const char* sql;
        const char* type;
    };
    const Damage damages[] = {{"dailyTaps", "'lots'", "text"},
                              {"dailyWonDate", "'yesterday'", "text"},
                              {"dailyPage", "99", "int"},
                              {"dailyStreak", "-3", "int"}};
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.key);
        const fs::path dir = fs::temp_directory_path() / ("chainlight-daily-" + std::to_string(getpid()) + "-" + damage.key);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string path = (dir / "progress.db").string();
        {
            SqliteStore store(path);
            store.SetInt("max level", 42);
            // This is the day before LoadLogged's clock, yet dailyDate must load as stored and not
            // move to today.
            store.SetString("dailyDate", "2026:12:21");
            store.SetInt("dailyWon", 1);
            store.SetInt("dailyTaps", 7);
            store.SetInt("dailySeconds", 41);
            store.SetInt("dailyPage", 4);
            store.SetInt("dailyStreak", 5);
            store.SetString("dailyWonDate", "2026:12:21");
            store.Flush();
        }
        // An UPDATE that matches no row still succeeds, so each key in the damage table has to be
        // among those stored above, or nothing would be damaged.
        ExecOnFile(path, std::string("UPDATE kv SET type='") + damage.type + "', value=" + damage.sql + " WHERE key='" +
                             damage.key + "'");
        const std::vector<std::string> lines = LoadLogged(path, [&damage](const LocalData& d) {
            EXPECT_EQ(d.dailyStreak, 0);
            EXPECT_EQ(d.maxOpenLevel, 42);
            EXPECT_EQ(d.dailyDate, "2026:12:21");
            EXPECT_EQ(d.dailyWon, 1);
            EXPECT_EQ(d.dailySeconds, 41);
            // Only the damaged key and the streak depart from what was stored: bad taps load as 0
            // instead of 7, and page 99 loads as 0 instead of 4.
            EXPECT_EQ(d.dailyTaps, std::string(damage.key) == "dailyTaps" ? 0 : 7);
            EXPECT_EQ(d.dailyPage, std::string(damage.key) == "dailyPage" ? 0 : 4);
        });
        const bool streakItself = std::string(damage.key) == "dailyStreak";
        // The damaged key is logged first and the streak's reset second. When the streak is itself
        // the damaged key, its own correction is the only line.
        ASSERT_EQ(lines.size(), streakItself ? 1u : 2u);
        EXPECT_NE(lines[0].find(std::string("key '") + damage.key + "'"), std::string::npos) << lines[0];
        if (!streakItself) {
            EXPECT_NE(lines[1].find("key 'dailyStreak' reset to 0"), std::string::npos) << lines[1];
        }
        fs::remove_all(dir);
    }
}

} // namespace
