// The store under a hostile machine: a lock held by another program, a read-only file or folder,
// a disk that is full. The game's frames never wait on the disk, what can be read is loaded, the
// player is told once, and the file on disk is never damaged.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "store/LocalData.h"
#include "store/SqliteStore.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class StoreTrouble : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("chainlight-trouble-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);
        path = (dir / "progress.db").string();
        cl::SetLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        cl::SetLogSink({});
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }

    // A store file holding coin = 77 and max level = 12.
    void Seed() {
        SqliteStore seed(path);
        seed.SetInt("coin", 77);
        seed.SetInt("max level", 12);
        ASSERT_TRUE(seed.Flush());
        ASSERT_TRUE(seed.Close());
    }

    // Another program holding the file: a child process that takes the lock and keeps it for
    // `hold`, then commits one value of its own. `exclusiveMode` also keeps readers out.
    pid_t Holder(std::chrono::milliseconds hold, bool exclusiveMode) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(ready[0]);
            sqlite3* db = nullptr;
            if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(2);
            if (exclusiveMode && sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(3);
            if (sqlite3_exec(db, "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO kv VALUES('holder', 'int', 1)", nullptr,
                             nullptr, nullptr) != SQLITE_OK)
                _exit(4);
            const char byte = 1;
            if (write(ready[1], &byte, 1) != 1) _exit(5);
            std::this_thread::sleep_for(hold);
            _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 6);
        }
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1) << "the holder did not get its lock";
        close(ready[0]);
        return pid;
    }

    int Value(const std::string& key) {
        sqlite3* db = nullptr;
        int value = -1;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &q, nullptr) == SQLITE_OK) {
                sqlite3_bind_text(q, 1, key.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(q) == SQLITE_ROW) value = sqlite3_column_int(q, 0);
            }
            sqlite3_finalize(q);
        }
        sqlite3_close_v2(db);
        return value;
    }

    fs::path dir;
    std::string path;
    std::vector<std::string> logLines;
};

// Runs `body` in a child process, as an unprivileged user when the test runs as root (root
// ignores permission bits). The child's failed checks come back as lines on a pipe.
std::vector<std::string> InChild(const std::function<void(std::vector<std::string>&)>& body, bool unprivileged) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::vector<std::string> failures;
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            failures.push_back("cannot drop privileges");
        else
            body(failures);
        std::string all;
        for (const std::string& f : failures) all += f + "\n";
        if (write(fds[1], all.data(), all.size()) != static_cast<ssize_t>(all.size())) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<std::string> lines;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) lines.push_back("the child died, status " + std::to_string(status));
    for (std::size_t start = 0, nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    return lines;
}

#define CHILD_CHECK(failures, cond) \
    do { if (!(cond)) (failures).push_back(std::string(__FILE__ ":") + std::to_string(__LINE__) + ": " #cond); } while (0)

// A second program holds the write lock (CHAINLIGHT_LOCK_SECONDS, 2 by default; the slow suite's
// run holds it 30 s) while the game plays: no frame waits 50 ms, the player is told once, and the
// first save after the release lands with the latest values. Every save point in the lock would
// stop its frame for the store's wait were the commits not on the writer thread.
TEST_F(StoreTrouble, LockedFileNeverStopsAFrameAndTheNextSaveLands) {
    Seed();
    const char* env = std::getenv("CHAINLIGHT_LOCK_SECONDS");
    const auto hold = std::chrono::seconds(env ? std::max(1, std::atoi(env)) : 2);
    const pid_t holder = Holder(hold, false);
    const auto released = std::chrono::steady_clock::now() + hold;

    SqliteStore store(path);
    ASSERT_TRUE(store.IsPersistent()) << "readers are not kept out by a write lock";
    EXPECT_EQ(store.GetInt("coin", 0), 77);
    auto longest = 0ns;
    int frame = 0;
    while (std::chrono::steady_clock::now() < released + 500ms) {
        const auto start = std::chrono::steady_clock::now();
        store.SetInt("coin", 1000 + frame);
        if (frame % 30 == 0) store.Flush();   // a save point twice a second
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
        ++frame;
        std::this_thread::sleep_for(16ms);
    }
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holder failed, status " << status;
    EXPECT_LT(longest, 50ms) << "a frame waited " << std::chrono::duration<double, std::milli>(longest).count() << " ms";

    EXPECT_EQ(store.TakeNotice(),
              "Progress cannot be saved at the moment because another program is using the progress file.");
    EXPECT_EQ(store.TakeNotice(), "") << "said once";
    ASSERT_EQ(logLines.size(), 1u);

    store.SetInt("coin", 4242);
    store.Flush();
    EXPECT_TRUE(store.WaitForWrites(2s)) << "the save after the release";
    EXPECT_EQ(Value("coin"), 4242);
    EXPECT_EQ(Value("holder"), 1) << "the other program's commit stands";
    EXPECT_EQ(Value("max level"), 12);
}

// A lock that keeps even readers out when the game starts: the open waits at most a second, the
// game plays with what the file held, and the file is never written over afterwards.
TEST_F(StoreTrouble, LockAtStartUpWaitsASecondAndKeepsTheFile) {
    Seed();
    const pid_t holder = Holder(3s, true);
    const auto start = std::chrono::steady_clock::now();
    {
        SqliteStore store(path);
        const auto opened = std::chrono::steady_clock::now() - start;
        EXPECT_LT(opened, 1500ms);
        EXPECT_FALSE(store.IsPersistent());
        const bool shown = store.GetMode() == SqliteStore::Mode::ReadOnly;
        EXPECT_EQ(store.TakeNotice(), std::string(shown ? "Progress cannot be saved" : "Progress cannot be loaded or saved") +
                                          " because another program is using the progress file.");
        if (shown) {
            EXPECT_EQ(store.GetInt("max level", 0), 12) << "the progress is shown";
        }
        store.SetInt("max level", 1);
        EXPECT_FALSE(store.Flush());
    }
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_EQ(Value("max level"), 12) << "the locked file was written over";
    EXPECT_EQ(Value("holder"), 1);
}

// Read-only file, read-only folder: the stored progress is loaded and played with in memory; the
// player is told why it cannot be saved; the file is left as it was.
TEST_F(StoreTrouble, ReadOnlyFileOrFolderIsLoadedAndPlayed) {
    const struct {
        const char* name;
        std::function<void(const fs::path& dir, const std::string& path)> lock;
        const char* notice;
    } cases[] = {
        {"file", [](const fs::path&, const std::string& p) { fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read); },
         "Progress cannot be saved because the progress file is read-only."},
        {"folder", [](const fs::path& d, const std::string&) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec); },
         "Progress cannot be saved because the progress folder is read-only."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(dir, fs::perms::all);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);
        Seed();
        // Writable for anyone, so only what the case locks keeps the game from writing.
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                  fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
        c.lock(dir, path);
        const std::string p = path, notice = c.notice;
        for (const std::string& failure : InChild(
                 [&](std::vector<std::string>& failures) {
                     cl::SetLogMuted(true);
                     SqliteStore store(p);
                     CHILD_CHECK(failures, store.GetMode() == SqliteStore::Mode::ReadOnly);
                     CHILD_CHECK(failures, store.GetInt("max level", 0) == 12);
                     CHILD_CHECK(failures, store.GetInt("coin", 0) == 77);
                     CHILD_CHECK(failures, store.TakeNotice() == notice);
                     CHILD_CHECK(failures, store.TakeNotice().empty());
                     // The record shows the stored progress.
                     cl::FixedClock clock(cl::LocalDateTime{2026, 12, 22, 10, 0, 0});
                     LocalData::Bind(store, clock);
                     LocalData::GetInstance().LoadLocalData();
                     CHILD_CHECK(failures, LocalData::GetInstance().maxOpenLevel == 12);
                     LocalData::GetInstance().SaveLocalData();
                     LocalData::Unbind();
                     store.SetInt("coin", 5);
                     CHILD_CHECK(failures, !store.Flush());
                     CHILD_CHECK(failures, store.GetInt("coin", 0) == 5);
                 },
                 true))
            ADD_FAILURE() << failure;
        EXPECT_EQ(Value("coin"), 77);
    }
}

