#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace cl {

class Node;

// Easing curves, each mapping 0 → 0 and 1 → 1 exactly.
// The Flash eases bunch the whole change at one end without overshoot: InFlash = t⁴ (a quick,
// late acceleration, like a spark shooting off), OutFlash its mirror, InOutFlash both halves.
enum class Ease {
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, OutExpo, InBack, OutBack,
    InFlash, OutFlash, InOutFlash, OutBounce, InOutSine
};
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };
// Fast turns the short way to the target angle; Beyond360 turns by the literal difference.
enum class RotateMode { Fast, Beyond360 };

class TweenManager;

// A weak handle on a tween; calls on a dead tween do nothing. Setters return the handle for chains:
//   tweens.Scale(node, 1.2f, 0.1f).SetLoops(2, LoopType::Yoyo).OnComplete([] { … });
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // loops: number of plays (−1 forever). Yoyo plays forward, back, forward …: Yoyo 2 ends at
    // the start value.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& OnComplete(std::function<void()> call);
    TweenHandle& OnStepComplete(std::function<void()> call);
    // Path tweens: index of the path point just reached, in order (0 = the first point, at start).
    TweenHandle& OnWaypointChange(std::function<void(int)> call);
    // A tween that is not auto-killed stays after completing (it can be restarted).
    TweenHandle& SetAutoKill(bool autoKill);

    void Pause();
    void Play();
    // Back to the start values (after the delay) and playing.
    void Restart();
    // Removes it; with complete, first jumps to the end values and runs OnComplete.
    void Kill(bool complete = false);

    bool IsActive() const;     // exists (not killed)
    bool IsPlaying() const;    // exists, not paused, not complete
    bool IsComplete() const;

private:
    friend class TweenManager;
    TweenHandle(TweenManager* manager, std::uint32_t index, std::uint32_t generation)
        : manager_(manager), index_(index), generation_(generation) {}
    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// Owns every tween of a scene and advances them in the animation stage of the frame. A tween
// takes its start value when it starts (after its delay), ends on exactly its end value, and dies
// with its target node.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenHandle Move(Node& node, Vec3 world, float duration);        // world units
    TweenHandle LocalMove(Node& node, Vec3 local, float duration);
    TweenHandle LocalMoveX(Node& node, float x, float duration);
    TweenHandle LocalMoveY(Node& node, float y, float duration);
    TweenHandle Scale(Node& node, Vec3 scale, float duration);
    TweenHandle Scale(Node& node, float scale, float duration);        // all three axes
    TweenHandle Rotate(Node& node, float z, float duration, RotateMode mode = RotateMode::Fast);
    TweenHandle Fade(Node& node, float alpha, float duration);         // node colour alpha
    TweenHandle FadeGroup(Node& node, float alpha, float duration);    // node group alpha
    TweenHandle Fill(Node& node, float amount, float duration);        // sprite fill amount
    // A float from → to handed to `set`; dies with `owner` when one is given.
    TweenHandle Float(float from, float to, float duration, std::function<void(float)> set,
                      const Node* owner = nullptr);
    // Catmull-Rom path through `points` (the first is where it starts; the node jumps there),
    // 10 subdivisions per segment, constant speed along the curve.
    TweenHandle LocalPath(Node& node, std::vector<Vec3> points, float duration);
    TweenHandle Path(Node& node, std::vector<Vec3> points, float duration);   // world units
    // The button press: scale to `factor` and back once (Yoyo, 2 loops), returning to the
    // scale the node had.
    TweenHandle Punch(Node& node, float factor, float duration = 0.1f);

    // Kills every tween on the node (not its children).
    void Kill(const Node& node, bool complete = false);
    void KillAll();
    std::size_t ActiveCount() const;

    void Update(float dt);

private:
    friend class TweenHandle;
    struct Data;
    Data* Find(std::uint32_t index, std::uint32_t generation);
    const Data* Find(std::uint32_t index, std::uint32_t generation) const;
    TweenHandle Create(int kind, Node* node, float duration);
    void Apply(Data& t, float eased);
    void Begin(Data& t);
    void Finish(std::uint32_t index, bool runComplete);

    std::vector<Data> tweens_;
    std::vector<std::uint32_t> free_;
    bool updating_ = false;
};

} // namespace cl
