#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clip.h"
#include "platform/DrawList.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Pointer.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace cl {

// The scene: root nodes, the behaviours in creation order, delayed calls, tweens, clips, trigger
// contacts and pointer routing. One Step(dt) runs a frame:
//   fixed steps due (FixedUpdate, then trigger contacts; 0.02 s each, at most 5 per frame)
//   → queued input events → Start/Update of active behaviours in creation order
//   → delayed calls due → late listeners (the frame's logic is done)
//   → tweens, then clip players and particles → end-of-frame destruction.
// BuildDrawList then lists what to draw.
class Scene {
public:
    static constexpr float FixedDeltaTime = 0.02f;
    static constexpr int MaxFixedStepsPerFrame = 5;
    // Canvas units a press may move and still be a tap (1.7 % of the canvas width); past it the
    // gesture is a drag and never a click.
    static constexpr float DragThreshold = 12.0f;

    explicit Scene(Services* services = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- nodes ---
    Node& CreateRoot(std::string name);
    std::size_t RootCount() const { return roots_.size(); }
    Node& GetRoot(std::size_t index) const { return *roots_.at(index); }
    // "root/child/…" from the roots; null if absent.
    Node* Find(std::string_view path) const;

    // --- services and engine parts ---
    Services& GetServices() { return *services_; }
    void SetServices(Services* services);
    Scheduler& GetScheduler() { return scheduler_; }
    TweenManager& Tweens() { return tweens_; }
    ClipRegistry& Clips() { return clips_; }
    const ClipRegistry& Clips() const { return clips_; }

    // --- time ---
    void Step(float dt);
    float Time() const { return static_cast<float>(time_); }   // game time, seconds
    double PreciseTime() const { return time_; }
    float DeltaTime() const { return deltaTime_; }              // game time of this frame
    float FrameDeltaTime() const { return frameDeltaTime_; }    // the frame's own time, held or not
    std::uint64_t FrameCount() const { return frameCount_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float TimeScale() const { return timeScale_; }
    // Game time stands still while anything holds it (an advert over the game): frames bring no
    // game time, so no update, delayed call, tween or clip moves on, except the behaviours that
    // run on frame time (what the holder itself shows). Holds are counted; each hold is released
    // once by whoever took it.
    void HoldTime() { ++timeHolds_; }
    void ReleaseTime() {
        if (timeHolds_ > 0) --timeHolds_;
    }
    bool TimeHeld() const { return timeHolds_ > 0; }

    // --- drawing ---
    // Fills `out` (cleared first) in draw order: depth first, children after their parent, then
    // by sortOrder layers. Inactive subtrees and fully transparent items are left out.
    void BuildDrawList(DrawList& out) const;

    // --- input (fed by the app, handled at the input stage of the next Step) ---
    void PointerDown(Vec2 canvas);
    void PointerMove(Vec2 canvas);
    void PointerUp(Vec2 canvas);
    void KeyPress(Key key);
    void KeyRelease(Key key);

    // Polling, valid during the frame the events were handled in: the key was pressed (released)
    // this frame. A key pressed and released within one frame reads as both.
    bool KeyDown(Key key) const { return keysDown_[static_cast<int>(key)]; }
    bool KeyUp(Key key) const { return keysUp_[static_cast<int>(key)]; }
    bool PointerPressedThisFrame() const { return pressedThisFrame_; }
    bool TouchBeganThisFrame() const { return pressedThisFrame_; }
    bool PointerReleasedThisFrame() const { return releasedThisFrame_; }
    bool PointerHeld() const { return pointerHeld_; }
    int TouchCount() const { return pointerHeld_ ? 1 : 0; }
    Vec2 PointerPosition() const { return pointerPos_; }

    // Calls `onPress` at every pointer press while `owner` is active in the hierarchy, before the
    // press reaches its target: an overlay that closes on any press (a tip) gives its step back
    // first, and the press goes on to what lies under it.
    void AddPressListener(Node& owner, std::function<void()> onPress);
    // Tells the press listeners of a press that comes by a key (what a key does stands for a tap).
    void NotifyKeyPress() { NotifyPress(); }
    // Pointer events handled since the scene began (moves, presses, releases).
    std::uint64_t PointerEventCount() const { return pointerEvents_; }

    // Calls `onLate` once every frame after the delayed calls and before tweens, clips and
    // particles, while `owner` is active in the hierarchy: what the frame's logic asked for can
    // be carried out in one place, and what that starts still animates in this frame.
    void AddLateListener(Node& owner, std::function<void()> onLate);

    // Topmost active pointer target with raycastTarget under the canvas point, or null.
    Node* Raycast(Vec2 canvas) const;

    // --- keys standing for pointer gestures on a node ---
    // The events go where the pointer's would at the centre of the node's pointer rectangle (the
    // nearest handler from the node hit there up its parents), and nowhere when the node is hidden
    // or something lies over it there (a panel, a blocker). The pointer itself does not move.
    // The centre of the node's pointer rectangle (its position without one), canvas units.
    static Vec2 GestureAt(const Node& target);
    // The node hit there when it is `target` or a part of it, else null.
    Node* GestureReach(const Node& target) const;
    // A press there; the node that took it (to be released), or null.
    Node* GesturePress(const Node& target);
    // The release of such a press, over the pressed node.
    void GestureRelease(Node& pressed);
    // A whole tap there: press, release, click. False when it does not reach `target`.
    bool GestureTap(const Node& target);
    // A press there dragged to a canvas point and released: the drop of a dragged node. False when
    // the press does not reach `target` or nothing there is dragged.
    bool GestureDrag(const Node& target, Vec2 to);
    // The world point under a screen (canvas) point on the plane of `rect`: canvas / 100, with
    // the rectangle's world z.
    static Vec3 ScreenPointToWorldPointInRectangle(const Node& rect, Vec2 canvas);

    // --- engine internals used by Node and Behaviour ---
    void RegisterBehaviour(Behaviour& behaviour);
    void RegisterTrigger(Node& node);
    void RequestDestroy(Node& node);
    // 1, 2, 3 … in call order: seeds for engine parts with their own random numbers, so a scene
    // built the same way plays the same way, whatever lived in the process before.
    std::uint64_t NextSeed() { return ++seedCounter_; }

private:
    friend class Node;
    struct PointerEventIn {
        enum class Type { Down, Move, Up } type;
        Vec2 position;
    };
    void RunFixedStep(float dt);
    void TestTriggers();
    void HandleInput();
    void NotifyPress();
    void HandlePointer(const PointerEventIn& e);
    void UpdateHover(Node* hit, const PointerEvent& ev);
    void RunUpdates(float dt, float frameDt);
    void RunLateListeners();
    void RunAnimation(float dt, float frameDt);
    void DestroyPending();
    void DestroyNow(Node& node);
    void Compact();

    Services ownServices_;
    Services* services_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Handle<Behaviour>> behaviours_;   // creation order
    std::vector<NodeRef> triggerNodes_;
    std::vector<std::uint64_t> contacts_, contactsNext_;
    struct TriggerEvent { NodeRef a, b; };
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<NodeRef> destroyQueue_;
    Scheduler scheduler_;
    TweenManager tweens_;
    ClipRegistry clips_;

    double time_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float deltaTime_ = 0.0f;
    float frameDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    int timeHolds_ = 0;
    std::uint64_t frameCount_ = 0;
    bool behavioursDirty_ = false;
    std::uint64_t seedCounter_ = 0;

    // pointer routing
    std::vector<PointerEventIn> pointerQueue_;
    struct Listener { NodeRef owner; std::function<void()> call; };
    std::vector<Listener> pressListeners_;
    std::vector<Listener> lateListeners_;
    struct KeyEventIn { Key key; bool down; };
    std::vector<KeyEventIn> keyQueue_;
    std::array<bool, static_cast<int>(Key::Count)> keysDown_{};
    std::array<bool, static_cast<int>(Key::Count)> keysUp_{};
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    bool pointerHeld_ = false;
    std::uint64_t pointerEvents_ = 0;
    Vec2 pointerPos_;
    Vec2 lastEventPos_;
    Vec2 pressPos_;
    NodeRef hovered_;
    NodeRef pressTarget_;    // receives up (nearest onPointerDown handler)
    NodeRef clickTarget_;    // nearest onClick handler at the press
    NodeRef dragTarget_;     // nearest drag handler at the press
    bool clickEligible_ = false;
    bool dragging_ = false;
    struct TargetEntry { const Node* node; int sortOrder; std::uint32_t sequence; };
    mutable std::vector<TargetEntry> targetScratch_;
};

} // namespace cl
