// Runs the real program (SDL offscreen video, software rendering, no sound device) on a recorded
// input file, each run a new process from a fresh progress folder, and compares its screenshots.
#include "app/InputRecording.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Pictures = std::map<std::string, std::string>;   // file name → PNG bytes

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("chainlight_replay_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const InputRecording& rec) {
        const std::string path = (dir_ / name).string();
        std::string error;
        EXPECT_TRUE(rec.Save(path, error)) << error;
        return path;
    }

    // One run of the program with `args`; its screenshots. `status` gets the exit status.
    Pictures Run(const std::string& args, int& status) {
        const int n = runs_++;
        const fs::path data = dir_ / ("data" + std::to_string(n)), shots = dir_ / ("shots" + std::to_string(n));
        const std::string cmd = std::string(CHAINLIGHT_BINARY_DIR "/bin/chainlight --mute --size 180x320") +
                                " --data-dir " + data.string() + " --capture " + shots.string() + " " + args +
                                " >" + (dir_ / "out.txt").string() + " 2>&1";
        const int raw = std::system(cmd.c_str());
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        Pictures out;
        if (fs::is_directory(shots))
            for (const auto& e : fs::directory_iterator(shots)) {
                std::ifstream in(e.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                out[e.path().filename().string()] = bytes.str();
            }
        return out;
    }
    std::string Output() const {
        std::ifstream in(dir_ / "out.txt");
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    int runs_ = 0;
};

// Taps over the board's cells and a few keys; 300 frames, 5 s: the start-up logo comes and goes.
InputRecording Taps(std::uint64_t seed, float shift) {
    InputRecording rec;
    rec.seed = seed;
    rec.frames = 300;
    std::int64_t f = 20;
    for (float y : {-300.0f, -120.0f, 60.0f, 240.0f}) {
        for (float x : {-180.0f, 0.0f, 180.0f}) {
            rec.events.push_back({f, InputEvent::Type::PointerDown, x + shift, y, ""});
            rec.events.push_back({f + 1, InputEvent::Type::PointerMove, x + shift + 2, y + 1, ""});
            rec.events.push_back({f + 3, InputEvent::Type::PointerUp, x + shift + 2, y + 1, ""});
            f += 17;
        }
    }
    rec.events.push_back({f, InputEvent::Type::KeyDown, 0, 0, "Right"});
    rec.events.push_back({f + 4, InputEvent::Type::KeyDown, 0, 0, "Enter"});
    return rec;
}

TEST_F(Replay, SameRecordingGivesSameScreenshotsTwice) {
    const std::string file = Write("taps.txt", Taps(1234, 0));
    int s1 = -1, s2 = -1;
    const Pictures first = Run("--replay " + file + " --capture-every 0.5", s1);
    const Pictures second = Run("--replay " + file + " --capture-every 0.5", s2);
    EXPECT_EQ(s1, 0) << Output();
    EXPECT_EQ(s2, 0);
    ASSERT_EQ(first.size(), 11u) << "a replay lasts the recorded 5 s: 0, 0.5 … 5";
    EXPECT_EQ(first, second);
    std::set<std::string> distinct;
    for (const auto& [name, png] : first) distinct.insert(png);
    EXPECT_GT(distinct.size(), 1u) << "the logo shows, then leaves";
}

TEST_F(Replay, BoardRunIsExactAndFollowsTheInput) {
    const std::string file = Write("board.txt", Taps(77, 0));
    int s1 = -1, s2 = -1, s3 = -1;
    const Pictures first = Run("--level 0 --replay " + file + " --capture-every 0.25", s1);
    const Pictures second = Run("--level 0 --replay " + file + " --capture-every 0.25", s2);
    EXPECT_EQ(s1, s2);
    ASSERT_EQ(first.size(), 21u) << Output();
    EXPECT_EQ(first, second);
    // The same taps one cell to the right turn other elves: the pictures must differ.
    const Pictures moved = Run("--level 0 --replay " + Write("moved.txt", Taps(77, 180)) + " --capture-every 0.25", s3);
    EXPECT_EQ(moved.size(), first.size());
    EXPECT_NE(first, moved);
}

TEST_F(Replay, SeedPicksTheStartUpPicture) {
    // Sixteen pictures drawn at random: four seeds all landing on one picture would be a fault.
    // The logo scene lasts 2.5 s; the game scene's start-up picture follows it.
    std::set<std::string> pictures;
    for (int seed : {1, 2, 3, 4}) {
        int status = -1;
        const Pictures shot = Run("--seed " + std::to_string(seed) + " --capture-at 3 --quit-after 3.1", status);
        EXPECT_EQ(status, 0) << Output();
        ASSERT_EQ(shot.size(), 1u);
        pictures.insert(shot.begin()->second);
    }
    EXPECT_GT(pictures.size(), 1u);
}

// --level: the program reports the decided run on one line and answers for it by its status.
TEST_F(Replay, LevelRunReportsItsResult) {
    // Level 3 (no tutorial lock on its button): hold and release the launch button, then wait.
    InputRecording launch;
    launch.seed = 5;
    launch.frames = 900;
    launch.events = {{80, InputEvent::Type::PointerDown, 0, -554, ""}, {140, InputEvent::Type::PointerUp, 0, -554, ""}};
    int status = -1;
    Run("--level 2 --replay " + Write("launch.txt", launch), status);
    std::smatch m;
    const std::string out = Output();
    ASSERT_TRUE(std::regex_search(out, m, std::regex("level 3 normal (won|lost) .* taps"))) << out;
    EXPECT_EQ(status, m[1] == "won" ? 0 : 1) << out;

    // Left before the chain decides: a loss for the caller, said as such.
    Run("--level 3 --hard --quit-after 0.5", status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(Output().find("level 4 left undecided"), std::string::npos) << Output();
}

} // namespace
