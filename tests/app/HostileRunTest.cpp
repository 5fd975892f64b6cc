// The real program, run as a hostile user would: a locked or read-only progress file, quit
// signals, a second copy on the same folder, loose recordings, outputs that cannot be written,
// broken asset folders. Each run is a new process (SDL offscreen video, no sound device).
#include "store/SqliteStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string Binary = CHAINLIGHT_BINARY_DIR "/bin/chainlight";
const std::string Assets = CHAINLIGHT_BINARY_DIR "/assets";

// One run of the program in the background, its output in a file.
class GameRun {
public:
    GameRun(const std::vector<std::string>& args, const fs::path& log, bool unprivileged = false) : log_(log) {
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            dup2(fd, 1);
            dup2(fd, 2);
            if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> argv{const_cast<char*>(Binary.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(Binary.c_str(), argv.data());
            _exit(98);
        }
        started_ = std::chrono::steady_clock::now();
    }
    ~GameRun() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            Wait();
        }
    }
    bool WaitForOutput(const std::string& text, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            if (Output().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }
    void Signal(int sig) { kill(pid_, sig); }
    // The exit status, or 128 + the signal that ended it.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        wall_ = std::chrono::steady_clock::now() - started_;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Output() const {
        std::ifstream in(log_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    double Seconds() const { return std::chrono::duration<double>(wall_).count(); }

private:
    fs::path log_;
    pid_t pid_ = -1;
    bool waited_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::duration wall_{};
};

int CountLines(const std::string& text, const std::string& part) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
    return n;
}

class HostileRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("chainlight-hostile-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        fs::permissions(dir, fs::perms::all);
        fs::permissions(dir / "data", fs::perms::all);
        db = (dir / "data" / "progress.db").string();
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir / "data", fs::perms::all, ec);
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> Args(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--mute", "--size", "180x320", "--assets", Assets, "--data-dir", (dir / "data").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    void Seed(int maxLevel, int coin) {
        SqliteStore seed(db);
        seed.SetInt("max level", maxLevel);
        seed.SetInt("coin", coin);
        seed.Flush();
        ASSERT_TRUE(seed.Close());
        fs::permissions(db, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    }
    int Stored(const std::string& key) {
        SqliteStore store(db);
        return store.GetInt(key, -12345);
    }

    fs::path dir;
    std::string db;
};

// Another program holds the write lock all through a short run that reaches the game scene (the
// logo scene hands over at 2.5 s): the run still ends long before the holder lets go (3 s of play,
// at most 5 s of quitting, start-up on a busy machine), says at quit in one line how many changed
// values were not saved, and the stored values are there afterwards.
TEST_F(HostileRun, LockedFileEndsAShortRunWithOneMessage) {
    Seed(12, 77);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        sqlite3_exec(h, "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO kv VALUES('holder', 'int', 1)", nullptr, nullptr, nullptr);
        if (write(ready[1], "x", 1) != 1) _exit(2);
        std::this_thread::sleep_for(60s);
        _exit(0);   // ends without committing, as a crashed tool would
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    GameRun run(Args({"--quit-after", "3"}), dir / "log.txt");
    const int status = run.Wait();
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(status, 0) << run.Output();
    EXPECT_LT(run.Seconds(), 20.0);
    // A save point during play (when the game scene is reached in time) says it once; the quit
    // always counts what was not saved.
    EXPECT_LE(CountLines(run.Output(), "the changes are kept and saved at the next chance"), 1) << run.Output();
    EXPECT_EQ(CountLines(run.Output(), "changed values of this run could not be saved to '" + db +
                                           "' (another program is using the progress file)"),
              1)
        << run.Output();
    EXPECT_LE(CountLines(run.Output(), "progress"), 2) << run.Output();
    EXPECT_EQ(Stored("max level"), 12);
    EXPECT_EQ(Stored("coin"), 77);
}

