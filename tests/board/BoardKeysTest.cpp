// The board by keys: the key cursor's moves over the units, levels won from their opening by keys
// alone (as perfect as their own solution), and keys taken or refused exactly as the taps they
// stand for are.
#include <string>
#include <vector>

#include "BoardPlay.h"
#include "board/BoardCursor.h"
#include "board/GameController.h"
#include "board/Guides.h"
#include "board/rules/BoardEval.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "screens/UIManager.h"
#include "store/LocalData.h"

namespace {

using D = BoardCursor::Direction;

// A board drawn as text, line 0 on top: 'o' a unit, '.' an empty cell.
BoardCursor::Occupied Units(const std::vector<std::string>& lines)
{
    BoardCursor::Occupied units{};
    for (std::size_t l = 0; l < lines.size(); ++l)
        for (std::size_t c = 0; c < lines[l].size(); ++c)
            units[l * kBoardColumns + c] = lines[l][c] == 'o';
    return units;
}

constexpr int At(int line, int column) { return line * kBoardColumns + column; }

} // namespace

TEST(BoardCursorMoves, ArrowsGoToTheNearestUnitThatWayOverEmptyCells)
{
    const BoardCursor::Occupied board = Units({
        "o.o.o",   // 0
        ".....",   // 1
        "o...o",   // 2
        "..o..",   // 3
        ".o...",   // 4
        ".....",   // 5
        "o.o.o",   // 6
    });
    struct Case {
        const char* what;
        int from;
        D direction;
        int to;
    } cases[] = {
        {"right over two empty cells in the line", At(2, 0), D::Right, At(2, 4)},
        {"left over empty cells in the line", At(0, 4), D::Left, At(0, 2)},
        {"down the column over empty cells", At(3, 2), D::Down, At(6, 2)},
        {"up the column over empty cells", At(3, 2), D::Up, At(0, 2)},
        {"an empty lane: the nearest lane beside it", At(4, 1), D::Right, At(3, 2)},
        {"a tie between lanes: the upper one", At(4, 1), D::Left, At(2, 0)},
        {"a tie between columns: the left one", At(3, 2), D::Left, At(4, 1)},
        {"the lane before a nearer cell beside it", At(2, 4), D::Down, At(6, 4)},
        {"the right edge stays", At(0, 4), D::Right, At(0, 4)},
        {"the bottom edge stays", At(6, 2), D::Down, At(6, 2)},
        {"the top edge stays", At(0, 0), D::Up, At(0, 0)},
        {"nothing further left stays", At(2, 0), D::Left, At(2, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(BoardCursor::Next(board, c.from, c.direction), c.to) << c.what;

    const BoardCursor::Occupied one = Units({".....", ".....", ".....", "...o."});
    for (D d : {D::Up, D::Down, D::Left, D::Right}) EXPECT_EQ(BoardCursor::Next(one, At(3, 3), d), At(3, 3));
    EXPECT_EQ(BoardCursor::Nearest(one, At(0, 0)), At(3, 3)) << "a unit gone: the ring goes to the nearest";
    EXPECT_EQ(BoardCursor::Nearest(board, At(3, 2)), At(3, 2));
    EXPECT_EQ(BoardCursor::Nearest(BoardCursor::Occupied{}, At(3, 2)), -1);
}

namespace {

class BoardKeys : public BoardPlay {
protected:
    void SetUp() override
    {
        BoardPlay::SetUp();
        hands.by = BoardHands::By::Keys;
        // Every frame: the pointer is never pressed; the hands use the keys alone.
        app.afterFrame = [this] {
            if (app.GetScene().PointerPressedThisFrame()) ++pointerPresses;
        };
    }
    int pointerPresses = 0;
};

} // namespace

// Levels 1 to 3 and hard level 1 (a strike at once, repaired with the magic wand dropped by its
// key) from the board's opening: each is won as the fast evaluation predicts for the board the keys
// leave, perfectly where the level's own solution is perfect.
TEST_F(BoardKeys, LevelsAreWonByKeysAloneAsTheirSolutionsPredict)
{
    struct Case {
        int level;
        bool hard;
    } cases[] = {{0, false}, {1, false}, {2, false}, {0, true}};
    LocalData::GetInstance().ItemCount(Item::MagicWand) = 3;
    for (const Case& c : cases) {
        const std::string what = "level " + std::to_string(c.level + 1) + (c.hard ? " hard" : "");
        SCOPED_TRACE(what);
        Open(c.level, c.hard);
        ASSERT_TRUE(c.hard ? hands.PrepareHard(what) : hands.TapToSolution(what));
        const RunResult predicted = hands.Predict(c.hard, hands.HazardsOnBoard());
        EXPECT_TRUE(predicted.won && predicted.perfect) << "the level's solution is a perfect win";
        hands.Launch();
        ASSERT_TRUE(RunToDecision(60.0f));
        EXPECT_TRUE(runner->won);
        EXPECT_EQ(runner->perfect, predicted.perfect);
    }
    EXPECT_GT(hands.repairs, 0) << "the wand's key repaired the struck elf";
    EXPECT_EQ(pointerPresses, 0);
}

// The first play of level 2 by keys: its guide brings the cursor to the elf it points at, which
// takes no key in the guide's first second; another elf refuses the key as it refuses a tap until
// the guide points at it. The same moments by the pointer answer alike.
TEST(BoardKeysGuide, AKeyIsTakenOrRefusedAsTheTapItStandsFor)
{
    for (BoardHands::By by : {BoardHands::By::Pointer, BoardHands::By::Keys}) {
        const bool keys = by == BoardHands::By::Keys;
        SCOPED_TRACE(keys ? "keys" : "pointer");
        TestApp app(TestApp::OnLevel(1));
        app.Progress().maxOpenLevel = 2;   // level 2 is the newest: its tutorial runs
        app.Step(1);
        BoardHands hands(app, by);
        Game& g = *app.Board();
        const int stone = Guides::Target(Guide::TutorialStone), otherWay = Guides::Target(Guide::TutorialOtherWay);
        ASSERT_EQ(g.GuidedUnit(), stone);
        const auto cursorOn = [&](int index) {
            const UnitCicle& u = *g.UnitAtChild(index);
            return hands.Cursor().Cell() == u.Line() * kBoardColumns + u.Row();
        };
        if (keys) {
            app.Press(cl::Key::Down);   // the first key shows the cursor where the guide put it
            EXPECT_TRUE(hands.Cursor().Shown());
            EXPECT_TRUE(cursorOn(stone));
        }
        struct Case {
            const char* what;
            int unit;
            bool turns;
        } cases[] = {
            {"the pointed elf in the guide's first second", stone, false},
            {"the elf of the next step", otherWay, false},
            {"the pointed elf", stone, true},
            {"the elf the guide points at now", otherWay, true},
        };
        for (const Case& c : cases) {
            const UnitCicle& u = *g.UnitAtChild(c.unit);
            const int before = u.RotateState();
            hands.TapUnit(c.unit);
            app.RunFor(0.02f);
            EXPECT_EQ(u.RotateState() != before, c.turns) << c.what;
            // The bounce settles; the guide's first second and the opening's cloud are over.
            app.RunFor(0.3f);
            ASSERT_TRUE(app.RunUntil([&] {
                return !app.Screens()->panelCloud->ActiveSelf() && !app.Screens()->objClickNotRect->ActiveSelf();
            }, 4.0f));
            if (keys && c.unit == stone && c.turns) {
                EXPECT_TRUE(cursorOn(otherWay)) << "the guide's next elf";
            }
        }
        // The tutorial moves on to the launch; the launch wins the level.
        ASSERT_TRUE(app.RunUntil([&] { return Guides::IsLaunchStep(LocalData::GetInstance().guidCurrentStep); }, 2.0f));
        app.RunFor(1.05f);
        hands.Launch();
        ASSERT_TRUE(app.RunUntil([&] { return app.Runner()->decided; }, 20.0f));
        EXPECT_TRUE(app.Runner()->won);
        if (keys) {
            EXPECT_FALSE(hands.Cursor().Shown()) << "no cursor once the run is won";
        }
    }
}

// The cursor shows at the first key and stays hidden from the next pointer move; the first arrow
// after that only shows it again, where it stood.
TEST_F(BoardKeys, TheCursorShowsForKeysAndHidesForThePointer)
{
    Open(106, false);
    BoardCursor& cursor = hands.Cursor();
    EXPECT_FALSE(cursor.Shown());
    const UnitCicle& first = *G().FirstUnit();
    app.Press(cl::Key::Left);
    EXPECT_TRUE(cursor.Shown());
    EXPECT_EQ(cursor.Cell(), first.Line() * kBoardColumns + first.Row()) << "it starts on the first elf";
    app.Press(cl::Key::Up);
    const int moved = cursor.Cell();
    EXPECT_NE(moved, first.Line() * kBoardColumns + first.Row());
    const cl::Node& ring = *app.Find("Canvas/Game/boardFit/boardPanel/keyCursor/ring");
    EXPECT_LT((ring.CanvasPosition() - cursor.Unit()->GetNode().CanvasPosition()).Length(), 0.5f) << "the ring is on it";

    app.GetScene().PointerMove({100.0f, 100.0f});
    app.Step(1);
    EXPECT_FALSE(cursor.Shown());
    app.Press(cl::Key::Up);
    EXPECT_TRUE(cursor.Shown());
    EXPECT_EQ(cursor.Cell(), moved);

    // P pauses, and the pause panel shows no cursor.
    app.Press(cl::Key::P);
    EXPECT_EQ(app.Screens()->CurrentStep(), UIStep::Pause);
    app.Step(1);
    EXPECT_FALSE(cursor.Shown());
}

// Hard level 11's hammer guide brings the cursor to its stone; the hammer's key (5) takes the
// hammer out and drops it there, and the stone is smashed as by the drag.
TEST_F(BoardKeys, TheHammersKeyDropsItOnTheStoneTheGuideBroughtTheCursorTo)
{
    LocalData::GetInstance().GuidItemStep1 = 0;
    LocalData::GetInstance().ItemCount(Item::Hammer) = 1;
    Open(10, true);
    ASSERT_TRUE(app.RunUntil([&] { return G().hand->ActiveSelf(); }, 4.0f)) << "the hammer's guide";
    ASSERT_EQ(hands.ShownStones(), std::vector<int>{17});
    ASSERT_EQ(G().GuidedUnit(), 17);
    app.RunFor(1.05f);   // the guide's first second
    app.Press(cl::Key::Left);   // shows the cursor where the guide put it
    const UnitCicle& stone = *G().UnitAtChild(17);
    EXPECT_EQ(hands.Cursor().Cell(), stone.Line() * kBoardColumns + stone.Row());
    app.Press(cl::Key::Digit5);
    app.RunFor(1.0f);
    EXPECT_TRUE(hands.ShownStones().empty()) << "the stone is smashed";
    EXPECT_EQ(LocalData::GetInstance().ItemCount(Item::Hammer), 0);
    EXPECT_EQ(pointerPresses, 0);
}

// By a controller alone, on hard level 11's stone: Down past the board's lowest elves takes the
// ring onto the item bar (drawn round the button, smaller than round an elf), B brings it back
// without a pause; A on the hammer carries it on the ring, B puts it back unspent, and A on the
// stone's elf drops it there and smashes the stone as the drag does.
TEST_F(BoardKeys, TheControllerCarriesTheHammerFromTheItemBarToTheStone)
{
    LocalData::GetInstance().GuidItemStep1 = 0;
    LocalData::GetInstance().ItemCount(Item::Hammer) = 1;
    hands.controller = true;
    Open(10, true);
    ASSERT_TRUE(app.RunUntil([&] { return G().hand->ActiveSelf(); }, 4.0f)) << "the hammer's guide";
    ASSERT_EQ(hands.ShownStones(), std::vector<int>{17});
    app.RunFor(1.05f);   // the guide's first second
    BoardCursor& cursor = hands.Cursor();
    const cl::Node& ring = *app.Find("Canvas/Game/boardFit/boardPanel/keyCursor/ring");
    const cl::Node& rowRing = *app.Find("Canvas/Game/keyCursorRows/ring");   // over the bar
    const cl::Node& hammer = hands.ItemButton(Item::Hammer);
    // At rest, without the pulse.
    const auto ringSize = [](const cl::Node& r) {
        const cl::Affine2 t = r.Parent()->CanvasTransform();
        return (t.Apply({100.0f, 0.0f}) - t.Apply({0.0f, 0.0f})).Length();
    };
    app.Press(cl::Key::PadDown);   // shows the ring
    const float onUnit = ringSize(ring);
    ASSERT_TRUE(hands.RingOnBar(hammer));
    EXPECT_TRUE(cursor.Shown());
    EXPECT_TRUE(rowRing.ActiveInHierarchy() && !ring.ActiveInHierarchy()) << "the ring is drawn over the bar";
    EXPECT_LT((rowRing.CanvasPosition() - hammer.CanvasPosition()).Length(), 0.5f) << "the ring is on the hammer";
    EXPECT_LT(ringSize(rowRing), onUnit * 0.9f) << "the ring fits the button";
    EXPECT_EQ(cursor.Stops(BoardCursor::Row::Bar).size(), 6u) << "five items and the bar's arrow";

    app.Press(cl::Key::PadB);
    EXPECT_EQ(cursor.OnRow(), BoardCursor::Row::Board);
    EXPECT_EQ(app.Screens()->CurrentStep(), UIStep::Game) << "B off the board comes back, it does not pause";

    ASSERT_TRUE(hands.RingOnBar(hammer));
    app.Press(cl::Key::PadA);
    EXPECT_EQ(cursor.Carried(), Item::Hammer);
    EXPECT_EQ(cursor.OnRow(), BoardCursor::Row::Board);
    app.Press(cl::Key::PadB);
    app.RunFor(0.5f);
    EXPECT_EQ(cursor.Carried(), Item::EnergyPotion);
    EXPECT_EQ(BoardHands::ToolIn(G().parentChuizi), nullptr) << "put back";
    EXPECT_EQ(hands.ShownStones(), std::vector<int>{17});
    EXPECT_EQ(LocalData::GetInstance().ItemCount(Item::Hammer), 1) << "a hammer put back is not spent";

    ASSERT_TRUE(hands.HammerOn(17));
    EXPECT_TRUE(hands.ShownStones().empty()) << "the stone is smashed";
    EXPECT_EQ(LocalData::GetInstance().ItemCount(Item::Hammer), 0);
    EXPECT_EQ(pointerPresses, 0);
}

// The win help (level 3, normal mode) by keys: H presses it; by a controller: Up past the
// board's highest elves onto the top row, Left to its button, A presses it. Either starts the hint as its tap.
TEST_F(BoardKeys, TheWinHelpIsPressedByItsKeyOrByTheRingOnTheTopRow)
{
    for (bool controller : {false, true}) {
        SCOPED_TRACE(controller ? "controller" : "keys");
        LocalData::GetInstance().ItemCount(Item::WinHelp) = 1;
        hands.controller = controller;
        Open(2, false);
        ASSERT_TRUE(G().buttonWinHelp->ActiveInHierarchy());
        ASSERT_FALSE(GameController::GetInstance().GetWinHelp());
        BoardCursor& cursor = hands.Cursor();
        if (controller) {
            app.Press(cl::Key::PadUp);   // shows the ring
            for (int i = 0; i < kBoardLines + 1 && cursor.OnRow() != BoardCursor::Row::Top; ++i) app.Press(cl::Key::PadUp);
            const auto stops = cursor.Stops(BoardCursor::Row::Top);
            EXPECT_EQ(stops.size(), 3u) << "the win help, the undo, the pause";
            for (int i = 0; i < 3 && cursor.Stop() != G().buttonWinHelp; ++i) app.Press(cl::Key::PadLeft);
            ASSERT_EQ(cursor.Stop(), G().buttonWinHelp);
            app.Step(1);
            const cl::Node& ring = *app.Find("Canvas/Game/keyCursorRows/ring");   // over the top row
            ASSERT_TRUE(ring.ActiveInHierarchy());
            // At its widest: the art's 204 units in the pulse's 1.08.
            const cl::Affine2 t = ring.Parent()->CanvasTransform();
            const float radius = (t.Apply({102.0f * 1.08f, 0.0f}) - t.Apply({0.0f, 0.0f})).Length();
            EXPECT_LE(ring.CanvasPosition().y + radius, 640.0f) << "the ring at its widest is wholly in sight";
            EXPECT_GE(radius, 40.0f) << "the ring goes round the button";
            app.Press(cl::Key::PadA);
        } else {
            app.Press(cl::Key::H);
        }
        app.Step(1);
        EXPECT_TRUE(GameController::GetInstance().GetWinHelp()) << "the hint runs";
        EXPECT_EQ(LocalData::GetInstance().ItemCount(Item::WinHelp), 0);
    }
    EXPECT_EQ(pointerPresses, 0);
}
