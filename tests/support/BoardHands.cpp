/*
 * Acts as the player's hands on a running board: turns units, uses items, drops tools and
 * launches, by pointer, keyboard or controller as `by` and `controller` say. Key input goes
 * through the BoardCursor, which is first walked to a unit or a bar button and then given the
 * press. Higher up, the solution helpers compare each unit's rotation with the win-index grid, and
 * PrepareHard repeats repairs, items and taps until the board is ready to launch. Board state is
 * read from the live game on each call, while repairs, smashes, fans and potions add up in the
 * object. Many steps that cannot be carried out record a test failure and return false, so callers
 * can stop early.
 */
#include "BoardHands.h"

#include <gtest/gtest.h>

#include "board/BoardCursor.h"
#include "board/Game.h"
#include "board/UnitCicle.h"
#include "board/rules/Rules.h"
#include "hazards/GameBuffIcon.h"
#include "hazards/GameBuffTool.h"
#include "hazards/GameHazards.h"
#include "hazards/GameItems.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "screens/UIManager.h"

#include <algorithm>
#include <map>
#include <queue>

namespace {

// The item bar's digit keys, left to right.
cl::Key DigitOf(Item item)
{
    // Counts from Fan, which gets Digit1; the item one value after it gets Digit2. Both enums must
    // therefore keep their values consecutive and in bar order.
    return static_cast<cl::Key>(static_cast<int>(cl::Key::Digit1) + static_cast<int>(item) - static_cast<int>(Item::Fan));
}

int CellOf(const UnitCicle& u) { return u.Line() * kBoardColumns + u.Row(); }

// The arrows from one cell to another, the fewest there are (empty when there is no way).
std::vector<cl::Key> Path(const BoardCursor::Occupied& units, int from, int to)
{
    using D = BoardCursor::Direction;
    static constexpr std::pair<D, cl::Key> arrows[] = {
        {D::Up, cl::Key::Up}, {D::Down, cl::Key::Down}, {D::Left, cl::Key::Left}, {D::Right, cl::Key::Right}};
    std::map<int, std::pair<int, cl::Key>> came;   // cell: the cell before it and the arrow from there
    std::queue<int> open;
    open.push(from);
    // The start counts as visited and as its own predecessor. Its Key::Count is a filler that is
    // not read, since the walk back stops at `from`.
    came[from] = {from, cl::Key::Count};
    // Breadth first, so the first time a cell is reached is also by the fewest arrows, and the
    // search can end as soon as `to` has an entry.
    while (!open.empty() && !came.count(to)) {
        const int at = open.front();
        open.pop();
        for (const auto& [direction, key] : arrows) {
            const int next = BoardCursor::Next(units, at, direction);
            // This also drops a direction that leads back to the same cell, which would otherwise
            // be queued again.
            if (came.count(next)) continue;
            came[next] = {at, key};
            open.push(next);
        }
    }
    std::vector<cl::Key> keys;
    if (!came.count(to)) return keys;
    // Traced from the goal back to the start, hence the insertion at the front. The list is empty
    // too when `from` equals `to`, so a caller must check the cursor's cell to tell that from no
    // way.
    for (int at = to; at != from; at = came[at].first) keys.insert(keys.begin(), came[at].second);
    return keys;
}

} // namespace

namespace {

int TurnsTo(const UnitCicle& u, int want)
{
    // Turns go forward and wrap round. With 4 states, from 3 to 1: (1 - 3) % 4 is -2, plus 4 is 2,
    // so two turns. Adding `states` is needed because % keeps the minus sign in C++.
    const int states = StateCount(u.ImageID());
    return states > 1 ? ((want - u.RotateState()) % states + states) % states : 0;
}

} // namespace

// Looked up on every call, so no reference to an earlier board is kept. A board must be open.
Game& BoardHands::G() const { return *app.Board(); }

cl::Key BoardHands::On(cl::Key key) const
{
    // Keys without a pad counterpart here, the digits among them, pass through unchanged; that is
    // why PressItem goes over the bar when a controller is used.
    if (!controller) return key;
    switch (key) {
    case cl::Key::Up: return cl::Key::PadUp;
    case cl::Key::Down: return cl::Key::PadDown;
    case cl::Key::Left: return cl::Key::PadLeft;
    case cl::Key::Right: return cl::Key::PadRight;
    case cl::Key::Space: return cl::Key::PadA;
    case cl::Key::L: return cl::Key::PadShoulder;
    default: return key;
    }
}

