/*
 * Turns keys and controller buttons into taps, presses and drags on the board, and keeps a ring on
 * the unit or button they act on. Each frame in play, Update runs Follow, HandleKeys and Place in
 * that order: the ring first settles on a unit that is still there, then the keys act from it,
 * then the result is shown. cell_ and unitNode_ say where the ring stands on the board, row_ and
 * slot_ where it stands off it, and carried_ holds the tool it brings along, with
 * Item::EnergyPotion for none. keys_ decides whether an aiming key acts or merely brings the ring
 * out.
 */
#include "board/BoardCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

#include "board/Game.h"
#include "board/HardMode.h"
#include "board/UnitCicle.h"
#include "platform/Node.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"

namespace {

// Place sizes the ring off the board by this peak scale, so a change here must keep Start's tween
// and that fit in step.
constexpr float PulseScale = 1.08f;
constexpr float PulseTime = 0.5f;
constexpr float RingSize = 204.0f;      // the ring's art, in the board's units
constexpr float StopMargin = 1.35f;     // the ring around a button off the board, × its size
constexpr cl::Vec3 CarryOffset{0.35f, 0.35f, 0.0f};   // a carried tool beside the ring's unit, world units
constexpr float HalfCanvasWidth = 360.0f, HalfCanvasHeight = 640.0f;
constexpr float EdgeMargin = 4.0f;   // canvas units between a ring off the board and the canvas' edge

// The item bar's buttons by digit key, left to right.
constexpr std::pair<cl::Key, Item> ItemKeys[] = {{cl::Key::Digit1, Item::Fan},
                                                 {cl::Key::Digit2, Item::LightningRod},
                                                 {cl::Key::Digit3, Item::StepPotion},
                                                 {cl::Key::Digit4, Item::MagicWand},
                                                 {cl::Key::Digit5, Item::Hammer}};

// Aim acts on every entry whose key went down, so an arrow and a pad direction pressed in the same
// frame make two moves.
constexpr std::pair<cl::Key, BoardCursor::Direction> Arrows[] = {{cl::Key::Up, BoardCursor::Direction::Up},
                                                                 {cl::Key::Down, BoardCursor::Direction::Down},
                                                                 {cl::Key::Left, BoardCursor::Direction::Left},
                                                                 {cl::Key::Right, BoardCursor::Direction::Right},
                                                                 {cl::Key::PadUp, BoardCursor::Direction::Up},
                                                                 {cl::Key::PadDown, BoardCursor::Direction::Down},
                                                                 {cl::Key::PadLeft, BoardCursor::Direction::Left},
                                                                 {cl::Key::PadRight, BoardCursor::Direction::Right}};

// Tools need a unit to be dropped on, so Aim handles their digits; the other items are plain
// button taps made in HandleKeys.
bool IsTool(Item item) { return item == Item::MagicWand || item == Item::Hammer; }

bool IsConfirm(const cl::Scene& scene)
{
    return scene.KeyDown(cl::Key::Space) || scene.KeyDown(cl::Key::Enter) || scene.KeyDown(cl::Key::JoyButton0) ||
           scene.KeyDown(cl::Key::PadA);
}

// The canvas length of a local length along x under a node's transform.
float CanvasLength(const cl::Node& node, float local)
{
    // Subtracting the transformed origin removes the node's position and leaves scale and
    // rotation: 204 local units under a scale of 0.5 give 102.
    const cl::Affine2 t = node.CanvasTransform();
    return (t.Apply({local, 0.0f}) - t.Apply({0.0f, 0.0f})).Length();
}

// The tool out in its holder, or null.
cl::Node* ToolIn(cl::Node& holder)
{
    // A used tool may still be a child while it waits to be destroyed; skipping it keeps it from
    // counting as out.
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
        if (!holder.GetChild(i).IsDestroyPending()) return &holder.GetChild(i);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- moves

int BoardCursor::Next(const Occupied& units, int from, Direction direction)
{
    // With no cell yet (−1) there is nothing to move from, and the index goes back unchanged.
    if (from < 0 || from >= kCells) return from;
    const int line = from / kBoardColumns, column = from % kBoardColumns;
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
    // best == from doubles as "nothing found yet", which works because the loop skips from itself.
    int best = from;
    std::tuple<int, int, int> bestKey{};
    for (int cell = 0; cell < kCells; ++cell) {
        if (!units[static_cast<std::size_t>(cell)] || cell == from) continue;
        const int l = cell / kBoardColumns, c = cell % kBoardColumns;
        int ahead = 0;
        switch (direction) {
        case Direction::Up: ahead = line - l; break;
        case Direction::Down: ahead = l - line; break;
        case Direction::Left: ahead = column - c; break;
        case Direction::Right: ahead = c - column; break;
        }
        // Units level with the ring or behind it are no candidates, so the ring does not wrap
        // round at an edge.
        if (ahead <= 0) continue;
        // Off the lane (negative: above or to the left), then how far ahead.
        const int aside = vertical ? c - column : l - line;
        const std::tuple<int, int, int> key{std::abs(aside), ahead, aside};
        if (best == from || key < bestKey) {
            best = cell;
            bestKey = key;
        }
    }
    return best;
}

int BoardCursor::Nearest(const Occupied& units, int cell)
{
    // Before the first board the cell is −1; the search then starts from the top left cell.
    if (cell < 0 || cell >= kCells) cell = 0;
    int best = -1, bestSteps = 0;
    for (int c = 0; c < kCells; ++c) {
        if (!units[static_cast<std::size_t>(c)]) continue;
        const int steps = std::abs(c / kBoardColumns - cell / kBoardColumns) + std::abs(c % kBoardColumns - cell % kBoardColumns);
        // The strict comparison keeps the earlier cell on a tie: from cell 12, units on 7 and 11
        // are both one step away and 7 stays.
        if (best < 0 || steps < bestSteps) {
            best = c;
            bestSteps = steps;
        }
    }
    return best;
}

// ---------------------------------------------------------------- the ring

void BoardCursor::CheckWiring(cl::WiringCheck& check) const
{
    check.SetOwner("BoardCursor");
    check.Need(game, "game");
    check.Need(ring, "ring");
    check.Need(rowRing, "rowRing");
}

void BoardCursor::Start()
{
    // Both rings start inactive below; Place turns the right one on from the first frame in play
    // that finds keys_ set.
    keys_ = shownFromStart;
    // Taking the position now keeps the first Update from reading the pointer's resting place as a
    // movement, which would clear keys_.
    pointerAt_ = GetScene().PointerPosition();
    for (cl::Node* r : {ring, rowRing}) {
        Tweens().Scale(*r, PulseScale, PulseTime).SetLoops(-1, cl::LoopType::Yoyo);
        r->SetActive(false);
    }
}

// Built anew from the live nodes on each call, so hidden or dying units drop out at once. Line and
// Row index the array directly and must lie on the board.
BoardCursor::Occupied BoardCursor::Units() const
{
    Occupied units{};
    for (int i = 0; i < game->UnitCount(); ++i) {
        const UnitCicle* u = game->UnitAtChild(i);
        if (u && u->GetNode().ActiveSelf() && !u->GetNode().IsDestroyPending())
            units[static_cast<std::size_t>(u->Line() * kBoardColumns + u->Row())] = true;
    }
    return units;
}

// Null once the unit's node is gone or about to go, even while cell_ still names its cell; callers
// must test it.
UnitCicle* BoardCursor::Unit() const
{
    cl::Node* node = unitNode_.Get();
    return node && !node->IsDestroyPending() ? node->GetBehaviour<UnitCicle>() : nullptr;
}

bool BoardCursor::Shown() const { return ring->ActiveSelf() || rowRing->ActiveSelf(); }

// The list is rebuilt on each call and slot_ is an index into it, so the same slot can mean
// another button once one appears or slides away. For Row::Board it is empty.
std::vector<cl::Node*> BoardCursor::Stops(Row row) const
{
    std::vector<cl::Node*> stops;
    const auto add = [&stops](cl::Node* node) {
        if (node && node->ActiveInHierarchy() && !node->IsDestroyPending() &&
            std::abs(cl::Scene::GestureAt(*node).x) < HalfCanvasWidth)
            stops.push_back(node);
    };
    if (row == Row::Bar && game->hardMode) {
        for (Item item : {Item::Fan, Item::LightningRod, Item::StepPotion, Item::MagicWand, Item::Hammer})
            add(game->hardMode->ItemButtonNode(item));
        add(game->buttonJian);
    }
    if (row == Row::Top)
        for (cl::Node* button : {game->buttonWinHelp, game->buttonUndo, game->buttonHelp}) add(button);
    // The order on screen, not the order of adding, is what Left and Right step through.
    std::sort(stops.begin(), stops.end(), [](const cl::Node* a, const cl::Node* b) {
        return cl::Scene::GestureAt(*a).x < cl::Scene::GestureAt(*b).x;
    });
    return stops;
}

cl::Node* BoardCursor::Stop() const
{
    if (row_ == Row::Board) return nullptr;
    const std::vector<cl::Node*> stops = Stops(row_);
    // The row may have shrunk since slot_ was set: slot 4 with three buttons left gives the last
    // one, index 2.
    return stops.empty() ? nullptr : stops[static_cast<std::size_t>(std::clamp(slot_, 0, static_cast<int>(stops.size()) - 1))];
}

// Callers dereference the result without a test, so ask with a carried tool or an item IsTool
// accepts; for others it is null.
cl::Node* BoardCursor::Holder(Item item) const
{
    return item == Item::MagicWand ? game->parentMofabang : item == Item::Hammer ? game->parentChuizi : nullptr;
}

// Sets the cell and its unit's handle together, so that Unit and Cell agree; −1 clears the handle.
void BoardCursor::MoveTo(int cell)
{
    cell_ = cell;
    const UnitCicle* u = cell >= 0 ? game->UnitAt(cell / kBoardColumns, cell % kBoardColumns) : nullptr;
    unitNode_ = cl::NodeRef(u ? &u->GetNode() : nullptr);
}

void BoardCursor::Follow()
{
    const Occupied units = Units();
    const int guided = game->GuidedUnit();
    // Acting on a change alone brings the ring to a newly guided unit once and leaves the player
    // free to move away afterwards.
    if (guided != guided_) {
        guided_ = guided;
        if (const UnitCicle* u = game->UnitAtChild(guided)) {
            MoveTo(u->Line() * kBoardColumns + u->Row());
            return;
        }
    }
    const UnitCicle* here = Unit();
    // The unit is tested first because cell_ may be −1 without one, which must not reach the
    // index.
    if (here && units[static_cast<std::size_t>(cell_)]) return;
    if (!here) {
        // A new board: the ring starts on the lowest unit of the launch column.
        const UnitCicle* first = game->FirstUnit();
        // With no first unit the search starts from the middle line of the launch column.
        cell_ = first ? first->Line() * kBoardColumns + first->Row() : kBoardLines / 2 * kBoardColumns + kLaunchColumn;
    }
    // A unit that lives on but has left cell_ or been hidden is replaced by the one nearest to the
    // old cell. An empty board gives −1, and MoveTo then clears the handle.
    MoveTo(Nearest(units, cell_));
}

// ---------------------------------------------------------------- keys

bool BoardCursor::TapItem(Item item)
{
    cl::Node* button = game->hardMode ? game->hardMode->ItemButtonNode(item) : nullptr;
    return button && GetScene().GestureTap(*button);
}

void BoardCursor::DropTool(Item item, cl::Node& holder)
{
    cl::Node* tool = ToolIn(holder);
    // The holder is searched again after the tap, since that is what may have put the tool there.
    // If none came out, nothing is dragged.
    if (!tool && TapItem(item)) tool = ToolIn(holder);
    const UnitCicle* u = Unit();
    if (tool && u) GetScene().GestureDrag(*tool, cl::Scene::GestureAt(u->GetNode()));
}

void BoardCursor::Launch(bool down, bool up)
{
    cl::Scene& scene = GetScene();
    // A second launch key going down during a hold is ignored, and the first release of either key
    // ends the hold.
    if (down && !launchPressed_) launchPressed_ = cl::NodeRef(scene.GesturePress(*game->buttonShoot));
    // Not an else branch: a key that goes down and up within one frame still makes a full press
    // and release.
    if (up && launchPressed_) {
        cl::Node* pressed = launchPressed_.Get();
        launchPressed_.Reset();
        scene.GestureRelease(*pressed);
    }
}

void BoardCursor::Move(Direction direction)
{
    if (row_ != Row::Board) {
        const int count = static_cast<int>(Stops(row_).size());
        // slot_ is brought into range before stepping, so a stale slot 5 among three buttons goes
        // left to 1, not to 4.
        if (direction == Direction::Left) slot_ = std::max(0, std::min(slot_, count - 1) - 1);
        if (direction == Direction::Right) slot_ = std::min(count - 1, slot_ + 1);
        // The opposite arrow (or nothing left to stand on) is the way back onto the board.
        const bool back = row_ == Row::Bar ? direction == Direction::Up : direction == Direction::Down;
        // With no buttons, Right leaves slot_ at −1; that does no harm, because the row is left
        // here and slot_ is chosen anew on the next way out.
        if (back || count == 0) row_ = Row::Board;
        return;
    }
    const int next = Next(Units(), cell_, direction);
    // The row is left for a button row when Up or Down finds no further unit and no tool is
    // carried. A carried tool thus stays over the board until it is dropped or put back.
    if (next != cell_ || carried_ != Item::EnergyPotion ||
        (direction != Direction::Down && direction != Direction::Up)) {
        MoveTo(next);
        return;
    }
    // Off the board's edge: onto the row there, at the button nearest the unit left.
    const Row row = direction == Direction::Down ? Row::Bar : Row::Top;
    const std::vector<cl::Node*> stops = Stops(row);
    if (stops.empty()) return;
    const float x = Unit() ? cl::Scene::GestureAt(Unit()->GetNode()).x : 0.0f;
    slot_ = 0;
    // Ties keep the button further left. With buttons at −200, 0 and 150 and the unit at 80, the
    // distances are 280, 80 and 70, so slot 2 is taken.
    for (std::size_t i = 1; i < stops.size(); ++i)
        if (std::abs(cl::Scene::GestureAt(*stops[i]).x - x) <
            std::abs(cl::Scene::GestureAt(*stops[static_cast<std::size_t>(slot_)]).x - x))
            slot_ = static_cast<int>(i);
    row_ = row;
}

void BoardCursor::Confirm()
{
    cl::Scene& scene = GetScene();
    if (row_ == Row::Board) {
        const UnitCicle* u = Unit();
        if (!u) return;
        // If the carried tool has vanished from its holder, this confirm falls back to a plain tap
        // on the unit.
        cl::Node* tool = carried_ != Item::EnergyPotion ? ToolIn(*Holder(carried_)) : nullptr;
        carried_ = Item::EnergyPotion;
        if (tool) scene.GestureDrag(*tool, cl::Scene::GestureAt(u->GetNode()));
        else scene.GestureTap(u->GetNode());
        return;
    }
    cl::Node* stop = Stop();
    if (!stop) return;
    // The wand or the hammer: out of its button (a tap on it), then carried onto the board.
    for (Item item : {Item::MagicWand, Item::Hammer}) {
        if (!game->hardMode || game->hardMode->ItemButtonNode(item) != stop) continue;
        cl::Node& holder = *Holder(item);
        // A tool already out is picked up as it is, without a further tap on its button.
        if (!ToolIn(holder)) scene.GestureTap(*stop);
        // The tap may bring nothing out; the ring then stays on the button.
        if (ToolIn(holder)) {
            carried_ = item;
            row_ = Row::Board;
        }
        return;
    }
    scene.GestureTap(*stop);
}

// Undoes one step a press, the carried tool before the row. False means there was nothing to undo,
// and HandleKeys then presses the pause button.
bool BoardCursor::Back()
{
    if (carried_ != Item::EnergyPotion) {
        // Put back: the tool let go over its own button, off the board.
        cl::Node* tool = ToolIn(*Holder(carried_));
        cl::Node* button = game->hardMode ? game->hardMode->ItemButtonNode(carried_) : nullptr;
        // Cleared after the lookups above, which still need to know which tool it was.
        carried_ = Item::EnergyPotion;
        if (tool && button) GetScene().GestureDrag(*tool, cl::Scene::GestureAt(*button));
        return true;
    }
    if (row_ != Row::Board) {
        row_ = Row::Board;
        return true;
    }
    return false;
}

// Reports a key as used even while the ring is hidden; Update then sets keys_, so the next press
// is the first that acts.
bool BoardCursor::Aim()
{
    const cl::Scene& scene = GetScene();
    bool used = false;
    for (const auto& [key, direction] : Arrows) {
        if (!scene.KeyDown(key)) continue;
        used = true;
        if (keys_) Move(direction);
    }
    if (IsConfirm(scene)) {
        if (keys_) Confirm();
        used = true;
    }
    for (const auto& [key, item] : ItemKeys) {
        if (!scene.KeyDown(key) || !IsTool(item)) continue;
        if (keys_) {
            // Place stops moving the earlier tool with the ring; if it is the same one, DropTool
            // finds it in the holder and uses it.
            carried_ = Item::EnergyPotion;
            row_ = Row::Board;
            DropTool(item, *Holder(item));
        }
        used = true;
    }
    return used;
}

bool BoardCursor::HandleKeys()
{
    cl::Scene& scene = GetScene();
    const bool launchDown = scene.KeyDown(cl::Key::L) || scene.KeyDown(cl::Key::PadShoulder);
    const bool launchUp = scene.KeyUp(cl::Key::L) || scene.KeyUp(cl::Key::PadShoulder);
    bool used = launchDown || launchUp;
    // One pointer: while the launch is held, nothing else is pressed.
    if (launchPressed_ || launchDown) {
        // This also covers the frame of the release, so other keys pressed in that frame are
        // passed over.
        Launch(launchDown, launchUp);
        return used;
    }
    // The pause is the board's way back: P, Escape, the controller's Start or B. Off the board
    // or with a tool carried, Escape and B first come back.
    const bool back = scene.KeyDown(cl::Key::Escape) || scene.KeyDown(cl::Key::PadB);
    // With the ring hidden, Back is not asked and Escape or B goes straight to the pause.
    if (back && keys_ && Back()) {
        used = true;
    } else if (back || scene.KeyDown(cl::Key::P) || scene.KeyDown(cl::Key::PadStart)) {
        scene.GestureTap(*game->buttonHelp);
        used = true;
    }
    if (scene.KeyDown(cl::Key::H)) {
        scene.GestureTap(*game->buttonWinHelp);
        used = true;
    }
    for (const auto& [key, item] : ItemKeys) {
        if (!scene.KeyDown(key) || IsTool(item)) continue;
        TapItem(item);
        used = true;
    }
    // Aim stands first so that it runs even when another key was already used this frame.
    return Aim() || used;
}

void BoardCursor::Place()
{
    // A carried tool put away or dropped by other hands is carried no more.
    if (carried_ != Item::EnergyPotion && !ToolIn(*Holder(carried_))) carried_ = Item::EnergyPotion;
    cl::Node* stop = Stop();
    // The row's last button may have gone since the keys were read; the ring then returns to the
    // unit.
    if (row_ != Row::Board && !stop) row_ = Row::Board;
    const UnitCicle* u = Unit();
    const bool shown = keys_ && (stop || u) && game->CurrentGameState() == GameState::GameWait;
    ring->SetActive(shown && !stop);
    rowRing->SetActive(shown && stop);
    if (!shown) return;
    if (stop) {
        // Round the button's picture, at its size, and wholly in sight (the rows lie at the
        // canvas' edges).
        cl::Node& holder = *rowRing->Parent();
        // The parent is scaled because the pulse tween owns the ring's own scale. It goes back to
        // 1 before measuring, or last frame's scale would enter the new ratio.
        holder.SetLocalScale(1.0f);
        const cl::Sprite* art = stop->GetSprite();
        const cl::PointerTarget* target = stop->GetPointerTarget();
        const cl::Vec2 local = art ? art->size : target ? target->size : cl::Vec2{};
        // The height a ring centred on the button can have before it crosses the nearer edge: at y
        // = 580 that is 2 × (640 − 580) − 4 = 116, so a button 100 wide gets 116 instead of 135.
        const float room = 2.0f * (HalfCanvasHeight - std::abs(stop->CanvasPosition().y)) - EdgeMargin;
        const float size = std::min(CanvasLength(*stop, std::max(local.x, local.y)) * StopMargin, room);
        // Measured at the peak of the pulse, so the ring stays within the size even when largest.
        const float ringAt1 = CanvasLength(holder, RingSize * PulseScale);
        // A button with neither picture nor pointer target has size 0 and leaves the scale at 1.
        if (size > 0.0f && ringAt1 > 0.0f) holder.SetLocalScale(size / ringAt1);
        rowRing->SetWorldPosition(stop->WorldPosition());
        return;
    }
    ring->SetWorldPosition(u->GetNode().WorldPosition());
    // The carried tool rides beside the ring.
    if (carried_ != Item::EnergyPotion)
        if (cl::Node* tool = ToolIn(*Holder(carried_))) tool->SetWorldPosition(u->GetNode().WorldPosition() + CarryOffset);
}

// Pointer use is checked before the keys, so an arrow pressed in the same frame as a pointer
// movement just shows the ring again. Out of play the hold, row and carried tool are forgotten,
// while keys_ and the cell stay.
void BoardCursor::Update(float)
{
    cl::Scene& scene = GetScene();
    // The pointer moved or pressed: the player is on the pointer again.
    if (scene.PointerPressedThisFrame() || !(scene.PointerPosition() == pointerAt_)) keys_ = false;
    pointerAt_ = scene.PointerPosition();
    if (!game->RunInPlay()) {
        launchPressed_.Reset();
        ring->SetActive(false);
        rowRing->SetActive(false);
        row_ = Row::Board;
        carried_ = Item::EnergyPotion;
        return;
    }
    Follow();
    if (HandleKeys()) keys_ = true;
    Place();
}
