/*
 * Drives a headless game in fixed frames and turns player gestures into scene input. Constructors
 * end in Init, which fills the first scene; after that, time advances through Step, and each frame
 * ends in AfterFrame, where the hook runs and requested scene loads are carried out. LoadScene
 * refreshes the pointers to the game's long-lived objects, so callers should fetch them again
 * after a load.
 */
#include "TestApp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board/Game.h"
#include "board/GameController.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "platform/Node.h"
#include "scene/SceneBuilder.h"
#include "store/LocalData.h"

#ifndef CHAINLIGHT_SOURCE_DIR
// Without a path from the build, the clips are looked for under the working directory.
#define CHAINLIGHT_SOURCE_DIR "."
#endif

namespace {

// Moves the date on by one day and keeps the time. 28 February 2028 becomes the 29th, while in
// 2100, not a leap year, it becomes 1 March.
cl::LocalDateTime NextDay(cl::LocalDateTime t) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    const int inMonth = Days[t.month - 1] + (t.month == 2 && leap ? 1 : 0);
    if (++t.day > inMonth) {
        t.day = 1;
        if (++t.month > 12) {
            t.month = 1;
            ++t.year;
        }
    }
    return t;
}

} // namespace

TestApp::TestApp() : TestApp(Options{}) {}

// game_ is built from options_, so options_ must stay declared before it: members are initialised
// in declaration order.
TestApp::TestApp(Options options) : options_(std::move(options)), game_(GameOptions(options_)) { Init(); }

TestApp::TestApp(EmptySceneTag) : options_(EmptyOptions()), game_(GameOptions(options_)) { Init(); }

TestApp::TestApp(std::function<void(cl::Scene&)> build, Options options)
    : options_(std::move(options)), build_(std::move(build)), game_(GameOptions(options_)) {
    Init();
}

TestApp::~TestApp() = default;

HeadlessGame::Options TestApp::GameOptions(const Options& options) {
    HeadlessGame::Options o;
    o.seed = options.seed;
    o.now = options.now;
    o.mute = options.mute;
    if (options.loadClips) o.clipFolder = ClipFolder();
    return o;
}

// A build function takes precedence over the scene name; with neither, the scene stays empty.
void TestApp::Init() {
    if (build_) {
        build_(GetScene());
    } else if (!options_.scene.empty()) {
        const bool built = LoadScene(options_.scene);
        EXPECT_TRUE(built) << "unknown scene '" << options_.scene << "'";
    }
}

bool TestApp::LoadScene(const std::string& name) {
    // Cleared before the new scene is made, so that no pointer into the old one remains if the
    // build fails or the scene is not the game's.
    built_ = {};
    GameSceneOptions opening;
    opening.handleType = options_.handleType;
    // Only the first game scene opens on the level; a later load is a normal start.
    if (name == "Game" && !gameSceneBuilt_) {
        opening.level = options_.level;
        opening.hard = options_.hard;
    }
    if (name == "Game") gameSceneBuilt_ = true;
    return SceneBuilder::Build(name, game_.NewScene(), opening, &built_);
}

cl::Node* TestApp::Find(std::string_view path) const { return game_.GetScene().Find(path); }

LocalData& TestApp::Progress() { return LocalData::GetInstance(); }

GameController& TestApp::Controller() { return GameController::GetInstance(); }

std::string TestApp::SourceDir() { return CHAINLIGHT_SOURCE_DIR; }

std::string TestApp::ClipFolder() { return SourceDir() + "/assets/data/clips"; }

int TestApp::LoadClips(const std::string& folder) { return GetScene().Clips().LoadFolder(folder); }

void TestApp::Relaunch(int minutesAway) {
    // Progress must reach the store before the restart, which reads from that same store.
    LocalData::GetInstance().SaveLocalData();
    cl::LocalDateTime later = Clock().Now();
    // Counted from midnight: at 12:00 with 1500 minutes away the total is 2220, giving 13:00 and
    // one day to add. The date only moves forward, so the total must not be negative.
    const int minutes = later.hour * 60 + later.minute + minutesAway;
    later.hour = (minutes / 60) % 24;
    later.minute = minutes % 60;
    for (int days = minutes / (24 * 60); days > 0; --days) later = NextDay(later);
    game_.Relaunch(later);
    built_ = {};
    const bool built = LoadScene("Game");
    EXPECT_TRUE(built);
}

