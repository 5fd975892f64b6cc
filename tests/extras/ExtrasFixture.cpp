/*
 * Drives the game board for the tests through taps and stepped frames. Both ways of opening a
 * level meet in Open, which must run before units are looked up or tapped; the waits then advance
 * the same app.
 */
#include "ExtrasFixture.h"

#include "board/ButtonStart.h"
#include "platform/Scene.h"
#include "store/LocalData.h"

void ExtrasTest::SetUp() {
    // Past the tutorial levels' first-visit gates.
    LocalData::GetInstance().maxOpenLevel = 150;
    runner = app.Runner();
}

Game& ExtrasTest::G() { return *app.Board(); }

UnitCicle& ExtrasTest::Unit(int child) {
    UnitCicle* u = G().UnitAtChild(child);
    EXPECT_NE(u, nullptr) << "no unit at child " << child;
    return *u;
}

UnitCicle& ExtrasTest::UnitAtCell(int line, int row) {
    UnitCicle* u = G().UnitAt(line, row);
    EXPECT_NE(u, nullptr) << "no unit at " << line << "," << row;
    return *u;
}

void ExtrasTest::OpenLevel(int level) { Open(level, std::nullopt, std::nullopt); }

void ExtrasTest::OpenBoard(const LevelGrid& grid, int level, const LevelGrid* winIndex) {
    Open(level, grid, winIndex ? std::optional<LevelGrid>(*winIndex) : std::nullopt);
}

void ExtrasTest::Open(int level, const std::optional<LevelGrid>& grid, const std::optional<LevelGrid>& winIndex) {
    // Set before either branch, because opening the level is what builds the board.
    G().UseCustomBoard(grid, winIndex);
    // The first call sets the level before any frame has run; later calls must open it explicitly,
    // as the runner's first frame is past.
    if (!opened_) {
        opened_ = true;
        runner->level = level;
        Frames(1);   // the runner opens its level in its first frame
    } else {
        G().Clear();   // the previous run ends first, as after a win or a loss
        runner->level = level;
        runner->Open();
    }
    // A failure here returns from this helper only, so the calling test still continues.
    ASSERT_EQ(G().CurrentGameState(), GameState::GameWait);
    Seconds(1.05f);
}

void ExtrasTest::Frames(int n) { app.Step(n); }

void ExtrasTest::Seconds(float s) { app.RunFor(s); }

bool ExtrasTest::Until(const std::function<bool()>& done, float limit) {
    // Checking first means a condition that already holds uses up no frame.
    return done() || app.RunUntil(done, limit);
}

void ExtrasTest::TapNode(cl::Node& node) { app.TapCanvas(TestApp::TapPoint(node)); }

void ExtrasTest::TapUnit(int child) {
    TapNode(Unit(child).GetNode());
    // Back-to-back calls therefore each count: two taps take a unit from state 1 to 3.
    Seconds(0.3f);
}

void ExtrasTest::Launch() {
    ASSERT_NE(G().buttonShoot, nullptr);
    TapNode(*G().buttonShoot);
    Frames(1);
}