// Quit signals (a closed terminal, Ctrl-C, a session ending) save the progress record: a stored
// coin count of -7 loads as 0, and only a save writes that back.
TEST_F(HostileRun, QuitSignalsSaveProgress) {
    for (const int sig : {SIGHUP, SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        Seed(3, -7);
        GameRun run(Args({}), dir / ("log" + std::to_string(sig) + ".txt"));
        ASSERT_TRUE(run.WaitForOutput("first frame", 30s)) << run.Output();
        std::this_thread::sleep_for(3500ms);   // past the logo scene, into the game scene
        run.Signal(sig);
        EXPECT_EQ(run.Wait(), 0) << run.Output();
        EXPECT_EQ(Stored("coin"), 0) << "the progress record was not saved on the way out";
        EXPECT_EQ(Stored("max level"), 3);
    }
}

// A read-only progress folder: the game starts with the stored progress (logged as read-only),
// plays and quits cleanly, and leaves the file as it was.
TEST_F(HostileRun, ReadOnlyFolderPlaysWithTheStoredProgress) {
    Seed(12, 77);
    fs::permissions(dir / "data", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    GameRun run(Args({"--quit-after", "0.5"}), dir / "log.txt", true);
    EXPECT_EQ(run.Wait(), 0) << run.Output();
    EXPECT_NE(run.Output().find("is read only for now: the progress folder is read-only"), std::string::npos)
        << run.Output();
    fs::permissions(dir / "data", fs::perms::all);
    EXPECT_EQ(Stored("max level"), 12);
    EXPECT_EQ(Stored("coin"), 77);
}

// A frame that takes seconds (here 4000 pictures asked for at its moment, a few ms each) still
// ends at SIGTERM within its next step, and the run saves and ends normally.
TEST_F(HostileRun, QuitSignalEndsALongFrame) {
    std::string times = "0";
    for (int i = 1; i < 4000; ++i) times += ",0";
    const fs::path shots = dir / "shots";
    GameRun run(Args({"--capture", shots.string(), "--capture-at", times, "--quit-after", "1"}), dir / "log.txt");
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!fs::exists(shots / "capture-0000.000.png") && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(shots / "capture-0000.000.png")) << run.Output();
    const auto signalled = std::chrono::steady_clock::now();
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Wait(), 0) << run.Output();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count(), 3.0)
        << "the frame's captures went on after the signal";
}

TEST_F(HostileRun, SecondCopyOnTheSameFolderIsRefused) {
    GameRun first(Args({"--quit-after", "20"}), dir / "first.txt");
    ASSERT_TRUE(first.WaitForOutput("first frame", 30s)) << first.Output();
    GameRun second(Args({"--quit-after", "1"}), dir / "second.txt");
    EXPECT_EQ(second.Wait(), 3);
    EXPECT_NE(second.Output().find("another copy of the game is running on the data folder '" + (dir / "data").string()),
              std::string::npos)
        << second.Output();
    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
}

// Start-up refusals: exit status 3 and a message naming what is wrong, before any frame.
TEST_F(HostileRun, UnusableInputsAndOutputsAreRefusedAtStart) {
    const fs::path assets = dir / "assets";
    // A copy of the asset folder in links, with one picture of the first screen damaged.
    fs::create_directories(assets / "art" / "logo");
    for (const char* d : {"fonts", "data", "sfx"}) fs::create_directory_symlink(fs::path(Assets) / d, assets / d);
    for (const auto& e : fs::directory_iterator(fs::path(Assets) / "art"))
        if (e.path().filename() != "logo") fs::create_directory_symlink(e.path(), assets / "art" / e.path().filename());
    for (const auto& e : fs::directory_iterator(fs::path(Assets) / "art" / "logo"))
        if (e.path().filename() != "night.png") fs::create_symlink(e.path(), assets / "art" / "logo" / e.path().filename());
    std::ofstream(assets / "art" / "logo" / "night.png") << "\x89PNG\r\n\x1a\n but then nothing of a picture";
    fs::create_directories(dir / "empty" / "art");
    std::ofstream(dir / "loose.txt") << "chainlight-input 1\nseed -5\nend 60\n";

    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {"record into a folder that cannot be made", {"--record", "/proc/chainlight/rec.txt"}, "--record /proc/chainlight/rec.txt"},
        {"capture into a folder that cannot be made", {"--capture", "/proc/chainlight/shots"}, "--capture /proc/chainlight/shots"},
        {"loose recording", {"--replay", (dir / "loose.txt").string()}, "loose.txt: line 2: bad seed"},
        {"recording that is a folder", {"--replay", dir.string()}, "is a folder, not a recording"},
        {"empty asset folder", {"--assets", (dir / "empty").string()}, "missing font"},
        {"damaged picture", {"--assets", assets.string()}, "damaged texture 'logo/night'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run(Args(c.args), dir / (std::string(c.name) + ".txt"));
        EXPECT_EQ(run.Wait(), 3) << run.Output();
        EXPECT_NE(run.Output().find(c.said), std::string::npos) << run.Output();
        EXPECT_EQ(run.Output().find("first frame"), std::string::npos) << "refused before the first frame";
    }
}

