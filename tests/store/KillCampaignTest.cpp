// Kill campaign: a child process loads progress, changes every stored field and saves in a loop,
// now and then quits with the final save, and is killed with SIGKILL at a random moment: during
// start-up in an empty folder, mid-save, or during the quit save. After every kill the file must
// pass SQLite's integrity check and hold exactly the last save the child saw committed (or the one
// it was committing when it died). CHAINLIGHT_KILL_TRIALS sets the number of trials (200 here).
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/headless/MemoryStore.h"
#include "store/LocalData.h"
#include "store/SqliteStore.h"
#include "SavedKeys.h"

namespace fs = std::filesystem;

namespace {

using Snapshot = std::map<std::string, cl::MemoryStore::Value>;

const cl::LocalDateTime kNow{2026, 12, 22, 10, 30, 0};

// Save `generation` of trial `trial`: every stored field gets a value of its own that depends only
// on the two numbers, so the parent knows what each save holds.
void Fill(LocalData& d, int trial, int generation) {
    cl::Random r(static_cast<std::uint64_t>(trial) * 1000003u + static_cast<std::uint64_t>(generation));
    d.coin = r.Range(0, 1000000);
    d.strTodayDate = kNow.DateText();
    d.maxOpenLevel = r.Range(1, 151);
    for (int& v : d.levelWmState) v = r.Range(0, 2);
    d.starNum = r.Range(0, 5000);
    d.timePlayGame = generation;
    d.guidCurrentStep = r.Range(-1, 5);
    for (int& v : d.bookSignState) v = r.Range(0, 3);
    d.ATP = r.Range(0, 201);
    d.curLevelHard = r.Range(1, 152);
    for (int& v : d.itemNum) v = r.Range(0, 100);
    for (int& v : d.itemDownData) v = r.Range(-1, 7);
    d.starEatNum = r.Range(0, 1000);
    for (int& v : d.levelWmStateHard) v = r.Range(0, 2);
    for (int& v : d.zhihuiNumNormal) v = r.Range(0, 101);
    for (int& v : d.zhihuiNumHard) v = r.Range(0, 101);
    for (int* flag : {&d.GuidHome0, &d.GuidHome1, &d.GuidSelect0, &d.GuidSelect1, &d.GuidSelect2, &d.GuidHard0,
                      &d.GuidHard1, &d.GuidHard2, &d.GuidHard3, &d.GuidHard4, &d.GuidZhiYin, &d.GuidItemStep0,
                      &d.GuidItemStep1, &d.GuidItemStep2, &d.GuidItemStep3})
        *flag = r.Range(0, 2);
    d.strDuihuanData = std::to_string(20000000 + r.Range(0, 9999999));
    for (int& v : d.stateStarReward) v = r.Range(0, 2);
}

// What the store holds after that save, made by the same record on a memory store.
Snapshot Expected(int trial, int generation) {
    cl::MemoryStore memory;
    cl::FixedClock clock(kNow);
    LocalData::ResetForTests();
    LocalData::Bind(memory, clock);
    LocalData& d = LocalData::GetInstance();
    d.LoadLocalData();
    if (generation > 0) Fill(d, trial, generation);
    d.SaveLocalData();
    LocalData::ResetForTests();
    return memory.Values();
}

// The child: plays the saves of one trial, reporting each generation once it is committed.
[[noreturn]] void Child(const std::string& path, int trial, int quitAt, int reportFd) {
    cl::SetLogMuted(true);
    SqliteStore store(path);
    cl::FixedClock clock(kNow);
    LocalData::Bind(store, clock);
    LocalData& d = LocalData::GetInstance();
    d.LoadLocalData();
    for (int generation = 1;; ++generation) {
        Fill(d, trial, generation);
        d.SaveLocalData();
        if (generation == quitAt) {
            // The way out: the quit save, then the process ends on its own.
            if (!store.Close()) _exit(3);
            if (write(reportFd, &generation, sizeof generation) != static_cast<ssize_t>(sizeof generation)) _exit(4);
            _exit(0);
        }
        if (!store.WaitForWrites(std::chrono::seconds(5))) _exit(3);
        if (write(reportFd, &generation, sizeof generation) != static_cast<ssize_t>(sizeof generation)) _exit(4);
    }
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
    }
    sqlite3_close_v2(db);
    return verdict;
}