BoardCursor& BoardHands::Cursor() const { return *G().GetNode().GetBehaviourInChildren<BoardCursor>(); }

// ---------------------------------------------------------------- a unit

bool BoardHands::WalkTo(int index)
{
    // `index` is the unit's child index, whereas the cursor counts cells, so CellOf translates
    // between them.
    const UnitCicle* unit = G().UnitAtChild(index);
    if (!unit) {
        ADD_FAILURE() << "no unit at board index " << index;
        return false;
    }
    BoardCursor& cursor = Cursor();
    if (!cursor.Shown()) app.Press(On(cl::Key::Up));   // shows the cursor where it stands
    // Back onto the board from the row off it.
    if (cursor.OnRow() == BoardCursor::Row::Bar) app.Press(On(cl::Key::Up));
    if (cursor.OnRow() == BoardCursor::Row::Top) app.Press(On(cl::Key::Down));
    // The path is worked out once, before the first press, so it has to come after the cursor is
    // back on the board.
    for (cl::Key key : Path(cursor.Units(), cursor.Cell(), CellOf(*unit))) app.Press(On(key));
    // Catches an empty path to an unreachable unit as well as a press that moved the cursor
    // elsewhere.
    if (cursor.Cell() == CellOf(*unit)) return true;
    ADD_FAILURE() << "the key cursor stands on cell " << cursor.Cell() << ", not on " << CellOf(*unit);
    return false;
}

void BoardHands::TapUnit(int index)
{
    if (by == By::Pointer) {
        app.TapCanvas(TestApp::TapPoint(G().UnitAtChild(index)->GetNode()));
        return;
    }
    // Space goes out only after the walk has arrived; otherwise it would act on whatever unit the
    // cursor stands on.
    if (WalkTo(index)) app.Press(On(cl::Key::Space));
}

// The cast is unchecked, so this and everything built on it needs a board whose hardMode really is
// a GameHazards.
GameHazards& BoardHands::HardPieces() const { return *static_cast<GameHazards*>(G().hardMode); }

// ---------------------------------------------------------------- items and tools

cl::Node& BoardHands::ItemButton(Item item) const { return HardPieces().ItemButton(item)->GetNode(); }

bool BoardHands::RingOnBar(const cl::Node& button)
{
    BoardCursor& cursor = Cursor();
    if (!cursor.Shown()) app.Press(On(cl::Key::Down));   // shows the cursor where it stands
    // Enough presses for the longest way: one from the top row onto the board, kBoardLines - 1
    // down its lines and one more onto the bar.
    for (int i = 0; i < kBoardLines + 1 && cursor.OnRow() != BoardCursor::Row::Bar; ++i) app.Press(On(cl::Key::Down));
    for (int i = 0; i < 8 && cursor.Stop() && cursor.Stop() != &button; ++i) {
        const auto stops = cursor.Stops(BoardCursor::Row::Bar);
        // Compares places in the bar's stops to choose the side. A button that is not a stop
        // yields end(), so the cursor keeps going right until the limit of 8 and the failure
        // below.
        const bool right = std::find(stops.begin(), stops.end(), &button) >
                           std::find(stops.begin(), stops.end(), cursor.Stop());
        app.Press(On(right ? cl::Key::Right : cl::Key::Left));
    }
    if (cursor.Stop() == &button) return true;
    ADD_FAILURE() << "the key cursor does not stand on " << button.Name();
    return false;
}

void BoardHands::PressItem(Item item)
{
    if (by == By::Keys && controller) {
        if (RingOnBar(ItemButton(item))) app.Press(On(cl::Key::Space));
    } else if (by == By::Keys) {
        app.Press(DigitOf(item));
    } else {
        app.TapCanvas(TestApp::TapPoint(ItemButton(item)));
    }
    // Gives the press 0.2 s of frames before a caller looks for an advert or a tool.
    app.RunFor(0.2f);
}

