/*
 * Checks that a process killed at an arbitrary moment loses no flushed value and leaves no
 * half-written flush. Each round forks a writer, kills it, drains the pipe for the last value
 * reported as flushed, then opens the same database and compares. The rounds share one file, so
 * each writer continues from the counter left by the one before.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/Random.h"
#include "store/SqliteStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSlots = 8;

// Child: counts up from what the store holds. Each step writes the counter, its text mirror and
// eight slots in one flush, reports the flushed value on the pipe, then leaves an unflushed
// poison value that must never be seen after a crash.
[[noreturn]] void Writer(const std::string& path, int reportFd) {
    SqliteStore store(path);
    int value = store.GetInt("counter", 0);
    const auto start = std::chrono::steady_clock::now();
    // The parent kills within a fraction of a second; the limit only keeps a forgotten child from
    // running on.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        ++value;
        store.SetInt("counter", value);
        store.SetString("mirror", std::to_string(value));
        for (int k = 0; k < kSlots; ++k) store.SetInt("slot" + std::to_string(k), value);
        // _exit skips destructors and the test framework's own shutdown, which belong to the
        // parent; the code shows up in the wait status.
        if (!store.Flush()) _exit(3);
        if (write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) _exit(4);
        store.SetInt("counter", -1);
        store.SetInt("slot3", -1);
    }
    _exit(0);
}

TEST(SqliteStoreCrash, KilledWriterLeavesEveryFlushedValue) {
    const fs::path dir = fs::temp_directory_path() / ("chainlight-crash-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "progress.db").string();
    cl::Random random(20261222);
    int floor = 0;
    int roundsWithProgress = 0;

    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // No store is open in the parent here, as SQLite connections must not be carried across a
        // fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Writer(path, fds[1]);
        }
        // While the parent held a write end, the read loop below would never see the end of the
        // pipe.
        close(fds[1]);
        usleep(static_cast<useconds_t>(random.Range(5000, 60000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own with status " << status;

        // Starts from the previous counter in case the writer was killed before its first report.
        int reported = floor, value = 0;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) reported = value;
        close(fds[0]);
        if (reported > floor) ++roundsWithProgress;

        SqliteStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(store.MovedAsidePath().empty()) << "the killed writer left a damaged file";
        const int counter = store.GetInt("counter", 0);
        EXPECT_GE(counter, reported) << "a flushed value was lost";
        // If 41 was reported and the kill fell between the next flush and its report, the store
        // holds 42.
        EXPECT_LE(counter, reported + 1) << "at most the flush whose report was cut off";
        EXPECT_EQ(store.GetString("mirror", counter == 0 ? "0" : ""), std::to_string(counter));
        for (int k = 0; k < kSlots; ++k) EXPECT_EQ(store.GetInt("slot" + std::to_string(k), 0), counter) << k;
        floor = counter;
    }
    EXPECT_GE(roundsWithProgress, 10) << "the writer rarely got to flush before it was killed";
    EXPECT_GT(floor, 20);
    fs::remove_all(dir);
}

} // namespace