void TestApp::AfterFrame() {
    ++frames_;
    // Runs before any scene load, so the hook still sees the scene the frame was played in.
    if (afterFrame) afterFrame();
    if (!options_.followSceneLoads) return;
    const auto& loads = Host().SceneLoads();
    // Only the newest request is built when one frame made several; all of them are marked as
    // seen.
    if (loads.size() > sceneLoadsSeen_) {
        const std::string name = loads.back();
        sceneLoadsSeen_ = loads.size();
        const bool loaded = LoadScene(name);
        EXPECT_TRUE(loaded) << "the game asked for unknown scene '" << name << "'";
    }
}

void TestApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        game_.Step(FrameTime);
        AfterFrame();
    }
}

void TestApp::RunFor(float seconds) {
    if (seconds <= 0.0f) return;
    // Rounding keeps float error from dropping a frame: 0.35 s gives 21 frames. Less than half a
    // frame gives none.
    Step(static_cast<int>(std::lround(seconds / FrameTime)));
}

// The condition is checked only after a frame, so one that already holds still costs a frame. A
// limit that rounds to no frames returns false without checking.
bool TestApp::RunUntil(const std::function<bool()>& done, float limitSeconds) {
    const int limit = static_cast<int>(std::lround(limitSeconds / FrameTime));
    for (int i = 0; i < limit; ++i) {
        Step(1);
        if (done()) return true;
    }
    return false;
}

void TestApp::TapCanvas(cl::Vec2 canvas) {
    GetScene().PointerDown(canvas);
    // The frame between press and release lets the game update while the pointer is down.
    Step(1);
    GetScene().PointerUp(canvas);
    Step(1);
}

cl::Vec2 TestApp::TapPoint(const cl::Node& node) {
    const cl::PointerTarget* t = node.GetPointerTarget();
    if (!t) return node.CanvasPosition();
    // The pivot is the local origin, as a fraction of the size: a 100 by 40 target with pivot (0,
    // 0) has its centre at (50, 20), and with pivot (0.5, 0.5) at the origin.
    const cl::Vec2 centre{(0.5f - t->pivot.x) * t->size.x, (0.5f - t->pivot.y) * t->size.y};
    return node.CanvasTransform().Apply(centre);
}

bool TestApp::Tap(std::string_view path) {
    const cl::Node* node = GetScene().Find(path);
    if (!node) {
        ADD_FAILURE() << "Tap: no node at '" << path << "'";
        return false;
    }
    if (!node->ActiveInHierarchy()) {
        ADD_FAILURE() << "Tap: node '" << path << "' is inactive";
        return false;
    }
    TapCanvas(TapPoint(*node));
    return true;
}

bool TestApp::Tap(const cl::Node& node) {
    if (!node.ActiveInHierarchy()) {
        ADD_FAILURE() << "Tap: node '" << node.Name() << "' is inactive";
        return false;
    }
    TapCanvas(TapPoint(node));
    return true;
}

// Takes frames + 2 frames in all: one for the press, one for each move and one for the release.
// The last move lands on `to`, so the pointer has already arrived when it is let go.
void TestApp::Drag(cl::Vec2 from, cl::Vec2 to, int frames) {
    if (frames < 1) frames = 1;
    GetScene().PointerDown(from);
    Step(1);
    for (int i = 1; i <= frames; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(frames);
        GetScene().PointerMove(from + (to - from) * f);
        Step(1);
    }
    GetScene().PointerUp(to);
    Step(1);
}

void TestApp::Press(cl::Key key) {
    GetScene().KeyPress(key);
    Step(1);
}

void TestApp::Release(cl::Key key) {
    GetScene().KeyRelease(key);
    Step(1);
}

// Needs a scene with a board. Empty cells, kinds that do not turn and cells with a negative win
// index are passed over.
void TestApp::TurnBoardToWin(const std::function<void(cl::Vec2)>& tapped) {
    Game& g = *Board();
    for (int line = 0; line < 7; ++line) {
        for (int row = 0; row < 5; ++row) {
            UnitCicle* u = g.UnitAt(line, row);
            if (!u || !IsTurnableKind(KindOfSmallId(u->CreateID() % 100).kind)) continue;
            const int target = g.MapDataArrayWinIndex()[static_cast<std::size_t>(line)][static_cast<std::size_t>(row)];
            // Four taps at most, so a unit that never reaches its target cannot loop forever; it
            // is left as it stands, without a test failure.
            for (int i = 0; i < 4 && target >= 0 && u->RotateState() != target; ++i) {
                const cl::Vec2 p = TapPoint(u->GetNode());
                if (tapped) tapped(p);
                TapCanvas(p);
                RunFor(0.35f);
            }
        }
    }
}