void BoardHands::UseItem(Item item)
{
    PressItem(item);
    // A tool may come out only after an advert, so callers check the holder once this has
    // returned.
    if (app.Host().StandIn().Busy()) SitThroughAdvert();
}

bool BoardHands::SitThroughAdvert(float limit)
{
    return app.RunUntil([this] { return !app.Host().StandIn().Busy(); }, limit);
}

cl::Node* BoardHands::ToolIn(cl::Node* holder)
{
    // Destroyed children stay in the list until the frame ends; skipping them lets a null result
    // mean that the tool is gone.
    for (std::size_t i = 0; i < holder->ChildCount(); ++i)
        if (!holder->GetChild(i).IsDestroyPending()) return &holder->GetChild(i);
    return nullptr;
}

bool BoardHands::DropTool(cl::Node* holder, Item item, int index, cl::Vec2 offset, float putAway)
{
    if (by == By::Keys && controller) {
        // A on the tool's button takes it out onto the ring (out after an advert, A again), the
        // ring carries it to the unit, A there drops it.
        UseItem(item);
        // A tool that came out after an advert lies in the holder without being carried, and takes
        // a second press.
        if (ToolIn(holder) && Cursor().Carried() != item) PressItem(item);
        if (Cursor().Carried() != item) {
            ADD_FAILURE() << "the key cursor carries no tool " << static_cast<int>(item);
            return false;
        }
        if (!WalkTo(index)) return false;
        app.Press(On(cl::Key::Space));
        // Waits until the tool is put away, so the next one does not meet it in the holder. The
        // hammer's 1.5 s gives a limit of 2 s, the wand's 1 s gives 1.5 s. The true below says
        // that the drop was made, not that it had an effect.
        app.RunUntil([&] { return ToolIn(holder) == nullptr; }, putAway + 0.5f);
        app.Step(1);
        return true;
    }
    if (by == By::Keys) {
        // The tool's key takes it out and drops it on the cursor's unit; out after an advert, it
        // waits for the key again.
        if (!WalkTo(index)) return false;
        // The walk has to come first, because this key press already drops the tool on the
        // cursor's unit.
        UseItem(item);
        // A tool with Hide already scheduled has been used and is on its way out; only one without
        // it still needs the key.
        const auto waiting = [&] {
            const cl::Node* tool = ToolIn(holder);
            return tool && !tool->GetBehaviour<GameBuffTool>()->IsInvoking("Hide");
        };
        if (waiting()) PressItem(item);
        app.RunUntil([&] { return ToolIn(holder) == nullptr; }, putAway + 0.5f);
        app.Step(1);
        return true;
    }
    // A tool already out is dragged as it is, without pressing the button again.
    if (!ToolIn(holder)) UseItem(item);
    cl::Node* tool = ToolIn(holder);
    if (!tool) {
        ADD_FAILURE() << "no tool came out of item " << static_cast<int>(item);
        return false;
    }
    const UnitCicle* unit = G().UnitAtChild(index);
    if (!unit) {
        ADD_FAILURE() << "no unit at board index " << index;
        return false;
    }
    // The offset moves the drop point away from the unit's tap point; the key branches above do
    // not use it.
    const cl::Vec2 to = TestApp::TapPoint(unit->GetNode()) + offset;
    app.Drag(TestApp::TapPoint(*tool), to, 12);
    app.RunUntil([&] { return ToolIn(holder) == nullptr; }, putAway + 0.5f);
    app.Step(1);
    return true;
}

bool BoardHands::DragFromButton(Item item, int index, cl::Vec2 offset, int frames, float hold)
{
    // Any item other than the hammer is looked for in the wand's holder.
    cl::Node* holder = item == Item::Hammer ? G().parentChuizi : G().parentMofabang;
    const UnitCicle* unit = G().UnitAtChild(index);
    if (!unit) {
        ADD_FAILURE() << "no unit at board index " << index;
        return false;
    }
    const cl::Vec2 from = TestApp::TapPoint(ItemButton(item));
    const cl::Vec2 to = TestApp::TapPoint(unit->GetNode()) + offset;
    cl::Scene& scene = app.GetScene();
    scene.PointerDown(from);
    app.Step(1);
    if (hold > 0.0f) app.RunFor(hold);
    for (int i = 1; i <= frames; ++i) {
        // Even steps along the line: with 4 frames the pointer stands at a quarter, half, three
        // quarters and then exactly on `to`.
        scene.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        app.Step(1);
    }
    // Must be read before the release, after which the tool may be used and put away.
    const bool carried = ToolIn(holder) != nullptr;
    scene.PointerUp(to);
    app.Step(1);
    app.RunUntil([&] { return ToolIn(holder) == nullptr; }, 2.0f);
    app.Step(1);
    return carried;
}

