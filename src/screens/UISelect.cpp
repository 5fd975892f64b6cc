/*
 * Lets keys and a gamepad work the screens: it keeps a focus on one button, shows a hand picture
 * there, and turns a confirm into the same tap or drag a finger would make. The buttons of all
 * groups lie end to end in allButton, so currentButtonIndex counts across groups while a group's
 * own settings use positions within it, and First converts between the two. Each Update refreshes
 * the buttons and the topmost group, handles the keys against them, and places the hand last.
 * InitHandIndex can also be called from outside after a screen switch, so the focus moves to the
 * new screen at once.
 */
#include "screens/UISelect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Node.h"
#include "platform/Pointer.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/Wiring.h"
#include "kit/ScreenFlow.h"

namespace {

// Also used by PictureExtent, so that the hand stays inside the canvas at the largest point of its
// pulse.
constexpr float PulseScale = 1.1f;
constexpr float PulseTime = 0.5f;
// The pointer's fingertip rests this share of the button's size beside and below its centre.
constexpr float HandReach = 0.3f;

constexpr std::initializer_list<cl::Key> UpKeys{cl::Key::Up, cl::Key::PadUp};
constexpr std::initializer_list<cl::Key> DownKeys{cl::Key::Down, cl::Key::PadDown};
constexpr std::initializer_list<cl::Key> LeftKeys{cl::Key::Left, cl::Key::PadLeft};
constexpr std::initializer_list<cl::Key> RightKeys{cl::Key::Right, cl::Key::PadRight};
// The gamepad's Start is not listed because its meaning depends on the group: a pause where there
// is one, a confirm elsewhere.
constexpr std::initializer_list<cl::Key> ConfirmKeys{cl::Key::Enter, cl::Key::P, cl::Key::JoyButton0, cl::Key::PadA};
constexpr std::initializer_list<cl::Key> BackKeys{cl::Key::Escape, cl::Key::PadB};

// The nearest sort order counts, the node's own first and then its ancestors'; with none on the
// way up the layer is 0.
int LayerOf(const cl::Node& node) {
    for (const cl::Node* n = &node; n; n = n->Parent())
        if (n->sortOrder) return *n->sortOrder;
    return 0;
}

} // namespace

void UISelect::CheckWiring(cl::WiringCheck& check) const {
    check.SetOwner("UISelect");
    check.Need(screens, "screens");
    check.Need(hand, "hand");
    check.Need(!groups.empty(), "groups");
    for (const FocusGroup& g : groups) {
        check.Need(g.root, "the root of group " + g.name);
        // A see-through group never takes the focus, so it may do without buttons.
        check.Need(g.seeThrough || static_cast<bool>(g.fill), "the buttons of group " + g.name);
        // Move indexes this table by position, so it needs one row for each, or none at all to go
        // by place on screen.
        check.Need(g.moves.empty() || g.moves.size() == static_cast<std::size_t>(g.size), "the moves of group " + g.name);
    }
}

void UISelect::Start() {
    Tweens().Scale(GetNode(), PulseScale, PulseTime).SetLoops(-1, cl::LoopType::Yoyo);
    // With a handleType of 0 the hand stays hidden until the first move or confirm key.
    shown_ = handleType != 0;
    // Events counted before the start must not hide the hand at the first Update.
    pointerEvents_ = GetScene().PointerEventCount();
    InitHandIndex();
}

// Groups are compared by address, so the argument must be an element of groups and not a copy.
// With sizes 4, 3 and 5 the third group starts at 7.
int UISelect::First(const FocusGroup& group) const {
    int first = 0;
    for (const FocusGroup& g : groups) {
        if (&g == &group) return first;
        first += g.size;
    }
    return -1;
}

void UISelect::InitAllButton() {
    int size = 0;
    for (const FocusGroup& g : groups) size += g.size;
    // Everything is reset to empty references first, so a position that fill leaves out holds no
    // button, not last frame's.
    allButton.assign(static_cast<std::size_t>(size), cl::NodeRef{});
    std::size_t at = 0;
    for (const FocusGroup& g : groups) {
        // Each group sees only its own slice and writes by position from 0.
        if (g.fill) g.fill(std::span<cl::NodeRef>(allButton).subspan(at, static_cast<std::size_t>(g.size)));
        at += static_cast<std::size_t>(g.size);
    }
}

