/*
 * Drives the game by taps and frame steps for the tests built on this fixture: it opens a level on
 * a given board, launches, and reads what the screens show.
 */
#include "ScreensPlay.h"

#include "board/UnitCicle.h"
#include "platform/Node.h"

void ScreensPlay::SetUp()
{
    // Past the first levels' tutorials, past the start-up logo.
    LD().maxOpenLevel = 150;
    app.RunFor(UIManager::HideLogoDelay + 0.1f);
    ASSERT_EQ(Step(), UIStep::SelectLevel);
}

void ScreensPlay::OpenLevel(int level, bool hard, const LevelGrid& grid)
{
    GC().currentLevel = level;
    GC().curModel = hard ? 1 : 0;
    G().UseCustomBoard(grid);
    UI().ShowOrHideUI(UIStep::SelectLevel, false);
    UI().ShowOrHideUI(UIStep::Game, true);
    // Both requests wait until this frame's logic ends, so the board's state can only be checked
    // after it.
    app.Step(1);
    ASSERT_EQ(G().CurrentGameState(), GameState::GameWait);
    app.RunFor(1.05f);
}

void ScreensPlay::LaunchAndDecide()
{
    app.TapCanvas(TestApp::TapPoint(*G().buttonShoot));
    // A failed ASSERT returns from this helper only; the caller runs on, so WinRun checks the step
    // again.
    ASSERT_TRUE(app.RunUntil([&] { return Step() == UIStep::Win || Step() == UIStep::Lose; }, 20.0f));
}

void ScreensPlay::WinRun()
{
    UnitCicle* first = G().UnitAt(4, 2);
    ASSERT_NE(first, nullptr);
    const int target = G().MapDataArrayWinIndex()[4][2];
    // At most four taps, none if the unit already stands at its target.
    for (int i = 0; i < 4 && first->RotateState() != target; ++i) {
        app.TapCanvas(TestApp::TapPoint(first->GetNode()));
        app.RunFor(0.3f);
    }
    ASSERT_EQ(first->RotateState(), target);
    LaunchAndDecide();
    ASSERT_EQ(Step(), UIStep::Win);
}

bool ScreensPlay::Shown(const std::string& path)
{
    const cl::Node* n = app.Find(path);
    return n && n->ActiveInHierarchy();
}

bool ScreensPlay::WaitShown(const std::string& path, float limit)
{
    if (Shown(path)) return true;
    return app.RunUntil([&] { return Shown(path); }, limit);
}

std::string ScreensPlay::TextOf(const std::string& path)
{
    cl::Node* n = app.Find(path);
    // ASSERT needs a void function, so a missing node fails here and reads as "".
    EXPECT_NE(n, nullptr) << path;
    if (!n || !n->GetText()) return "";
    return n->GetText()->String();
}
