/*
 * Drives a board through the same pointer input a player uses, on top of TestApp. SetUp brings up
 * the first level, Open swaps in the level or grid a test wants, and the tap, launch and tool
 * helpers turn a unit or button into a canvas point and send the press there. They also run
 * frames, so the game has already moved on when they return.
 */
#include "BoardPlay.h"

#include "board/ButtonStart.h"
#include "hazards/GameItems.h"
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

void BoardPlay::Open(int level, bool hard, const std::optional<Grid7x5>& grid)
{
    // Set before the runner opens the level, and on every call, so a grid from an earlier Open
    // does not linger when none is given.
    G().customGrid = grid;
    runner->level = level;
    runner->hard = hard;
    runner->Open();
    ASSERT_EQ(G().currentGameState, GameState::GameWait);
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
    // Four taps at most, so a state that cannot be reached ends in a failure instead of an endless
    // loop. A unit already in the state is not tapped.
    for (int i = 0; i < 4 && At(line, row).rotateState != state; ++i) TapUnit(line, row);
    ASSERT_EQ(At(line, row).rotateState, state) << "unit at " << line << "," << row;
}

cl::Vec2 BoardPlay::ButtonPoint() { return TestApp::TapPoint(*G().buttonShoot); }

void BoardPlay::Launch() { app.TapCanvas(ButtonPoint()); }

bool BoardPlay::RunToDecision(float limit)
{
    return app.RunUntil([this] { return runner->decided; }, limit);
}

// ---------------------------------------------------------------- hard mode

GameHazards& BoardPlay::HardPieces() { return *static_cast<GameHazards*>(G().hardMode); }

cl::Node& BoardPlay::ItemButton(int itemId) { return HardPieces().Item(itemId)->GetNode(); }

void BoardPlay::PressItem(int itemId)
{
    app.TapCanvas(TestApp::TapPoint(ItemButton(itemId)));
    app.RunFor(0.2f);
}

cl::Node* BoardPlay::ToolIn(cl::Node* holder)
{
    // A destroyed node remains a child until its frame ends, so it is skipped; otherwise a spent
    // tool would still count as out.
    for (std::size_t i = 0; i < holder->ChildCount(); ++i)
        if (!holder->GetChild(i).IsDestroyPending()) return &holder->GetChild(i);
    return nullptr;
}

// A tool that is already out is used without pressing the button again. True means the drag was
// carried out, not that the tool had any effect or was put away in time.
bool BoardPlay::DropTool(cl::Node* holder, int itemId, int index, cl::Vec2 offset, float putAway)
{
    if (!ToolIn(holder)) PressItem(itemId);
    cl::Node* tool = ToolIn(holder);
    if (!tool) {
        ADD_FAILURE() << "no tool came out of item " << itemId;
        return false;
    }
    const UnitCicle* unit = G().UnitAtChild(index);
    if (!unit) {
        ADD_FAILURE() << "no unit at board index " << index;
        return false;
    }
    const cl::Vec2 to = TestApp::TapPoint(unit->GetNode()) + offset;
    app.Drag(TestApp::TapPoint(*tool), to, 12);
    app.RunUntil([&] { return ToolIn(holder) == nullptr; }, putAway + 0.5f);
    app.Step(1);
    return true;
}

// The wait for the hammer to be put away ends after 2 s at the latest, 1.5 plus DropTool's extra
// 0.5; for the wand it is 1.5 s.
bool BoardPlay::HammerOn(int index, cl::Vec2 offset) { return DropTool(G().parentChuizi, 6, index, offset, 1.5f); }

bool BoardPlay::WandOn(int index, cl::Vec2 offset) { return DropTool(G().parentMofabang, 5, index, offset, 1.0f); }

std::vector<int> BoardPlay::ShownStones()
{
    std::vector<int> out;
    for (int i = 0; i < G().UnitCount(); ++i)
        if (G().ShownStone(i)) out.push_back(i);
    return out;
}

std::vector<int> BoardPlay::StruckUnits()
{
    std::vector<int> out;
    for (int i = 0; i < G().UnitCount(); ++i)
        if (const UnitCicle* u = G().UnitAtChild(i); u && u->isLeiJi) out.push_back(i);
    return out;
}