const UISelect::FocusGroup* UISelect::CurrentGroup() const {
    const FocusGroup* top = nullptr;
    int topLayer = std::numeric_limits<int>::min();
    for (const FocusGroup& g : groups) {
        // Skipping see-through groups leaves the focus with the screen under a tip.
        if (g.seeThrough || !g.root->ActiveInHierarchy()) continue;
        const int layer = LayerOf(*g.root);
        // On equal layers the later group in the list wins.
        if (layer >= topLayer) {
            top = &g;
            topLayer = layer;
        }
    }
    return top;
}

cl::Node* UISelect::ButtonOf(const std::string& group, int position) const {
    for (const FocusGroup& g : groups)
        if (g.name == group && position >= 0 && position < g.size) {
            const std::size_t at = static_cast<std::size_t>(First(g) + position);
            // The size check covers a call made before allButton has been filled.
            return at < allButton.size() ? allButton[at].Get() : nullptr;
        }
    return nullptr;
}

int UISelect::StartPosition(const FocusGroup& group) const {
    const int first = First(group);
    // A function for the first focus takes precedence over the fixed position.
    int initial = group.initialOf ? group.initialOf() : group.initial;
    if (initial < 0 || initial >= group.size || !Present(first + initial)) {
        // The first button shown, else the position as given (nothing to point at yet).
        for (int p = 0; p < group.size; ++p)
            if (Present(first + p)) {
                initial = p;
                break;
            }
        // The inner max keeps the bounds of the clamp in order for a group of size 0. With four
        // positions, none present, an initial of 9 becomes 3.
        initial = std::clamp(initial, 0, std::max(0, group.size - 1));
    }
    return first + initial;
}

// While the same group stays on top the focus is kept, and only a vanished button resets it; a
// different group starts at its own first focus. The buttons are refreshed first because both
// cases test them.
void UISelect::InitHandIndex() {
    InitAllButton();
    const FocusGroup* group = CurrentGroup();
    if (group == groupNow_) {
        // The focused button went (an item collected, a card hidden): the focus starts over.
        if (group && !Present(currentButtonIndex)) currentButtonIndex = StartPosition(*group);
        if (group) FollowGuide(*group);
        PlaceHand();
        return;
    }
    // This is the address of an element of groups, so the list must not be reallocated while it is
    // held.
    groupNow_ = group;
    // Forgetting the last guided button lets the new group's guide take the focus at once.
    guided_ = nullptr;
    if (!group) {
        PlaceHand();
        return;
    }
    currentButtonIndex = StartPosition(*group);
    FollowGuide(*group);
    PlaceHand();
}

// The focus follows the guide only when the button it points at changes, so the player can move
// away without being pulled back each frame. A null also counts as a change, so pointing at the
// same button again later works.
void UISelect::FollowGuide(const FocusGroup& group) {
    const cl::Node* button = group.pointedAt ? group.pointedAt() : nullptr;
    if (button == guided_) return;
    guided_ = button;
    const int first = First(group);
    for (int p = first; button && p < first + group.size; ++p)
        if (allButton[static_cast<std::size_t>(p)].Get() == button && Present(p)) currentButtonIndex = p;
}

cl::Node* UISelect::Focused() const {
    if (currentButtonIndex < 0 || currentButtonIndex >= static_cast<int>(allButton.size())) return nullptr;
    return allButton[static_cast<std::size_t>(currentButtonIndex)].Get();
}

// The position counts across all groups, as currentButtonIndex does. A button about to be
// destroyed counts as gone already.
bool UISelect::Present(int position) const {
    if (position < 0 || position >= static_cast<int>(allButton.size())) return false;
    const cl::Node* button = allButton[static_cast<std::size_t>(position)].Get();
    return button && button->ActiveInHierarchy() && !button->IsDestroyPending();
}

cl::Vec2 UISelect::TapPoint(const cl::Node& btn) { return cl::Scene::GestureAt(btn); }

