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

// A lock that keeps even readers out when the game starts and ends 3 s later: the open waits at
// most a second and shows what the file held; the saves tried while the lock lasts stop no frame,
// and the first one after its end writes the run's changes, beside the other program's commit.
TEST_F(StoreTrouble, LockAtStartUpWaitsASecondAndTheSaveAfterItsEndLands) {
    Seed();
    const auto start = std::chrono::steady_clock::now();
    const pid_t holder = Holder(3s, true);
    SqliteStore store(path);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_EQ(store.GetMode(), SqliteStore::Mode::ReadOnly);
    EXPECT_EQ(store.GetInt("max level", 0), 12) << "the progress is shown";
    EXPECT_EQ(store.TakeNotice(), "Progress cannot be saved at the moment because another program is using the progress file.");
    store.SetInt("max level", 13);
    EXPECT_FALSE(store.Flush()) << "the file is still locked";
    auto longest = 0ns;
    int frame = 0;
    while (std::chrono::steady_clock::now() < start + 4500ms) {
        const auto began = std::chrono::steady_clock::now();
        store.SetInt("coin", 100 + frame);
        if (frame % 30 == 0) store.Flush();   // a save point twice a second
        longest = std::max(longest, std::chrono::steady_clock::now() - began);
        ++frame;
        std::this_thread::sleep_for(16ms);
    }
    store.Flush();
    int status = 0;
    waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holder failed, status " << status;
    EXPECT_LT(longest, 50ms) << "a frame waited " << std::chrono::duration<double, std::milli>(longest).count() << " ms";
    EXPECT_TRUE(store.WaitForWrites(2s));
    EXPECT_TRUE(store.IsPersistent()) << "written once the lock ended";
    EXPECT_EQ(Value("max level"), 13);
    EXPECT_EQ(Value("coin"), 100 + frame - 1);
    EXPECT_EQ(Value("holder"), 1) << "the other program's commit stands";
    EXPECT_EQ(store.TakeNotice(), "") << "said once";
    EXPECT_TRUE(store.Close());
}

// Changes that cannot reach the disk by the end (a lock that outlasts the last save's wait, a
// folder that never opens) are counted at quit in one line, also after an earlier message.
TEST_F(StoreTrouble, ChangesLeftUnsavedAreCountedAtQuit) {
    Seed();
    SqliteStore::Options quick;
    quick.saveWait = 50ms;
    quick.closeWait = 300ms;
    {
        SqliteStore store(path, quick);
        ASSERT_TRUE(store.IsPersistent());
        const pid_t holder = Holder(5s, false);
        store.SetInt("coin", 1);
        store.SetInt("max level", 2);
        store.Flush();
        EXPECT_FALSE(store.WaitForWrites(2s) && store.Owed() == 0);
        EXPECT_EQ(store.TakeNotice(), "Progress cannot be saved at the moment because another program is using the progress file.");
        store.SetInt("starNum", 3);
        store.Flush();
        EXPECT_FALSE(store.Close());
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    }
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[1].find("3 changed values of this run could not be saved to '" + path +
                               "' (another program is using the progress file)"),
              std::string::npos)
        << logLines[1];
    logLines.clear();
    {
        SqliteStore store((dir / "no" / "folder" / "progress.db").string(), quick);
        store.SetInt("coin", 1);
        EXPECT_FALSE(store.Flush());
        store.SetInt("coin", 2);
        store.SetInt("ATP", 3);
        EXPECT_FALSE(store.Flush());
        store.SetInt("late", 4);   // never flushed: not a save that failed
    }
    ASSERT_EQ(logLines.size(), 2u);
    EXPECT_NE(logLines[1].find("2 changed values of this run could not be saved"), std::string::npos) << logLines[1];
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

// A read-only folder holding the file and a WAL with later commits, but no -shm (the program
// that wrote them ended without a checkpoint, the index was cleaned away): the commits are read.
TEST_F(StoreTrouble, ReadOnlyFolderWithAWalAndNoIndexShowsTheWalsCommits) {
    {
        SqliteStore seed(path);
        seed.SetInt("starNum", 60);
        seed.SetInt("ATP", 150);
        ASSERT_TRUE(seed.Flush());
        ASSERT_TRUE(seed.Close());
    }
    const pid_t writer = fork();
    if (writer == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) _exit(2);
        const bool ok = sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE kv SET value = 99 WHERE key = 'starNum'; "
                                         "UPDATE kv SET value = 777 WHERE key = 'ATP'", nullptr, nullptr, nullptr) == SQLITE_OK;
        _exit(ok ? 0 : 3);   // no close: the commits stay in the WAL
    }
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    fs::remove(path + "-shm");
    // Writable for anyone, so only the folder keeps the game from writing.
    for (const std::string& f : {path, path + "-wal"})
        fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
                               fs::perms::others_read | fs::perms::others_write);
    const std::string before = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string p = path;
    for (const std::string& failure : InChild(
             [&](std::vector<std::string>& failures) {
                 cl::SetLogMuted(true);
                 SqliteStore store(p);
                 CHILD_CHECK(failures, store.GetMode() == SqliteStore::Mode::ReadOnly);
                 CHILD_CHECK(failures, store.GetInt("starNum", 0) == 99);
                 CHILD_CHECK(failures, store.GetInt("ATP", 0) == 777);
                 CHILD_CHECK(failures, store.TakeNotice() == "Progress cannot be saved because the progress folder is read-only.");
             },
             true))
        ADD_FAILURE() << failure;
    fs::permissions(dir, fs::perms::all);
    EXPECT_FALSE(fs::exists(path + "-shm"));
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == before) << "the file was written";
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
