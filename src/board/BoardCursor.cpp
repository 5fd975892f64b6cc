#include "board/BoardCursor.h"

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

constexpr float PulseScale = 1.08f;
constexpr float PulseTime = 0.5f;

// The item bar's buttons by digit key, left to right.
constexpr std::pair<cl::Key, Item> ItemKeys[] = {{cl::Key::Digit1, Item::Fan},
                                                 {cl::Key::Digit2, Item::LightningRod},
                                                 {cl::Key::Digit3, Item::StepPotion},
                                                 {cl::Key::Digit4, Item::MagicWand},
                                                 {cl::Key::Digit5, Item::Hammer}};

constexpr std::pair<cl::Key, BoardCursor::Direction> Arrows[] = {{cl::Key::Up, BoardCursor::Direction::Up},
                                                                 {cl::Key::Down, BoardCursor::Direction::Down},
                                                                 {cl::Key::Left, BoardCursor::Direction::Left},
                                                                 {cl::Key::Right, BoardCursor::Direction::Right},
                                                                 {cl::Key::PadUp, BoardCursor::Direction::Up},
                                                                 {cl::Key::PadDown, BoardCursor::Direction::Down},
                                                                 {cl::Key::PadLeft, BoardCursor::Direction::Left},
                                                                 {cl::Key::PadRight, BoardCursor::Direction::Right}};

bool IsTool(Item item) { return item == Item::MagicWand || item == Item::Hammer; }

// The tool out in its holder, or null.
cl::Node* ToolIn(cl::Node& holder)
{
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
        if (!holder.GetChild(i).IsDestroyPending()) return &holder.GetChild(i);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- moves

int BoardCursor::Next(const Occupied& units, int from, Direction direction)
{
    if (from < 0 || from >= kCells) return from;
    const int line = from / kBoardColumns, column = from % kBoardColumns;
    const bool vertical = direction == Direction::Up || direction == Direction::Down;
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
    if (cell < 0 || cell >= kCells) cell = 0;
    int best = -1, bestSteps = 0;
    for (int c = 0; c < kCells; ++c) {
        if (!units[static_cast<std::size_t>(c)]) continue;
        const int steps = std::abs(c / kBoardColumns - cell / kBoardColumns) + std::abs(c % kBoardColumns - cell % kBoardColumns);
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
}

void BoardCursor::Start()
{
    keys_ = shownFromStart;
    pointerAt_ = GetScene().PointerPosition();
    Tweens().Scale(*ring, PulseScale, PulseTime).SetLoops(-1, cl::LoopType::Yoyo);
    ring->SetActive(false);
}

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

UnitCicle* BoardCursor::Unit() const
{
    cl::Node* node = unitNode_.Get();
    return node && !node->IsDestroyPending() ? node->GetBehaviour<UnitCicle>() : nullptr;
}

bool BoardCursor::Shown() const { return ring->ActiveSelf(); }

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
    if (guided != guided_) {
        guided_ = guided;
        if (const UnitCicle* u = game->UnitAtChild(guided)) {
            MoveTo(u->Line() * kBoardColumns + u->Row());
            return;
        }
    }
    const UnitCicle* here = Unit();
    if (here && units[static_cast<std::size_t>(cell_)]) return;
    if (!here) {
        // A new board: the ring starts on the lowest unit of the launch column.
        const UnitCicle* first = game->FirstUnit();
        cell_ = first ? first->Line() * kBoardColumns + first->Row() : kBoardLines / 2 * kBoardColumns + kLaunchColumn;
    }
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
    if (!tool && TapItem(item)) tool = ToolIn(holder);
    const UnitCicle* u = Unit();
    if (tool && u) GetScene().GestureDrag(*tool, cl::Scene::GestureAt(u->GetNode()));
}

void BoardCursor::Launch(bool down, bool up)
{
    cl::Scene& scene = GetScene();
    if (down && !launchPressed_) launchPressed_ = cl::NodeRef(scene.GesturePress(*game->buttonShoot));
    if (up && launchPressed_) {
        cl::Node* pressed = launchPressed_.Get();
        launchPressed_.Reset();
        scene.GestureRelease(*pressed);
    }
}

bool BoardCursor::Aim()
{
    const cl::Scene& scene = GetScene();
    bool used = false;
    for (const auto& [key, direction] : Arrows) {
        if (!scene.KeyDown(key)) continue;
        used = true;
        if (keys_) MoveTo(Next(Units(), cell_, direction));
    }
    if (scene.KeyDown(cl::Key::Space) || scene.KeyDown(cl::Key::Enter) || scene.KeyDown(cl::Key::JoyButton0) ||
        scene.KeyDown(cl::Key::PadA)) {
        if (keys_ && Unit()) GetScene().GestureTap(Unit()->GetNode());
        used = true;
    }
    for (const auto& [key, item] : ItemKeys) {
        if (!scene.KeyDown(key) || !IsTool(item)) continue;
        if (keys_) DropTool(item, item == Item::MagicWand ? *game->parentMofabang : *game->parentChuizi);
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
        Launch(launchDown, launchUp);
        return used;
    }
    // The pause is the board's way back: P, Escape, the controller's Start or B.
    if (scene.KeyDown(cl::Key::P) || scene.KeyDown(cl::Key::Escape) || scene.KeyDown(cl::Key::PadStart) ||
        scene.KeyDown(cl::Key::PadB)) {
        scene.GestureTap(*game->buttonHelp);
        used = true;
    }
    for (const auto& [key, item] : ItemKeys) {
        if (!scene.KeyDown(key) || IsTool(item)) continue;
        TapItem(item);
        used = true;
    }
    return Aim() || used;
}

void BoardCursor::Place()
{
    const UnitCicle* u = Unit();
    const bool shown = keys_ && u && game->CurrentGameState() == GameState::GameWait;
    ring->SetActive(shown);
    if (shown) ring->SetWorldPosition(u->GetNode().WorldPosition());
}

void BoardCursor::Update(float)
{
    cl::Scene& scene = GetScene();
    // The pointer moved or pressed: the player is on the pointer again.
    if (scene.PointerPressedThisFrame() || !(scene.PointerPosition() == pointerAt_)) keys_ = false;
    pointerAt_ = scene.PointerPosition();
    if (!game->RunInPlay()) {
        launchPressed_.Reset();
        ring->SetActive(false);
        return;
    }
    Follow();
    if (HandleKeys()) keys_ = true;
    Place();
}