// A disk too full for the journal files at start-up, and a disk that fills up during play: one
// message each, no crash, the old file intact. Runs on a tmpfs of a few KB in a mount namespace
// of its own, which needs root.
TEST_F(StoreTrouble, FullDiskGivesOneMessageAndKeepsTheOldFile) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    const std::string mnt = (dir / "small").string();
    fs::create_directories(mnt);
    const std::vector<std::string> failures = InChild(
        [&](std::vector<std::string>& failures) {
            cl::SetLogMuted(true);
            if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=96k") != 0) {
                failures.push_back("SKIP no tmpfs");
                return;
            }
            const std::string file = mnt + "/progress.db";
            {
                SqliteStore store(file);
                store.SetInt("max level", 12);
                store.SetInt("coin", 77);
                store.Flush();
                CHILD_CHECK(failures, store.Close());
            }
            // Fill the disk during play: a save of large values fails.
            {
                SqliteStore store(file);
                CHILD_CHECK(failures, store.IsPersistent());
                std::ofstream filler(mnt + "/filler", std::ios::binary);
                const std::string block(4096, 'x');
                while (filler.write(block.data(), block.size())) {}
                filler.close();
                for (int i = 0; i < 50; ++i) store.SetString("big" + std::to_string(i), std::string(4000, 'b'));
                store.SetInt("coin", 78);
                store.Flush();
                store.WaitForWrites(2s);
                CHILD_CHECK(failures, store.Owed() > 0);
                const std::string notice = store.TakeNotice();
                CHILD_CHECK(failures, notice == "Progress cannot be saved at the moment because the disk is full." ||
                                          notice.find("the disk reported an error") != std::string::npos);
                CHILD_CHECK(failures, store.TakeNotice().empty());
                store.Close();
            }
            // Start-up on the full disk: the progress is read and shown.
            {
                SqliteStore store(file);
                CHILD_CHECK(failures, store.GetInt("max level", 0) == 12);
                CHILD_CHECK(failures, store.GetInt("coin", 0) == 77);
                if (!store.IsPersistent()) {
                    CHILD_CHECK(failures, store.TakeNotice() == "Progress cannot be saved because the disk is full.");
                }
            }
            fs::remove(mnt + "/filler");
            sqlite3* db = nullptr;
            CHILD_CHECK(failures, sqlite3_open(file.c_str(), &db) == SQLITE_OK);
            sqlite3_stmt* check = nullptr;
            CHILD_CHECK(failures, sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK);
            CHILD_CHECK(failures, sqlite3_step(check) == SQLITE_ROW &&
                                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok");
            sqlite3_finalize(check);
            sqlite3_close(db);
        },
        false);
    if (failures.size() == 1 && failures[0] == "SKIP no tmpfs") GTEST_SKIP() << "no tmpfs could be mounted";
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

} // namespace
