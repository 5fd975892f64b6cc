#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Pointer.h"

namespace cl {
class Node;
}
class ScreenFlow;

// Key navigation for a keyboard, a game controller or a remote: a pointer marks the focused button
// of the topmost screen shown, the arrows (the pad, the left stick) move the focus within that
// screen's group, a confirm key (Enter, P, A, Start off the board) presses it as a tap would and
// the back key (Escape, B) presses the screen's way back. It sits on the pointer object; the screen
// manager asks it to re-place the focus after every screen switch.
//
// The pointer shows from the first move or confirm key and hides at the next pointer event (a
// move or confirm key while it is hidden only shows it, so nothing is pressed unseen);
// handleType other than 0 (`--keys`) shows it from the start.
//
// The focus table is data: one group per screen or panel (FocusGroup), each a run of positions
// with its buttons, its first focus, its way back and how the arrows move. The group of the
// topmost root shown takes the keys: the highest layer, and of two on one layer the later one in
// the table.
class UISelect : public cl::Behaviour {
public:
    // Arrow moves inside a group, by position in the group: Up, Down, Left, Right (−1: stay;
    // Nearest: to the nearest button of the group that way on the screen).
    using Moves = std::span<const std::array<int, 4>>;
    static constexpr int Nearest = -2;

    struct FocusGroup {
        std::string name{};
        cl::Node* root = nullptr;   // the group takes the keys while its root shows
        int size = 0;               // positions in the table
        // Puts the screen's buttons at their positions (span of `size`); a position may stay empty.
        std::function<void(std::span<cl::NodeRef>)> fill{};
        int initial = 0;                       // the first focus, a position in the group
        std::function<int()> initialOf{};       // or where it is decided as the group opens
        int back = -1;                         // the position the back key presses, −1 none
        std::function<void()> backAction{};     // what the back key does where no button stands for it
        int pause = -1;                        // the position Start presses (the board's pause)
        Moves moves{};                         // explicit moves; empty: to the nearest button that way
        // A drag a confirm on that position stands for: the drop point's node (the home's pan is
        // dragged onto the king).
        int dragFrom = -1;
        cl::Node* dragTo = nullptr;
        // Told of the button the arrows bring the focus to (the chapter strip slides its card into
        // sight).
        std::function<void(cl::Node&)> onFocus{};
        // Where the focus goes after a confirm on a position (−1: it stays): the chapters tab
        // that lowers the strip hands the focus to the strip.
        std::function<int(int)> afterPress{};
        // The button a guide over the screen points at, or null: the focus goes to it when the
        // guide appears.
        std::function<cl::Node*()> pointedAt{};
        // A tip: a key closes it as a press does and goes on to the group under it.
        bool seeThrough = false;
        // False where the screen keeps its own cursor (the board): no pointer, and confirm presses
        // nothing; its way back and its pause still act.
        bool focus = true;
        bool Has(int position) const { return position >= 0 && position < size; }
    };

    int handleType = 0;   // 0: the pointer waits for the first key; any other value: shown from the start

    // --- scene references (set by the scene assembler; checked by CheckWiring) ---
    ScreenFlow* screens = nullptr;
    cl::Node* hand = nullptr;   // the pointer image
    std::vector<FocusGroup> groups;

    std::vector<cl::NodeRef> allButton;
    int currentButtonIndex = 0;
    float timer = 0.0f;
    bool isHaveClick = false;

    void CheckWiring(cl::WiringCheck& check) const override;
    void Start() override;
    void Update(float dt) override;

    // The navigation answers keys (always); the pointer shows while Active().
    bool On() const { return true; }
    bool Active() const { return shown_; }
    // Rebuilds the table; when another group has come to take the keys, puts the focus on its
    // first button.
    void InitHandIndex();
    void InitAllButton();
    void RefurshSelectLevelButton() { InitAllButton(); }
    // The per-frame key checks, in this order once the focus shows: the arrows move it, confirm
    // latches and presses; back (and Start where the screen pauses) act whether it shows or not.
    void ClickUp();
    void ClickDown();
    void ClickLeft();
    void ClickRight();
    void ClickSureDown();
    void ClickSureUp();
    void ClickReturn();
    // Presses a button as a tap on it would: nothing when something covers it.
    void ClickBack(cl::Node* btn);

    // The focused button, or null.
    cl::Node* Focused() const;
    // The group taking the keys now, or null.
    const FocusGroup* CurrentGroup() const;
    // The first position of a group in the table.
    int First(const FocusGroup& group) const;
    // The button at a position of a named group, or null.
    cl::Node* ButtonOf(const std::string& group, int position) const;
    // The canvas rectangle the pointer picture covers at its largest pulse (min x, min y, max x,
    // max y).
    std::array<float, 4> PointerRect() const;

private:
    enum Direction { Up, Down, Left, Right };
    void Move(Direction direction);
    int ByPlace(const FocusGroup& group, int from, Direction direction) const;
    bool Present(int position) const;
    // The pointer at the focused button, shown while a tap could reach the button and wholly on
    // the screen.
    void PlaceHand();
    // Canvas point a tap on the button goes to: the centre of its pointer rectangle.
    static cl::Vec2 TapPoint(const cl::Node& btn);
    // The node a tap on the button would hit when that is the button or a part of it, else null.
    cl::Node* Reachable(cl::Node* btn) const;
    // The confirm on a dragged position: press, drag and release on the drop node.
    void DragBack(cl::Node* btn, const cl::Node& to);
    bool AnyKey(std::initializer_list<cl::Key> keys) const;
    bool PadStartPauses() const;
    // Presses the button at a position of the current group.
    void PressAt(int position);
    // The picture's rectangle around the fingertip at the pulse's largest scale (min x, min y,
    // max x, max y).
    std::array<float, 4> PictureExtent() const;
    // Where the focus starts in a group: its initial button, else the first one shown.
    int StartPosition(const FocusGroup& group) const;
    // Follows the guide's button (pointedAt) when it changes.
    void FollowGuide(const FocusGroup& group);
    const FocusGroup* groupNow_ = nullptr;
    const cl::Node* guided_ = nullptr;
    std::uint64_t pointerEvents_ = 0;
    bool shown_ = false;
    bool mirrored_ = false;
};