// Keys whose stored value matches neither candidate.
int Lost(const SqliteStore& store, const Snapshot& a, const Snapshot& b) {
    int lost = 0;
    for (const std::string& key : SavedKeys()) {
        const auto matches = [&](const Snapshot& s) {
            const auto& v = s.at(key);
            if (const int* n = std::get_if<int>(&v)) return store.GetInt(key, *n + 1) == *n;
            return store.GetString(key, "") == std::get<std::string>(v);
        };
        if (!matches(a) && !matches(b)) ++lost;
    }
    return lost;
}

TEST(KillCampaign, EveryKilledRunLeavesTheLastCompletedSave) {
    const char* env = std::getenv("CHAINLIGHT_KILL_TRIALS");
    const int trials = env ? std::max(1, std::atoi(env)) : 200;
    const fs::path dir = fs::temp_directory_path() / ("chainlight-kill-" + std::to_string(getpid()));
    const std::string path = (dir / "progress.db").string();
    cl::Random random(20261222);
    Snapshot before;   // what the file holds when a trial starts
    int killed = 0, quits = 0, damaged = 0, lost = 0, startUps = 0, committedTotal = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        if (trial % 10 == 0) {
            // Now and then start from an empty folder, so kills land in the first start-up too.
            fs::remove_all(dir);
            fs::create_directories(dir);
            before.clear();
        }
        const int quitAt = random.Range(0, 4) == 0 ? random.Range(1, 6) : -1;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Child(path, trial, quitAt, fds[1]);
        }
        close(fds[1]);
        usleep(static_cast<useconds_t>(random.Range(0, 100000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFSIGNALED(status)) ++killed;
        else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++quits;
        else ADD_FAILURE() << "the child failed on its own with status " << status;

        int reported = 0, value = 0;
        while (read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) reported = value;
        close(fds[0]);
        committedTotal += reported;

        if (!fs::exists(path)) {
            ++startUps;   // killed before the file was created
            EXPECT_EQ(reported, 0);
            continue;
        }
        const std::string verdict = IntegrityCheck(path);
        if (verdict != "ok") ++damaged;
        EXPECT_EQ(verdict, "ok");
        SqliteStore store(path);
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(store.MovedAsidePath().empty()) << "the killed run left a damaged file";
        // The last committed save, or the one under way when the kill came.
        const Snapshot last = reported > 0 ? Expected(trial, reported) : before;
        const Snapshot next = Expected(trial, reported + 1);
        bool empty = true;
        for (const std::string& key : SavedKeys()) empty = empty && !store.HasKey(key);
        if (last.empty() && empty) {
            ++startUps;   // nothing saved yet: an empty store is right
            continue;
        }
        const int lostHere = last.empty() ? Lost(store, next, next) : Lost(store, last, next);
        lost += lostHere;
        EXPECT_EQ(lostHere, 0) << "values of the last completed save were lost (" << reported << " saves reported)";
        bool isNext = Lost(store, next, next) == 0;
        before = isNext ? next : last;
        if (HasFailure()) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("kill campaign: %d trials, %d killed, %d ended by their quit save, %d before any save, "
                "%d saves committed, %d damaged files, %d values lost, %.1f s\n",
                trials, killed, quits, startUps, committedTotal, damaged, lost, seconds);
    EXPECT_GT(committedTotal, trials) << "the children rarely got to save before they were killed";
    EXPECT_GT(killed, trials / 2);
    fs::remove_all(dir);
}

} // namespace