// Passing null through lets PlaceHand hand over Focused() unchecked.
cl::Node* UISelect::Reachable(cl::Node* btn) const { return btn ? GetScene().GestureReach(*btn) : nullptr; }

// Left, bottom, right and top edge of the picture relative to the fingertip, at full pulse. A
// picture 40 wide centred 30 to the right spans (30 - 20) * 1.1 = 11 to (30 + 20) * 1.1 = 55.
// Without a sprite it shrinks to a point.
std::array<float, 4> UISelect::PictureExtent() const {
    const cl::Vec3 at = hand->LocalPosition();
    const cl::Sprite* sprite = hand->GetSprite();
    const cl::Vec2 half = sprite ? sprite->size * 0.5f : cl::Vec2{0.0f, 0.0f};
    return {(at.x - half.x) * PulseScale, (at.y - half.y) * PulseScale, (at.x + half.x) * PulseScale,
            (at.y + half.y) * PulseScale};
}

std::array<float, 4> UISelect::PointerRect() const {
    const std::array<float, 4> e = PictureExtent();
    const cl::Vec2 tip = GetNode().CanvasPosition();
    return {tip.x + e[0], tip.y + e[1], tip.x + e[2], tip.y + e[3]};
}

void UISelect::PlaceHand() {
    cl::Node* button = Focused();
    const FocusGroup* group = groupNow_;
    // A button under the logo, the cloud or a panel over its screen shows no pointer.
    const bool shown = shown_ && group && group->focus && Reachable(button) &&
                       group->Has(currentButtonIndex - First(*group));
    hand->SetActive(shown);
    if (!shown) return;
    // The picture lies right of and below the fingertip; near the right edge it is mirrored to the
    // left, and it is kept inside the canvas, the fingertip on the button where the button allows.
    const cl::Vec2 centre = TapPoint(*button);
    cl::Vec2 reach{0.0f, 0.0f};
    if (const cl::PointerTarget* t = button->GetPointerTarget()) {
        // Transforming unit steps gives the button's scale on the canvas, and abs keeps the reach
        // positive for a flipped button. A target 100 wide at scale 1 gives a reach of 30.
        const cl::Affine2 m = button->CanvasTransform();
        const cl::Vec2 o = m.Apply({0, 0});
        reach = {std::abs(m.Apply({1, 0}).x - o.x) * t->size.x * HandReach,
                 std::abs(m.Apply({0, 1}).y - o.y) * t->size.y * HandReach};
    }
    const float halfW = cl::CanvasWidth * 0.5f, halfH = cl::CanvasHeight * 0.5f;
    const std::array<float, 4> unmirrored = PictureExtent();
    // The right reach the picture has when not mirrored, whichever way it faces now; a mirrored
    // picture spanning -55 to -11 gives 55 again. Without this the choice would depend on the
    // current side and could flip back and forth between frames.
    const float reachRight = mirrored_ ? -unmirrored[0] : unmirrored[2];
    // For example, with a half width of 500, a centre at 440 and a reach of 10, 440 + 10 + 55 =
    // 505 passes the edge, so the hand is mirrored.
    const bool mirror = centre.x + reach.x + reachRight > halfW;
    if (mirror != mirrored_) {
        mirrored_ = mirror;
        cl::Vec3 local = hand->LocalPosition();
        // The offset is negated only when the side changes; doing it on each call would swap the
        // hand every time.
        local.x = -local.x;
        hand->SetLocalPosition(local);
        if (cl::Sprite* s = hand->GetSprite()) s->flipX = mirror;
    }
    // Measured again, since mirroring has changed the left and right edges. The clamp below needs
    // a picture smaller than the canvas, or its lower bound would exceed its upper.
    const std::array<float, 4> e = PictureExtent();
    const cl::Vec2 tip{std::clamp(centre.x + (mirror ? -reach.x : reach.x), -halfW - e[0], halfW - e[2]),
                       std::clamp(centre.y - reach.y, -halfH - e[1], halfH - e[3])};
    // One world unit is 100 canvas units.
    GetNode().SetWorldPosition({tip.x / 100.0f, tip.y / 100.0f, 0.0f});
}