bool BoardHands::HammerOn(int index, cl::Vec2 offset) { return DropTool(G().parentChuizi, Item::Hammer, index, offset, 1.5f); }

bool BoardHands::WandOn(int index, cl::Vec2 offset) { return DropTool(G().parentMofabang, Item::MagicWand, index, offset, 1.0f); }

std::vector<int> BoardHands::ShownStones() const
{
    // Returned as a copy, so PrepareHard can smash stones while it goes through the list.
    std::vector<int> out;
    for (int i = 0; i < G().UnitCount(); ++i)
        if (G().ShownStone(i)) out.push_back(i);
    return out;
}

std::vector<int> BoardHands::StruckUnits() const
{
    std::vector<int> out;
    for (int i = 0; i < G().UnitCount(); ++i)
        if (const UnitCicle* u = G().UnitAtChild(i); u && u->IsLeiJi()) out.push_back(i);
    return out;
}

void BoardHands::Launch()
{
    if (by == By::Pointer) {
        app.TapCanvas(TestApp::TapPoint(*G().buttonShoot));
        return;
    }
    app.Press(On(cl::Key::L));
    app.Release(On(cl::Key::L));
}

// ---------------------------------------------------------------- the solution

int BoardHands::TapRound(const std::string& what)
{
    int tapped = 0;
    for (int child = 0; child < G().UnitCount(); ++child) {
        UnitCicle& u = *G().UnitAtChild(child);
        const int want = G().MapDataArrayWinIndex()[u.Line()][u.Row()];
        // Units that never turn (core, secondary targets, launchers, stones) have no win state
        // to reach: the fallback win-index grid of the last level holds other numbers there.
        if (u.RotateState() == want || !IsTurnableKind(u.ImageID()) || u.IsLeiJi()) continue;
        // Struck units were passed over above and do not show in the result. A locked unit off its
        // win state ends the round with -1, since further taps could not help.
        if (u.IsLock()) {
            ADD_FAILURE() << what << ": unit at " << u.Line() << "," << u.Row() << " cannot be turned to its win state "
                          << want;
            return -1;
        }
        TapUnit(child);
        ++tapped;
    }
    return tapped;
}

bool BoardHands::TapToSolution(const std::string& what)
{
    // A round taps a unit at most once, so one that is three turns short needs all three rounds.
    for (int round = 0; round < 3; ++round) {
        const int tapped = TapRound(what);
        if (tapped < 0) return false;
        if (tapped == 0) return true;
        app.RunFor(0.25f);
    }
    // Reached when the third round still tapped something, so the outcome of those last taps has
    // to be checked here.
    for (int child = 0; child < G().UnitCount(); ++child) {
        const UnitCicle& u = *G().UnitAtChild(child);
        if (IsTurnableKind(u.ImageID()) && u.RotateState() != G().MapDataArrayWinIndex()[u.Line()][u.Row()]) {
            ADD_FAILURE() << what << ": unit at " << u.Line() << "," << u.Row() << " did not reach its win state";
            return false;
        }
    }
    return true;
}

int BoardHands::TurnsLeft() const
{
    int turns = 0;
    for (int child = 0; child < G().UnitCount(); ++child) {
        const UnitCicle& u = *G().UnitAtChild(child);
        // Struck units count here although TapRound skips them, so a total above zero can remain
        // until they are repaired.
        if (IsTurnableKind(u.ImageID())) turns += TurnsTo(u, G().MapDataArrayWinIndex()[u.Line()][u.Row()]);
    }
    return turns;
}

