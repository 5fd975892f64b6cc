/*
 * Checks a key-value store kept in a SQLite file by working on real files in a temporary folder.
 * Most tests open a store in an inner scope, write and flush, let it close, and then open the path
 * again to see what lasted. Between the two, some edit or read the file through SQLite directly,
 * and others cut or overwrite its bytes to exercise recovery into a fresh file. Log lines are
 * collected by the fixture, so tests can also check how often a problem was reported.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "store/SqliteStore.h"
#include "SavedKeys.h"

namespace fs = std::filesystem;

namespace {

// Replaces the whole file, so a shorter text leaves no old bytes behind it.
void WriteFile(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Binary mode keeps the bytes exact, which the comparison with the file moved aside relies on. A
// file that can't be opened reads as an empty string.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder per test, removed afterwards.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number and the test name keep runs that go on at the same time out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("chainlight-store-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "progress.db").string();
        // The sink holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture and its list of lines are destroyed.
        cl::SetLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        cl::SetLogSink({});
        fs::remove_all(dir);
    }

    // Files of the folder other than the live database and its journals.
    std::vector<fs::path> AsideFiles() {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos &&
                entry.path().extension() != ".db-wal")
                found.push_back(entry.path());
        return found;
    }

    fs::path dir;
    std::string path;
    std::vector<std::string> logLines;
};

// The inner scope ends with a delete and two writes pending. Closing drops them, so the second
// store sees the state of the flush: 12 rather than 13, the deleted key back, the late one absent.
TEST_F(SqliteStoreTest, FlushedValuesSurviveReopenUnflushedDoNot) {
    {
        SqliteStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("max level", 12);
        store.SetString("strTodayDate", "2026:12:22");
        store.SetInt("gone", 1);
        EXPECT_TRUE(store.Flush());
        store.DeleteKey("gone");
        store.SetInt("max level", 13);  // never flushed
        store.SetInt("late", 5);
        EXPECT_EQ(store.GetInt("max level", 0), 13) << "reads see pending writes";
        EXPECT_FALSE(store.HasKey("gone"));
    }
    SqliteStore store(path);
    EXPECT_EQ(store.GetInt("max level", 0), 12);
    EXPECT_EQ(store.GetString("strTodayDate", ""), "2026:12:22");
    EXPECT_TRUE(store.HasKey("gone"));
    EXPECT_FALSE(store.HasKey("late"));
    EXPECT_TRUE(logLines.empty());
}

// Types aren't converted: an integer read as text gives the default, and so does text read as an
// integer. The checks run twice, first on pending writes and then on flushed rows, since both must
// answer alike.
TEST_F(SqliteStoreTest, AbsentKeysAndWrongTypesGiveTheDefault) {
    SqliteStore store(path);
    store.SetInt("n", 7);
    store.SetString("t", "text");
    store.SetInt("both", 1);
    store.SetString("both", "now text");  // the last write decides the type
    for (bool flushed : {false, true}) {
        SCOPED_TRACE(flushed ? "flushed" : "pending");
        if (flushed) {
            ASSERT_TRUE(store.Flush());
        }
        EXPECT_EQ(store.GetInt("absent", -4), -4);
        EXPECT_EQ(store.GetString("absent", "dflt"), "dflt");
        EXPECT_FALSE(store.HasKey("absent"));
        EXPECT_EQ(store.GetString("n", "dflt"), "dflt");
        EXPECT_EQ(store.GetInt("t", 99), 99);
        EXPECT_EQ(store.GetInt("both", 99), 99);
        EXPECT_EQ(store.GetString("both", ""), "now text");
        EXPECT_EQ(store.GetInt("n", 0), 7);
    }
}

// Opening and closing a store once creates the file and its kv table for the raw inserts. Each row
// then has a value that doesn't fit its declared type: a number beyond the int range, a fraction,
// text marked as an integer, and a blob marked as text. The keys exist all the same, so HasKey
// says yes while both getters fall back.
TEST_F(SqliteStoreTest, HandEditedRowsOfOtherShapesReadAsDefaults) {
    { SqliteStore store(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO kv VALUES('huge', 'int', 9999999999);"
                           "INSERT INTO kv VALUES('real', 'int', 2.5);"
                           "INSERT INTO kv VALUES('intAsText', 'int', '12');"
                           "INSERT INTO kv VALUES('blob', 'text', x'0102');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SqliteStore store(path);
    for (const char* key : {"huge", "real", "intAsText", "blob"}) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, -1), -1) << key;
        EXPECT_EQ(store.GetString(key, "d"), "d") << key;
    }
}

// Keys and texts have to come back byte for byte, whatever they contain. Adding 100 to the index
// gives every key a value of its own, so two keys merged into one would show up.
TEST_F(SqliteStoreTest, KeysWithQuotesAndOddCharactersAreJustKeys) {
    const std::vector<std::string> keys = {
        "max level", "it's", "say \"hi\"", "x'); DROP TABLE kv; --", "能量", "", "tab\there", std::string(300, 'k'),
        std::string("nul\0inside", 10)};
    {
        SqliteStore store(path);
        for (std::size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i) + 100);
        store.SetString("text'key", std::string("va'l\"ue\0end", 11));
        ASSERT_TRUE(store.Flush());
    }
    SqliteStore store(path);
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store.GetInt(keys[i], -1), static_cast<int>(i) + 100);
    EXPECT_EQ(store.GetString("text'key", ""), std::string("va'l\"ue\0end", 11));
    // A key matches only as a whole; "max" doesn't find "max level".
    EXPECT_EQ(store.GetInt("max", -1), -1);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM kv", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), static_cast<int>(keys.size()) + 1) << "one row per key, table intact";
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// Pins the layout on disk, which other programs can read: one row per key with its type spelled
// out beside the value. Changing the columns or the type names would break this and the tests that
// insert or update rows directly.
TEST_F(SqliteStoreTest, FileIsReadableWithTheSqliteTool) {
    {
        SqliteStore store(path);
        store.SetInt("max level", 1);
        store.SetString("strTodayDate", "2026:12:22");
        ASSERT_TRUE(store.Flush());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* rows = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv ORDER BY key", -1, &rows, nullptr), SQLITE_OK);
    std::vector<std::string> seen;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        std::string row;
        // SQLite turns the integer into text on request, so a single loop can print all three
        // columns.
        for (int c = 0; c < 3; ++c) row += std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, c))) + "|";
        seen.push_back(row);
    }
    sqlite3_finalize(rows);
    EXPECT_EQ(seen, (std::vector<std::string>{"max level|int|1|", "strTodayDate|text|2026:12:22|"}));
    sqlite3_stmt* mode = nullptr;
    // WAL mode is stored in the database file itself, so a separate connection sees what the store
    // chose.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
}

// Damaged files: each is moved aside with its bytes untouched, one line is logged, the player is
// told once, and a fresh store that keeps what could still be read starts in its place.
TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndReplaced) {
    // Each case prepares its own damaged file. The number says whether key "a" can be recovered,
    // which only the case that stores it before the damage expects.
    const struct {
        const char* name;
        std::function<void(const std::string&)> damage;
        int a;   // what key "a" reads afterwards (-1: lost)
    } cases[] = {
        {"text file", [](const std::string& path) { WriteFile(path, "this is my shopping list, not a database\n"); }, -1},
        {"random bytes",
         [](const std::string& path) {
             std::string bytes(8192, '\0');
             // A fixed formula instead of a random generator, so every run produces the same bytes
             // and a failure can be repeated.
             for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
             WriteFile(path, bytes);
         }, -1},
        {"header overwritten",
         [](const std::string& path) {
             { SqliteStore s(path); s.SetInt("a", 1); s.Flush(); }
             // Only the first 16 bytes change, the signature by which SQLite knows its files. The
             // rows lie further on, so the 1 stored under "a" is still recovered.
             std::string bytes = ReadFile(path);
             for (int i = 0; i < 16; ++i) bytes[static_cast<std::size_t>(i)] = 'X';
             WriteFile(path, bytes);
         }, 1},
        {"inner pages garbled",
         [](const std::string& path) {
             {
                 SqliteStore s(path);
                 for (int i = 0; i < 2000; ++i) s.SetString("key" + std::to_string(i), std::string(40, 'v'));
                 s.Flush();
             }
             // The 2000 rows spread the table over several pages. Damage starts at byte 4096, past
             // the header, and hits every seventh byte, so the file still begins like a proper
             // database and the fault shows only deeper in.
             std::string bytes = ReadFile(path);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             for (std::size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(0xA5);
             WriteFile(path, bytes);
         }, -1},
        {"kv table of another shape",
         [](const std::string& path) {
             // A sound SQLite file can be unusable as well: its kv table lacks the columns the
             // store works with, so it is treated like a damaged one.
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE kv(name TEXT, amount REAL)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the folder and the log are emptied each time; otherwise
        // the counts of one log line and one file moved aside would add up.
        fs::remove_all(dir);
        fs::create_directories(dir);
        logLines.clear();
        c.damage(path);
        // Has to be read before the store opens, because opening moves the file away and puts a
        // new one at its path.
        const std::string original = ReadFile(path);
        {
            SqliteStore store(path);
            EXPECT_TRUE(store.IsPersistent());
            ASSERT_FALSE(store.MovedAsidePath().empty());
            EXPECT_TRUE(ReadFile(store.MovedAsidePath()) == original) << "the damaged file is kept as it was";
            EXPECT_NE(store.MovedAsidePath().find("progress.db.corrupt-"), std::string::npos);
            EXPECT_EQ(logLines.size(), 1u);
            EXPECT_EQ(store.GetInt("a", -1), c.a);
            // Searching backwards from position 0 can match only at the start, so this tests the
            // beginning of the notice and leaves the number of values open. Taking the notice also
            // clears it, so the next call returns nothing.
            EXPECT_EQ(store.TakeNotice().rfind("The progress file was damaged; what could be read (", 0), 0u);
            EXPECT_EQ(store.TakeNotice(), "");
            store.SetInt("fresh", 3);
            EXPECT_TRUE(store.Flush());
        }
        // The second launch finds the replacement in order: nothing more is moved aside, and the
        // one file from before is still there.
        SqliteStore again(path);
        EXPECT_TRUE(again.MovedAsidePath().empty());
        EXPECT_EQ(again.GetInt("fresh", 0), 3);
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
}

// A file cut to half its length (a copy interrupted, a full disk) keeps the rows of the pages that
// are left, each with its stored value, in the fresh store.
TEST_F(SqliteStoreTest, HalfFileKeepsItsReadableRows) {
    // The keys of a real progress file, each with a value of its own.
    const std::set<std::string> keySet = SavedKeys();
    // A sorted vector gives each key a fixed index, and the index gives its value, so a row that
    // came back under the wrong key would be noticed.
    const std::vector<std::string> keys(keySet.begin(), keySet.end());
    {
        SqliteStore s(path);
        for (std::size_t i = 0; i < keys.size(); ++i) s.SetInt(keys[i], static_cast<int>(i) * 7);
        ASSERT_TRUE(s.Flush());
        // The cut below works on the main file alone, so the rows must be there and not in the
        // WAL. SQLite moves them over when the last connection closes.
        ASSERT_TRUE(s.Close());
    }
    std::string bytes = ReadFile(path);
    // At least four pages are needed so that half the file still holds more than its first page.
    ASSERT_GE(bytes.size(), 4 * 4096u);
    WriteFile(path, bytes.substr(0, bytes.size() / 2));
    int kept = 0;
    {
        SqliteStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_FALSE(store.MovedAsidePath().empty());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const int v = store.GetInt(keys[i], -1);
            // Stored values are multiples of 7 from 0 up, so -1 can only mean that the row was
            // lost.
            if (v == -1) continue;
            EXPECT_EQ(v, static_cast<int>(i) * 7) << "a carried row keeps its value";
            ++kept;
        }
        EXPECT_EQ(store.RecoveredRows(), kept);
        EXPECT_EQ(store.TakeNotice(),
                  "The progress file was damaged; what could be read (" + std::to_string(kept) + " values) was recovered.");
    }
    EXPECT_GT(kept, static_cast<int>(keys.size()) / 3) << "the rows of the pages left are read";
    SqliteStore again(path);
    EXPECT_TRUE(again.MovedAsidePath().empty()) << "the carried rows were written to the fresh file";
    int reread = 0;
    // Each comparison adds 1 or 0. Matching the earlier count shows that the recovered rows were
    // committed, not merely held in memory by the first store.
    for (std::size_t i = 0; i < keys.size(); ++i) reread += again.GetInt(keys[i], -1) == static_cast<int>(i) * 7;
    EXPECT_EQ(reread, kept);
}

// The 100-byte header zeroed, filled with 0xff or overwritten with noise, with and without later
// commits in the WAL: every row of a real progress file (every key a save writes, 674) comes back
// with its stored value, the WAL's commits included.
TEST_F(SqliteStoreTest, ADestroyedHeaderLosesNoRow) {
    const std::set<std::string> keySet = SavedKeys();
    const std::vector<std::string> keys(keySet.begin(), keySet.end());
    ASSERT_GE(keys.size(), 672u);
    // Gives the value a number must have in the end: index 10 holds 70, or 73 once the later run
    // has added its 3. Losing the WAL would therefore show up as wrong values even with every row
    // present.
    const auto valueOf = [](std::size_t i, bool committedLater) {
        return static_cast<int>(i) * 7 + (committedLater ? 3 : 0);
    };
    // The last case pairs a zeroed header with commits that are still in the WAL, so recovery has
    // to combine both files.
    const struct {
        const char* name;
        char fill;   // 0 and 0xff fill the header; 'r' writes noise
        bool wal;
    } cases[] = {{"zeroed", 0, false}, {"0xff", '\xff', false}, {"noise", 'r', false}, {"zeroed, with a WAL", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            SqliteStore s(path);
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (IsTextKey(keys[i])) s.SetString(keys[i], "text" + std::to_string(i));
                else s.SetInt(keys[i], valueOf(i, false));
            }
            ASSERT_TRUE(s.Flush());
            ASSERT_TRUE(s.Close());
        }
        if (c.wal) {
            // A later run commits every number anew and ends without a checkpoint.
            const pid_t writer = fork();
            if (writer == 0) {
                sqlite3* db = nullptr;
                if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(2);
                // Automatic checkpoints are off so that the update stays in the WAL however large
                // it grows. Text rows are left alone, which is why only the numbers are expected
                // to shift by 3.
                const bool ok = sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE kv SET value = value + 3 WHERE type = 'int'",
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
                _exit(ok ? 0 : 3);
            }
            int status = 0;
            waitpid(writer, &status, 0);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            // Without a WAL that holds something, the case would pass while testing nothing new.
            ASSERT_GT(fs::file_size(path + "-wal"), 0u);
        }
        std::string bytes = ReadFile(path);
        // SQLite's file header is exactly 100 bytes long, so the rest of the first page and all
        // later pages keep their content. The WAL beside the file isn't touched.
        for (std::size_t i = 0; i < 100; ++i)
            bytes[i] = c.fill == 'r' ? static_cast<char>((i * 2654435761u) >> 11) : c.fill;
        WriteFile(path, bytes);
        SqliteStore store(path);
        ASSERT_FALSE(store.MovedAsidePath().empty());
        EXPECT_EQ(store.RecoveredRows(), static_cast<int>(keys.size()));
        // Counting the matches gives one number to compare, where a check per key could print
        // hundreds of failures.
        int right = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            right += IsTextKey(keys[i]) ? store.GetString(keys[i], "") == "text" + std::to_string(i)
                                        : store.GetInt(keys[i], -1) == valueOf(i, c.wal);
        EXPECT_EQ(right, static_cast<int>(keys.size()));
    }
}

// The parent folders don't exist, so no file can be created and the store carries on in memory.
// Values can still be read back during the session, but Flush returns false, so a caller can tell
// that they won't last.
TEST_F(SqliteStoreTest, UnusableFolderFallsBackToMemory) {
    SqliteStore store((dir / "no" / "such" / "folder" / "progress.db").string());
    EXPECT_EQ(store.GetMode(), SqliteStore::Mode::Memory);
    EXPECT_EQ(logLines.size(), 1u);
    const std::string notice = store.TakeNotice();
    EXPECT_NE(notice.find("Progress cannot be saved because the progress folder"), std::string::npos) << notice;
    EXPECT_EQ(store.TakeNotice(), "") << "told once";
    store.SetInt("coin", 4);
    EXPECT_FALSE(store.Flush()) << "nothing reaches a disk";
    EXPECT_EQ(store.GetInt("coin", 0), 4);
}

// A file of zero length is what SQLite itself takes for a new database, so it doesn't count as
// damage and nothing is moved aside. A flush with nothing to write succeeds.
TEST_F(SqliteStoreTest, EmptyFileIsAFreshStore) {
    WriteFile(path, "");
    SqliteStore store(path);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsidePath().empty());
    EXPECT_TRUE(store.Flush()) << "nothing pending";
}

} // namespace