bool UISelect::AnyKey(std::initializer_list<cl::Key> keys) const {
    return std::any_of(keys.begin(), keys.end(), [this](cl::Key k) { return GetScene().KeyDown(k); });
}

// Returns from itself when nothing lies that way. The button at from is dereferenced, so callers
// check it with Present first.
int UISelect::ByPlace(const FocusGroup& group, int from, Direction direction) const {
    const int first = First(group);
    const cl::Vec2 at = TapPoint(*allButton[static_cast<std::size_t>(from)].Get());
    int best = from;
    float bestCost = std::numeric_limits<float>::max();
    for (int p = first; p < first + group.size; ++p) {
        if (p == from || !Present(p)) continue;
        const cl::Vec2 d = TapPoint(*allButton[static_cast<std::size_t>(p)].Get()) - at;
        const float along = direction == Up ? d.y : direction == Down ? -d.y : direction == Left ? -d.x : d.x;
        const float across = direction == Up || direction == Down ? std::abs(d.x) : std::abs(d.y);
        // Only what lies that way (within 60 degrees of it); the nearer and the straighter first.
        if (along <= 1.0f || across > along * 1.8f) continue;
        // Sideways distance counts double: going right, a button 100 along and 10 across costs 120
        // and beats one 80 along and 30 across, which costs 140.
        const float cost = along + 2.0f * across;
        if (cost < bestCost) {
            bestCost = cost;
            best = p;
        }
    }
    return best;
}

void UISelect::Move(Direction direction) {
    const FocusGroup* group = groupNow_;
    if (!group || !group->focus) return;
    const int first = First(*group);
    if (!Present(currentButtonIndex) || !group->Has(currentButtonIndex - first)) {
        // With groupNow_ cleared, InitHandIndex sees a change of group and picks the first focus
        // afresh. The key is used up by this.
        groupNow_ = nullptr;   // start the group again at its first focus
        InitHandIndex();
        return;
    }
    if (group->moves.empty()) {
        currentButtonIndex = ByPlace(*group, currentButtonIndex, direction);
        return;
    }
    // Positions with no button (or a hidden one) are passed over in the same direction.
    int p = currentButtonIndex - first;
    // At most size steps, so a ring of hidden buttons cannot loop forever. If 0 leads to 1 and 1
    // to 2 while 1 is hidden, a move from 0 lands on 2.
    for (int n = 0; n < group->size; ++n) {
        p = group->moves[static_cast<std::size_t>(p)][static_cast<std::size_t>(direction)];
        if (p == Nearest) {
            // The search starts from the focused button, not from the hidden position reached on
            // the way.
            currentButtonIndex = ByPlace(*group, currentButtonIndex, direction);
            return;
        }
        // A negative entry means no way on, and returning to the starting position ends the search
        // too; the focus stays put in both cases.
        if (p < 0 || p == currentButtonIndex - first) return;
        if (Present(first + p)) {
            currentButtonIndex = first + p;
            return;
        }
    }
}

void UISelect::ClickBack(cl::Node* btn) {
    // A whole tap where the button's tap goes: nothing when something lies over it.
    if (btn) GetScene().GestureTap(*btn);
}

void UISelect::DragBack(cl::Node* btn, const cl::Node& to) {
    // The gesture a finger makes: press on the button, drag to the drop node, release there.
    if (btn) GetScene().GestureDrag(*btn, TapPoint(to));
}

bool UISelect::PadStartPauses() const {
    // Position 0 is a valid pause button, so only a negative value means the group has none.
    return GetScene().KeyDown(cl::Key::PadStart) && groupNow_ && groupNow_->pause >= 0;
}

// Takes a position within the group and does not look at its focus flag, so back and pause work on
// screens without a focus.
void UISelect::PressAt(int position) {
    const FocusGroup* group = groupNow_;
    if (!group || !group->Has(position)) return;
    ClickBack(allButton[static_cast<std::size_t>(First(*group) + position)].Get());
}

void UISelect::ClickUp() {
    if (AnyKey(UpKeys)) Move(Up);
}

