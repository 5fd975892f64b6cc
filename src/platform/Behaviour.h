#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/DrawList.h"

namespace cl {

class Node;
class Scene;
struct Services;
class TweenManager;
class WiringCheck;

// Base of every game class attached to a node (node.AddBehaviour<T>(…)). The node owns it.
// Lifecycle, in order:
//   Awake      once, right after it is added (the node is set; references wired later by the
//              assembler are not yet);
//   OnEnable   when it becomes active and enabled (also right after Awake if it is);
//   Start      once, at the start of the first frame it is active and enabled;
//   Update / FixedUpdate   every frame / fixed step while its node is active in the hierarchy
//              and it is enabled;
//   OnDisable  when it stops being active and enabled (also before OnDestroy);
//   OnDestroy  once, when its node is destroyed at the end of a frame.
// OnTriggerEnter reaches every behaviour of a node that starts touching another trigger.
class Behaviour : public Object {
public:
    Behaviour() = default;
    ~Behaviour() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update(float dt) { (void)dt; }
    virtual void FixedUpdate(float dt) { (void)dt; }
    virtual void OnTriggerEnter(Node& other) { (void)other; }
    virtual void OnDestroy() {}

    // Names the references the scene assembler must set (check.Need(ref, "field")), after
    // check.SetOwner with the class name. Behaviours without references need not override it.
    virtual void CheckWiring(WiringCheck& check) const { (void)check; }

    Node& GetNode() const { return *node_; }
    Scene& GetScene() const;
    Services& GetServices() const;
    TweenManager& Tweens() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its node active in the hierarchy: what gates Start/Update.
    bool IsActiveAndEnabled() const;

    // Delayed calls owned by this behaviour, run after `delay` seconds of game time. They are
    // dropped when it is destroyed, and they run even while its node is inactive.
    void Invoke(std::string name, float delay, std::function<void()> call);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Runs on the frame's own time (Update and Animate get it), also while game time is held or
    // scaled: what an advert over the game shows of its own (a spinner, a timer of its own).
    void SetOnFrameTime(bool onFrameTime) { onFrameTime_ = onFrameTime; }
    bool OnFrameTime() const { return onFrameTime_; }

    // Engine behaviours (clip players, particles) run in the animation stage of the frame and may
    // add draw items after their node's own drawable.
    virtual void Animate(float dt) { (void)dt; }
    virtual void AppendDrawItems(DrawList& out, const Affine2& canvasTransform, float alpha,
                                 int sortOrder, std::uint32_t& sequence) const {
        (void)out; (void)canvasTransform; (void)alpha; (void)sortOrder; (void)sequence;
    }

protected:
    // Set by engine behaviours in their constructor.
    bool animates_ = false;
    bool draws_ = false;

private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool onFrameTime_ = false;
    bool started_ = false;
    bool enabledDelivered_ = false;   // OnEnable sent and OnDisable not since
    bool destroyed_ = false;
};

} // namespace cl