::Hazards BoardHands::HazardsOnBoard() const
{
    ::Hazards h;
    // Bit i stands for child index i: stones on 0 and 3 give binary 1001. The 64-bit one is needed
    // because shifting a plain int that far would overflow.
    for (int i : ShownStones()) h.stonesShown |= std::uint64_t{1} << i;
    for (int i : StruckUnits()) h.struck |= std::uint64_t{1} << i;
    return h;
}

RunResult BoardHands::Predict(bool hard, const ::Hazards& hazards) const
{
    const Board board = MakeBoard(G().MapDataArray(), hard, G().FirstJHLine());
    // Starts from the board's own initial states and overwrites those cells that hold a unit with
    // its present rotation. The run is then worked out by the rules alone, without touching the
    // game.
    BoardStates states = board.InitialStates();
    for (int child = 0; child < G().UnitCount(); ++child) {
        const UnitCicle& u = *G().UnitAtChild(child);
        states[static_cast<std::size_t>(CellIndex(u.Line(), u.Row()))] = static_cast<std::int8_t>(u.RotateState());
    }
    return ::Run(board, states, ::Plan(board, states, hazards), hazards);
}

bool BoardHands::HazardDue() const
{
    // A counting icon is due once its time is below 1.5: 1.2 counts, 2.0 does not. StepLimit icons
    // are left out.
    for (const GameBuffIcon* icon : HardPieces().buffIcon)
        if (icon->GetNode().ActiveSelf() && icon->ID != Hazard::StepLimit && icon->state == IconState::Counting &&
            icon->time < 1.5f)
            return true;
    for (const char* step : {"UnitLeiji", "StoneChu", "ShowBuffCicleStone", "ResetJhState", "UseBileizhen"})
        if (G().IsInvoking(step)) return true;
    // A guide on its way, or in its first second (when it takes no taps).
    for (const char* step : {"ShowGuidMiwu", "Guid1Delay", "Guid2Delay", "GuidShowDelay1"})
        if (G().IsInvoking(step)) return true;
    return app.Screens() && app.Screens()->objClickNotRect->ActiveSelf();
}

bool BoardHands::PrepareHard(const std::string& what)
{
    app.RunFor(2.6f);   // the banner, and what it brings
    // Each round looks at the board afresh, because time passes during every action. Waiting uses
    // up rounds too, so hazards can hold this up for at most 40 * 0.25 = 10 s.
    for (int round = 0; round < 40; ++round) {
        if (HazardDue()) {
            app.RunFor(0.25f);
            continue;
        }
        // Repairs come before the taps, since TapRound leaves struck units alone.
        for (int index : StruckUnits()) {
            if (!WandOn(index)) return false;
            ++repairs;
        }
        const RunResult withStones = Predict(true, HazardsOnBoard());
        // Stones are smashed unless the run is predicted as a certain and perfect win with them in
        // place. The prediction takes the units as they are turned now.
        if (!(withStones.won && withStones.perfect && !withStones.uncertain)) {
            for (int index : ShownStones()) {
                if (!HammerOn(index)) return false;
                ++smashes;
            }
        }
        // Fog over the board: the fan blows it away.
        const GameItems& fan = *HardPieces().ItemButton(Item::Fan);
        // While the fan cannot be used, the round goes on in the fog.
        if (HardPieces().MiwuShown() && !fan.isNotUse && fan.clickTime <= 0.0f) {
            UseItem(Item::Fan);
            ++fans;
            continue;
        }
        // Potions are taken while fewer steps remain than turns are needed, with 20 presses as the
        // limit should the count stop rising.
        for (int press = 0; press < 20 && G().buffBuShu->ActiveSelf() && G().NumBushuClick() < TurnsLeft(); ++press) {
            UseItem(Item::StepPotion);
            ++potions;
        }
        if (TurnsLeft() == 0) {
            // Asked again because the work above took time, in which a new hazard may have come
            // due.
            if (!HazardDue() && StruckUnits().empty()) return true;
            continue;
        }
        // One tap per unit, then back to the top, so hazards are looked at again between turns.
        if (TapRound(what) < 0) return false;
        app.RunFor(0.25f);
    }
    ADD_FAILURE() << what << ": the board was never ready to launch";
    return false;
}