void UISelect::ClickDown() {
    if (AnyKey(DownKeys)) Move(Down);
}

void UISelect::ClickLeft() {
    if (AnyKey(LeftKeys)) Move(Left);
}

void UISelect::ClickRight() {
    if (AnyKey(RightKeys)) Move(Right);
}

void UISelect::ClickSureDown() {
    // Start confirms where the screen has no pause.
    if (AnyKey(ConfirmKeys) || (GetScene().KeyDown(cl::Key::PadStart) && !PadStartPauses())) isHaveClick = true;
}

void UISelect::ClickSureUp() {
    // Keys arrive as presses: a confirm is pressed and released within its frame.
    const FocusGroup* group = groupNow_;
    if (!isHaveClick || !group || !group->focus) return;
    const int position = currentButtonIndex - First(*group);
    if (!group->Has(position) || !Present(currentButtonIndex)) return;
    // The position named by dragFrom is played as a drag to its drop node; the others are tapped.
    if (position == group->dragFrom && group->dragTo) DragBack(Focused(), *group->dragTo);
    else ClickBack(Focused());
    // The press may have brought another group to the top, in which case its focus must not be
    // overwritten. A position outside the group leaves the focus where it is.
    if (group == groupNow_ && group->afterPress)
        if (const int next = group->afterPress(position); group->Has(next)) currentButtonIndex = First(*group) + next;
}

void UISelect::ClickReturn() {
    const FocusGroup* group = groupNow_;
    if (!group) return;
    // The pause is tested first, so it wins if Start and a back key come in the same frame.
    if (PadStartPauses()) {
        PressAt(group->pause);
    } else if (AnyKey(BackKeys)) {
        // A back button is pressed like any other; the action is only for groups without one.
        if (group->back >= 0) PressAt(group->back);
        else if (group->backAction) group->backAction();
    }
}

void UISelect::Update(float dt) {
    timer += dt;
    // A pointer used hides the focus until the next key.
    if (GetScene().PointerEventCount() != pointerEvents_) {
        pointerEvents_ = GetScene().PointerEventCount();
        shown_ = false;
    }
    // Refreshed before any key is handled, so that keys act on the buttons and the group of this
    // frame.
    InitHandIndex();
    const bool moveOrConfirm = AnyKey(UpKeys) || AnyKey(DownKeys) || AnyKey(LeftKeys) || AnyKey(RightKeys) ||
                               AnyKey(ConfirmKeys) || (GetScene().KeyDown(cl::Key::PadStart) && !PadStartPauses());
    // A key is a press: a tip closes at it, and the key goes on to the screen under it.
    if (moveOrConfirm || AnyKey(BackKeys) || PadStartPauses()) {
        const bool tip = std::any_of(groups.begin(), groups.end(),
                                     [](const FocusGroup& g) { return g.seeThrough && g.root->ActiveInHierarchy(); });
        if (tip) GetScene().NotifyKeyPress();
    }
    const FocusGroup* group = groupNow_;
    // The way back and the pause act at once; the first move or confirm only shows the focus.
    if (AnyKey(BackKeys) || PadStartPauses()) {
        ClickReturn();
    } else if (!shown_) {
        // This key does nothing else: with the hand hidden, a first Right only reveals the focus
        // and the second one moves it.
        shown_ = moveOrConfirm;
    } else if (group && group->focus) {
        // Kept so that onFocus is called only for a real move.
        const int before = currentButtonIndex;
        ClickUp();
        ClickDown();
        ClickLeft();
        ClickRight();
        // The arrows brought the focus to another button: the screen may bring it into sight.
        if (cl::Node* focused = Focused(); currentButtonIndex != before && group == groupNow_ && group->onFocus && focused)
            group->onFocus(*focused);
        // Confirm comes after the arrows, so with both in one frame the newly focused button is
        // pressed.
        ClickSureDown();
        ClickSureUp();
    }
    // Cleared on every path, so a confirm cannot carry over into the next frame.
    isHaveClick = false;
    // Placed every frame, because the button may move or become covered without any key.
    PlaceHand();
}