// Key navigation on a store with every level passed: one tap on the map's mode switch rebuilds the
// level buttons under the focus. The focus read the freed button in the frames after (the
// sanitizers end such a run at once); it must play on and end cleanly.
TEST_F(HostileRun, KeyNavigationOutlivesTheModeSwitchRebuildingTheLevelButtons) {
    {
        SqliteStore seed(db);
        seed.SetInt("max level", 150);
        seed.SetInt("curLevelHard", 151);
        seed.SetInt("starNum", 500);
        for (int i = 0; i < 150; ++i) {
            seed.SetInt("levelWmState" + std::to_string(i), 1);
            seed.SetInt("zhihuiNumNormal" + std::to_string(i), 100);
            seed.SetInt("zhihuiNumHard" + std::to_string(i), 100);
        }
        for (const char* guide : {"GuidHome0", "GuidHome1", "GuidSelect0", "GuidSelect1", "GuidSelect2", "GuidHard0",
                                  "GuidHard1", "GuidHard2", "GuidHard3", "GuidHard4", "GuidZhiYin", "GuidItemStep0",
                                  "GuidItemStep1", "GuidItemStep2", "GuidItemStep3"})
            seed.SetInt(guide, 0);
        seed.Flush();
        ASSERT_TRUE(seed.Close());
    }
    std::ofstream(dir / "switch.txt") << "chainlight-input 1\nseed 1\n570 down 334.6 -585\n604 up 334.6 -585\nend 700\n";
    // A capture at the end lets the replay run unpaced.
    GameRun run(Args({"--keys", "--replay", (dir / "switch.txt").string(), "--capture", (dir / "shots").string(),
                      "--capture-at", "11.6"}),
                dir / "log.txt");
    EXPECT_EQ(run.Wait(), 0) << run.Output();
    EXPECT_EQ(run.Output().find("Sanitizer"), std::string::npos) << run.Output();
    EXPECT_EQ(Stored("curLevelHard"), 151);
}

// With --record the frames keep to 60 a second on the offscreen driver: 2 s of game time take
// at least 2 s.
TEST_F(HostileRun, RecordingRunsArePaced) {
    GameRun run(Args({"--record", (dir / "rec.txt").string(), "--quit-after", "2"}), dir / "log.txt");
    EXPECT_EQ(run.Wait(), 0) << run.Output();
    EXPECT_GE(run.Seconds(), 1.9);
    std::ifstream in(dir / "rec.txt");
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("end 120"), std::string::npos) << text.str();
}

// A window far larger than the software renderer can fill (the offscreen driver has no other)
// is lowered, and the game drawn smaller and scaled: 120 recorded frames, each stepped 1/60 s,
// take about 2 s, where frames of the whole window took more than 100 ms each.
TEST_F(HostileRun, AHugeWindowKeepsItsFramesOnTheSoftwareRenderer) {
    std::vector<std::string> args = Args({"--record", (dir / "rec.txt").string(), "--quit-after", "2"});
    args[2] = "8192x8192";   // --size
    GameRun run(args, dir / "log.txt");
    EXPECT_EQ(run.Wait(), 0) << run.Output();
    EXPECT_NE(run.Output().find("window 8192x8192 lowered to 1280x1280: the software renderer cannot fill more at 60 "
                                "frames a second"),
              std::string::npos)
        << run.Output();
    EXPECT_LT(run.Seconds(), 12.0);
}

// A capture that fails during the run (its folder gone) makes the exit status non-zero.
TEST_F(HostileRun, CaptureFailingLaterEndsNonZero) {
    const fs::path shots = dir / "shots";
    GameRun run(Args({"--capture", shots.string(), "--capture-at", "0,2.5", "--quit-after", "3"}), dir / "log.txt");
    ASSERT_TRUE(run.WaitForOutput("first frame", 30s)) << run.Output();
    fs::remove_all(shots);
    EXPECT_EQ(run.Wait(), 3) << run.Output();
    EXPECT_NE(run.Output().find("cannot write " + shots.string()), std::string::npos) << run.Output();
}

} // namespace
