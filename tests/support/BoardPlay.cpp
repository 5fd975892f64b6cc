/*
 * A test fixture that plays board levels through a TestApp and its hands. SetUp opens the game
 * scene's first level, Open swaps in another level or grid, and the tap, turn and launch helpers
 * then act on that board while advancing frames.
 */
#include "BoardPlay.h"

#include "board/ButtonStart.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "store/LocalData.h"

void BoardPlay::SetUp()
{
    // Past the first two levels' tutorials.
    LocalData::GetInstance().maxOpenLevel = 150;
    runner = app.Runner();
    app.Step(1);   // the runner opens level 0 in its first frame
}

// Grid, level and mode are set first because runner->Open() works from them. A failed assert
// returns only from this helper, skipping the wait; the calling test runs on.
void BoardPlay::Open(int level, bool hard, const std::optional<LevelGrid>& grid)
{
    G().UseCustomBoard(grid);
    runner->level = level;
    runner->hard = hard;
    runner->Open();
    ASSERT_EQ(G().CurrentGameState(), GameState::GameWait);
    app.RunFor(1.05f);
}

UnitCicle& BoardPlay::At(int line, int row)
{
    UnitCicle* u = G().UnitAt(line, row);
    EXPECT_NE(u, nullptr) << "no unit at " << line << "," << row;
    return *u;
}

void BoardPlay::TapUnit(int line, int row)
{
    app.TapCanvas(TestApp::TapPoint(At(line, row).GetNode()));
    app.RunFor(0.25f);
}

void BoardPlay::TurnTo(int line, int row, int state)
{
    // A unit already in the state gets no tap.
    for (int i = 0; i < 4 && At(line, row).RotateState() != state; ++i) TapUnit(line, row);
    ASSERT_EQ(At(line, row).RotateState(), state) << "unit at " << line << "," << row;
}

cl::Vec2 BoardPlay::ButtonPoint() { return TestApp::TapPoint(*G().buttonShoot); }

void BoardPlay::Launch() { hands.Launch(); }

bool BoardPlay::RunToDecision(float limit)
{
    return app.RunUntil([this] { return runner->decided; }, limit);
}
