/*
 * Advances a tree of nodes by one frame per Step and turns queued input into handler calls. Within
 * a step, fixed steps come first, then input, updates, scheduled calls, late listeners and
 * animation, and requested destruction comes last. Behaviours, targets and contacts are held by
 * handles that go null when their object is freed, so the loops look them up again after running a
 * callback. Hit testing and drawing walk the tree in the same order, which is what makes the
 * topmost picture also the one that is hit. Gestures made from keys reuse the same target search
 * without touching the real pointer's state.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <tuple>

namespace cl {

namespace {

// Nearest node from `hit` up its parents whose pointer target has the handler.
Node* Bubble(Node* hit, PointerHandler PointerTarget::*handler) {
    // A null `hit` skips the loop and gives null, so a raycast that met nothing can be passed
    // straight in.
    for (Node* n = hit; n; n = n->Parent()) {
        const PointerTarget* t = n->GetPointerTarget();
        if (t && t->*handler) return n;
    }
    return nullptr;
}

// One of the three drag handlers is enough to become the drag target; Send later passes over those
// that are not set.
Node* BubbleDrag(Node* hit) {
    for (Node* n = hit; n; n = n->Parent()) {
        const PointerTarget* t = n->GetPointerTarget();
        if (t && (t->onBeginDrag || t->onDrag || t->onEndDrag)) return n;
    }
    return nullptr;
}

// Calls a handler through a copy, so a handler may rebind itself safely.
void Send(Node* node, PointerHandler PointerTarget::*handler, const PointerEvent& ev) {
    // Callers pass the result of a handle's Get() directly, so a target freed by an earlier
    // handler arrives here as null.
    if (!node) return;
    PointerTarget* t = node->GetPointerTarget();
    if (!t || !(t->*handler)) return;
    PointerHandler call = t->*handler;
    call(ev);
}

// The point is brought into the node's local space, so rotation and scale need no care here. With
// size 100 × 100 and pivot (0.5, 0.5) the rectangle runs from -50 to 50 on both axes, edges
// included.
bool InsideRect(const PointerTarget& t, const Affine2& m, Vec2 canvas) {
    const Vec2 p = m.Inverse().Apply(canvas);
    const float left = -t.pivot.x * t.size.x, bottom = -t.pivot.y * t.size.y;
    return p.x >= left && p.x <= left + t.size.x && p.y >= bottom && p.y <= bottom + t.size.y;
}

struct ContactKey {
    std::uint32_t sa, ga, sb, gb;
};

// Slot in the high half, generation in the low: slot 2, generation 5 gives 0x0000000200000005. Two
// keys are equal only when both parts are.
std::uint64_t Pack(std::uint32_t slot, std::uint32_t gen) { return (std::uint64_t(slot) << 32) | gen; }

} // namespace

// Here and in SetServices, null selects the scene's own services, so services_ is not null after
// either.
Scene::Scene(Services* services) : services_(services ? services : &ownServices_) {}

Scene::~Scene() {
    // Last words for every behaviour while the tree is still whole, then tear down.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (!b || b->destroyed_) continue;
        if (b->enabledDelivered_) {
            // Cleared before the call, so that a callback leading back to this behaviour cannot
            // have OnDisable delivered twice.
            b->enabledDelivered_ = false;
            b->OnDisable();
        }
        b->destroyed_ = true;
        b->OnDestroy();
    }
    // Scheduled calls and tweens are dropped before the nodes they may refer to are freed with the
    // roots.
    scheduler_.Clear();
    tweens_.KillAll();
    roots_.clear();
}

void Scene::SetServices(Services* services) { services_ = services ? services : &ownServices_; }

// The reference stays good when roots_ grows, because the vector moves the owning pointers and not
// the nodes. Later roots are drawn over earlier ones of the same sort order.
Node& Scene::CreateRoot(std::string name) {
    roots_.push_back(std::make_unique<Node>(*this, std::move(name)));
    return *roots_.back();
}

// For "a/b/c" a root named "a" is asked for "b/c". Roots may share a name: when the rest is not
// found below one, the search goes on to the next.
Node* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

// Registration order is the order in which behaviours get their Start, Update and Animate calls.
void Scene::RegisterBehaviour(Behaviour& behaviour) { behaviours_.emplace_back(&behaviour); }

void Scene::RegisterTrigger(Node& node) { triggerNodes_.emplace_back(&node); }

// Only queues the node; Step frees it at its end, so code running later in the same frame can
// still reach it.
void Scene::RequestDestroy(Node& node) { destroyQueue_.emplace_back(&node); }

// ---------------------------------------------------------------- frame

void Scene::Step(float dt) {
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative values.
    if (!(dt > 0.0f)) dt = 0.0f;
    // Holding time stops only the scaled clock. Behaviours with onFrameTime_ set still receive the
    // real `dt`.
    const float scaled = TimeHeld() ? 0.0f : dt * timeScale_;
    deltaTime_ = scaled;
    frameDeltaTime_ = dt;
    ++frameCount_;
    time_ += scaled;
    scheduler_.SetNow(time_);

    // Time left over is carried on: a frame worth 2.5 fixed steps runs two and leaves half a step.
    // The small tolerance lets a sum that rounding left just short of a step still run it; the
    // tiny negative remainder evens out next frame.
    fixedAccumulator_ += scaled;
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= FixedDeltaTime && steps < MaxFixedStepsPerFrame) {
        RunFixedStep(FixedDeltaTime);
        fixedAccumulator_ -= FixedDeltaTime;
        ++steps;
    }
    // When the cap was reached and a whole step is still owed, the backlog is dropped. Otherwise
    // one long frame would make the following ones run at the cap too.
    if (steps == MaxFixedStepsPerFrame && fixedAccumulator_ >= FixedDeltaTime) fixedAccumulator_ = 0.0;

    // Input precedes the updates so that Update sees this frame's keys and presses.
    HandleInput();
    RunUpdates(scaled, dt);
    scheduler_.Advance(time_);
    RunLateListeners();
    RunAnimation(scaled, dt);
    DestroyPending();
    Compact();
}

void Scene::RunFixedStep(float dt) {
    // The count is taken once, so behaviours added by a FixedUpdate wait for the next step. Access
    // is by index because such an addition may reallocate the vector.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (b && b->started_ && b->IsActiveAndEnabled()) b->FixedUpdate(dt);
    }
    TestTriggers();
}

void Scene::RunUpdates(float dt, float frameDt) {
    const std::size_t n = behaviours_.size();   // behaviours added now start next frame
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (b && !b->started_ && b->IsActiveAndEnabled()) {
            // Set before the call, so Start runs once even if it leads back here. A behaviour that
            // is inactive now gets its Start in the first frame that finds it active.
            b->started_ = true;
            b->Start();
        }
    }
    // A second loop, so that all Starts of this frame are done before the first Update.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (b && b->started_ && b->IsActiveAndEnabled()) b->Update(b->onFrameTime_ ? frameDt : dt);
    }
}

void Scene::RunAnimation(float dt, float frameDt) {
    tweens_.Update(dt);
    // Counted after the updates and tweens, and started_ is not asked for: a behaviour created in
    // this frame's updates is animated at once, though its Start comes next frame.
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i].Get();
        if (b && b->animates_ && b->IsActiveAndEnabled()) b->Animate(b->onFrameTime_ ? frameDt : dt);
    }
}

// Empty handles are removed only at the end of the frame, because the loops above hold indices
// into this vector while callbacks run. The order of the rest is kept.
void Scene::Compact() {
    if (!behavioursDirty_) return;
    behaviours_.erase(std::remove_if(behaviours_.begin(), behaviours_.end(),
                                     [](const Handle<Behaviour>& h) { return !h; }),
                      behaviours_.end());
    behavioursDirty_ = false;
}

// ---------------------------------------------------------------- destruction

void Scene::DestroyPending() {
    // OnDestroy may destroy more; the loop takes those too.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
        if (Node* n = destroyQueue_[i].Get()) DestroyNow(*n);
    // A node queued twice, or already freed with its parent, shows up as a null handle in the loop
    // and is passed over.
    destroyQueue_.clear();
}

void Scene::DestroyNow(Node& node) {
    // Callbacks first, on the whole subtree, while everything is still reachable.
    std::vector<Node*> stack{&node};
    // A node's callbacks run before its children's, and the last child is taken first: with
    // children A and B the order is node, B with its subtree, then A.
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->destroyPending_ = true;
        // The size is read on each turn, so a behaviour added by one of these callbacks is also
        // told.
        for (std::size_t i = 0; i < n->behaviours_.size(); ++i) {
            Behaviour* b = n->behaviours_[i].get();
            if (b->destroyed_) continue;
            if (b->enabledDelivered_) {
                b->enabledDelivered_ = false;
                b->OnDisable();
            }
            b->destroyed_ = true;
            b->OnDestroy();
            // Cancelled after OnDestroy, so that calls scheduled from within OnDestroy are dropped
            // as well.
            scheduler_.CancelInvoke(b);
        }
        // Pushed after the callbacks, so children they added are visited too.
        for (const auto& c : n->children_) stack.push_back(c.get());
    }
    if (pressTarget_.Get() == &node || hovered_.Get() == &node) {
        // Handles go null by themselves once the node is freed below.
    }
    // Ownership is first taken out of the parent's list or roots_, and the subtree is freed only
    // at the reset, when the tree no longer contains it.
    std::unique_ptr<Node> owned;
    if (Node* parent = node.parent_) {
        owned = parent->DetachChild(node);
    } else {
        auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &node; });
        if (it != roots_.end()) {
            owned = std::move(*it);
            roots_.erase(it);
        }
    }
    owned.reset();
    // Lets Compact drop the handles that have just gone null.
    behavioursDirty_ = true;
}

// ---------------------------------------------------------------- triggers

void Scene::TestTriggers() {
    struct Live {
        Node* node;
        Vec2 centre;
        float radius;
    };
    // Kept between calls to reuse its memory. Its raw node pointers are only used before any
    // callback runs.
    thread_local std::vector<Live> live;
    live.clear();
    std::size_t keep = 0;
    for (std::size_t i = 0; i < triggerNodes_.size(); ++i) {
        Node* n = triggerNodes_[i].Get();
        if (!n) continue;
        // Closes gaps in place; `keep` never passes `i`, so no unread entry is overwritten. A
        // disabled or inactive trigger stays registered and is merely left out of this test.
        triggerNodes_[keep++] = triggerNodes_[i];
        const Trigger* t = n->GetTrigger();
        if (!t || !t->enabled || !n->ActiveInHierarchy()) continue;
        const Affine2 m = n->CanvasTransform();
        live.push_back({n, {m.tx, m.ty}, t->radius * m.UniformScale()});
    }
    triggerNodes_.resize(keep);

    contactsNext_.clear();
    triggerEvents_.clear();
    for (std::size_t i = 0; i < live.size(); ++i) {
        for (std::size_t j = i + 1; j < live.size(); ++j) {
            // Squared lengths avoid a root. With radii 50 and 30 an offset of (60, 50) gives 6100
            // < 6400, a contact; circles that just touch, at distance 80, are none.
            const Vec2 d = live[i].centre - live[j].centre;
            const float r = live[i].radius + live[j].radius;
            if (d.x * d.x + d.y * d.y >= r * r) continue;
            Node* a = live[i].node;
            Node* b = live[j].node;
            std::uint64_t ka = Pack(a->Slot(), a->Generation());
            std::uint64_t kb = Pack(b->Slot(), b->Generation());
            // The smaller key goes first, so a pair has the same two keys whichever node was
            // registered first.
            if (kb < ka) std::swap(ka, kb);
            // Two keys per contact, stored side by side.
            contactsNext_.push_back(ka);
            contactsNext_.push_back(kb);
            // Only a pair absent from the previous step's contacts raises an event. Staying in
            // contact is silent, while parting or being disabled for a step makes the next contact
            // new again.
            bool known = false;
            for (std::size_t k = 0; k + 1 < contacts_.size(); k += 2)
                if (contacts_[k] == ka && contacts_[k + 1] == kb) { known = true; break; }
            if (!known) triggerEvents_.push_back({NodeRef(a), NodeRef(b)});
        }
    }
    // This step's contacts become the known ones before any callback runs; the old buffer is
    // reused next time.
    std::swap(contacts_, contactsNext_);

    // Events are delivered after all pairs are tested, so a callback may move or destroy nodes
    // without disturbing the test. Each side is told of the other.
    for (const TriggerEvent& e : triggerEvents_) {
        for (int side = 0; side < 2; ++side) {
            Node* self = (side == 0 ? e.a : e.b).Get();
            Node* other = (side == 0 ? e.b : e.a).Get();
            if (!self || !other) break;
            for (std::size_t i = 0; i < self->behaviours_.size(); ++i) {
                Behaviour* b = self->behaviours_[i].get();
                if (!b->destroyed_) b->OnTriggerEnter(*other);
                // The callback may have freed either node, so the handles are checked before the
                // loop reads `self` again.
                if (!e.a || !e.b) break;
            }
        }
    }
}

// ---------------------------------------------------------------- input

void Scene::PointerDown(Vec2 canvas) { pointerQueue_.push_back({PointerEventIn::Type::Down, canvas}); }
void Scene::PointerMove(Vec2 canvas) { pointerQueue_.push_back({PointerEventIn::Type::Move, canvas}); }
void Scene::PointerUp(Vec2 canvas) { pointerQueue_.push_back({PointerEventIn::Type::Up, canvas}); }
void Scene::KeyPress(Key key) {
    // HandleInput uses the key as an array index, and Count stands for no key.
    if (key != Key::Count) keyQueue_.push_back({key, true});
}
void Scene::KeyRelease(Key key) {
    if (key != Key::Count) keyQueue_.push_back({key, false});
}

void Scene::HandleInput() {
    keysDown_.fill(false);
    keysUp_.fill(false);
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    // A key pressed and released between two frames is set in both arrays, so a short tap is not
    // lost.
    for (const KeyEventIn& k : keyQueue_) (k.down ? keysDown_ : keysUp_)[static_cast<int>(k.key)] = true;
    keyQueue_.clear();
    for (std::size_t i = 0; i < pointerQueue_.size(); ++i) {
        // A copy, because a handler may queue more events and reallocate the queue. Those are
        // handled in this same loop.
        const PointerEventIn e = pointerQueue_[i];
        ++pointerEvents_;
        // Press listeners hear of a press before its target does, and also when nothing was hit.
        if (e.type == PointerEventIn::Type::Down) NotifyPress();
        HandlePointer(e);
    }
    pointerQueue_.clear();
}

void Scene::AddPressListener(Node& owner, std::function<void()> onPress) {
    pressListeners_.push_back({NodeRef(&owner), std::move(onPress)});
}

void Scene::AddLateListener(Node& owner, std::function<void()> onLate) {
    lateListeners_.push_back({NodeRef(&owner), std::move(onLate)});
}

void Scene::RunLateListeners() {
    // A listener lives as long as its owner; one whose owner is merely inactive is skipped but
    // kept.
    std::erase_if(lateListeners_, [](const Listener& l) { return !l.owner; });
    for (std::size_t i = 0; i < lateListeners_.size(); ++i) {
        const Node* owner = lateListeners_[i].owner.Get();
        if (!owner || !owner->ActiveInHierarchy() || owner->IsDestroyPending()) continue;
        const std::function<void()> onLate = lateListeners_[i].call;
        onLate();
    }
}

void Scene::NotifyPress() {
    std::erase_if(pressListeners_, [](const Listener& l) { return !l.owner; });
    // By index and on a copy: a listener may add another.
    for (std::size_t i = 0; i < pressListeners_.size(); ++i) {
        const Node* owner = pressListeners_[i].owner.Get();
        if (!owner || !owner->ActiveInHierarchy() || owner->IsDestroyPending()) continue;
        const std::function<void()> onPress = pressListeners_[i].call;
        onPress();
    }
}

void Scene::HandlePointer(const PointerEventIn& in) {
    const Vec2 pos = in.position;
    PointerEvent ev;
    ev.canvasPosition = pos;
    ev.worldPosition = CanvasToWorld(pos);
    // Measured from the last event of whatever kind. A Down sets it back to zero below, since a
    // touch may land far from where the last one ended.
    ev.delta = pos - lastEventPos_;
    lastEventPos_ = pos;
    pointerPos_ = pos;
    Node* hit = Raycast(pos);

    switch (in.type) {
    case PointerEventIn::Type::Down: {
        pointerHeld_ = true;
        pressedThisFrame_ = true;
        pressPos_ = pos;
        ev.delta = {};
        ev.pressPosition = pos;
        UpdateHover(hit, ev);
        Node* down = Bubble(hit, &PointerTarget::onPointerDown);
        Node* click = Bubble(hit, &PointerTarget::onClick);
        // Without an onPointerDown handler the click target counts as pressed, so it still gets
        // its onPointerUp.
        pressTarget_ = NodeRef(down ? down : click);
        clickTarget_ = NodeRef(click);
        dragTarget_ = NodeRef(BubbleDrag(hit));
        clickEligible_ = true;
        dragging_ = false;
        Send(down, &PointerTarget::onPointerDown, ev);
        break;
    }
    case PointerEventIn::Type::Move: {
        ev.pressPosition = pressPos_;
        UpdateHover(hit, ev);
        // Without a press, a move changes only the hover.
        if (!pointerHeld_) break;
        // A press that has moved past the threshold is a drag from then on, never a click, even
        // when it comes back or the pressed button is the drag target itself.
        if (clickEligible_ && (pos - pressPos_).Length() >= DragThreshold) clickEligible_ = false;
        Node* drag = dragTarget_.Get();
        if (!drag) break;
        if (!dragging_ && !clickEligible_) {
            dragging_ = true;
            if (pressTarget_.Get() != drag) {
                // A drag elsewhere takes the gesture: the pressed target is released.
                Send(pressTarget_.Get(), &PointerTarget::onPointerUp, ev);
                pressTarget_.Reset();
            }
            Send(drag, &PointerTarget::onBeginDrag, ev);
        }
        // Asked from the handle again, as onBeginDrag may have freed the node. The first drag
        // event thus sends both onBeginDrag and onDrag.
        if (dragging_) Send(dragTarget_.Get(), &PointerTarget::onDrag, ev);
        break;
    }
    case PointerEventIn::Type::Up: {
        // A release without a press, or a second one, is ignored.
        if (!pointerHeld_) break;
        ev.pressPosition = pressPos_;
        pointerHeld_ = false;
        releasedThisFrame_ = true;
        UpdateHover(hit, ev);
        Send(pressTarget_.Get(), &PointerTarget::onPointerUp, ev);
        Node* click = clickTarget_.Get();
        // The release must lead to the same click target as the press, though not to the same hit
        // node: pressing a button's label and releasing on its edge is a click.
        if (clickEligible_ && click && Bubble(hit, &PointerTarget::onClick) == click)
            Send(click, &PointerTarget::onClick, ev);
        if (dragging_) Send(dragTarget_.Get(), &PointerTarget::onEndDrag, ev);
        pressTarget_.Reset();
        clickTarget_.Reset();
        dragTarget_.Reset();
        dragging_ = false;
        clickEligible_ = false;
        break;
    }
    }
}

// ---------------------------------------------------------------- keys standing for gestures

namespace {

PointerEvent GestureEvent(Vec2 at, Vec2 pressedAt) {
    PointerEvent ev;
    ev.canvasPosition = at;
    ev.worldPosition = CanvasToWorld(at);
    ev.delta = at - pressedAt;
    ev.pressPosition = pressedAt;
    return ev;
}

} // namespace

// The centre of the target's rectangle in canvas units. With size 100 × 100 and pivot (0, 0) that
// is local (50, 50); with a centred pivot it is the node's own position.
Vec2 Scene::GestureAt(const Node& target) {
    const PointerTarget* t = target.GetPointerTarget();
    if (!t) return target.CanvasPosition();
    return target.CanvasTransform().Apply({(0.5f - t->pivot.x) * t->size.x, (0.5f - t->pivot.y) * t->size.y});
}

// A gesture reaches only what a real press at the centre would: a target covered by another gives
// null, while a hit on one of its descendants counts.
Node* Scene::GestureReach(const Node& target) const {
    if (!target.ActiveInHierarchy() || target.IsDestroyPending()) return nullptr;
    Node* hit = Raycast(GestureAt(target));
    return hit && (hit == &target || hit->IsDescendantOf(target)) ? hit : nullptr;
}

// Picks the pressed node as a real Down does. An unreachable target gives null all the way through
// and nothing is sent.
Node* Scene::GesturePress(const Node& target) {
    Node* hit = GestureReach(target);
    Node* down = Bubble(hit, &PointerTarget::onPointerDown);
    Node* pressed = down ? down : Bubble(hit, &PointerTarget::onClick);
    const Vec2 at = GestureAt(target);
    Send(down, &PointerTarget::onPointerDown, GestureEvent(at, at));
    return pressed;
}

void Scene::GestureRelease(Node& pressed) {
    const Vec2 at = GestureAt(pressed);
    Send(&pressed, &PointerTarget::onPointerUp, GestureEvent(at, at));
}

bool Scene::GestureTap(const Node& target) {
    Node* hit = GestureReach(target);
    if (!hit) return false;
    // Found before the press, whose handler may change the tree; handles show whether the nodes
    // survived it.
    const NodeRef click(Bubble(hit, &PointerTarget::onClick));
    const NodeRef pressed(GesturePress(target));
    if (pressed) GestureRelease(*pressed.Get());
    const Vec2 at = GestureAt(target);
    Send(click.Get(), &PointerTarget::onClick, GestureEvent(at, at));
    return true;
}

bool Scene::GestureDrag(const Node& target, Vec2 to) {
    const NodeRef drag(BubbleDrag(GestureReach(target)));
    if (!drag) return false;
    const NodeRef pressed(GesturePress(target));
    const Vec2 from = GestureAt(target);
    // Past the drag threshold at once: the press is a drag, never a click.
    if (pressed && pressed.Get() != drag.Get()) GestureRelease(*pressed.Get());
    Send(drag.Get(), &PointerTarget::onBeginDrag, GestureEvent(from, from));
    Send(drag.Get(), &PointerTarget::onDrag, GestureEvent(to, from));
    // When one node is both pressed and dragged, its onPointerUp waits until the drag is over and
    // comes just before onEndDrag, as with the real pointer.
    if (pressed && pressed.Get() == drag.Get()) Send(drag.Get(), &PointerTarget::onPointerUp, GestureEvent(to, from));
    Send(drag.Get(), &PointerTarget::onEndDrag, GestureEvent(to, from));
    return true;
}

void Scene::UpdateHover(Node* hit, const PointerEvent& ev) {
    Node* old = hovered_.Get();
    if (old == hit) return;
    // Stored before any handler runs, so hovered_ already names the new node during the exits.
    hovered_ = NodeRef(hit);
    // Exit from the old node up to the first ancestor shared with the new one, then enter down.
    Node* common = nullptr;
    // Moving from A/B/C to A/D finds A as the shared ancestor: C and B are left, D is entered and
    // A hears nothing. With no hit, the whole old chain is left.
    for (Node* n = old; n; n = n->Parent()) {
        if (hit && (hit == n || hit->IsDescendantOf(*n))) {
            common = n;
            break;
        }
    }
    // A handle, because the exit handlers may free the node before the second loop compares
    // against it.
    NodeRef commonRef(common);
    for (Node* n = old; n && n != common; n = n->Parent()) Send(n, &PointerTarget::onPointerExit, ev);
    for (Node* n = hovered_.Get(); n && n != commonRef.Get(); n = n->Parent())
        Send(n, &PointerTarget::onPointerEnter, ev);
}

namespace {

struct RaycastBest {
    Node* node = nullptr;
    int sortOrder = 0;
    std::uint32_t sequence = 0;
};

void RaycastVisit(Node& node, const Affine2& parent, int inherited, std::uint32_t& sequence, Vec2 point,
                  RaycastBest& best) {
    // An inactive node hides its whole subtree.
    if (!node.ActiveSelf()) return;
    const Affine2 m = parent * node.LocalTransform();
    const int order = node.sortOrder.value_or(inherited);
    // Parents are numbered before their children and earlier siblings before later ones, so a
    // child lies above its parent at equal sort order.
    const std::uint32_t seq = sequence++;
    const PointerTarget* t = node.GetPointerTarget();
    if (t && t->raycastTarget && !node.IsDestroyPending() && InsideRect(*t, m, point)) {
        // Sort order decides first, then sequence: (1, 3) beats (0, 9), which beats (0, 4).
        if (!best.node || std::tie(order, seq) > std::tie(best.sortOrder, best.sequence))
            best = {&node, order, seq};
    }
    // Children are visited even when the point is outside this node, as they may reach beyond its
    // rectangle.
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        RaycastVisit(node.GetChild(i), m, order, sequence, point, best);
}

void DrawVisit(const Node& node, const Affine2& parent, float parentAlpha, int inherited, std::uint32_t& sequence,
               DrawList& out, bool& layered) {
    if (!node.ActiveSelf()) return;
    const Affine2 m = parent * node.LocalTransform();
    // Only groupAlpha passes down the tree: a parent alpha of 0.5, groupAlpha 0.5 and a colour
    // alpha of 0.8 draw at 0.2.
    const float alpha = parentAlpha * node.groupAlpha;
    const int order = node.sortOrder.value_or(inherited);
    if (order != 0) layered = true;
    if (!std::holds_alternative<std::monostate>(node.drawable)) {
        const Sprite* sprite = node.GetSprite();
        Color c = node.color;
        c.a *= alpha;
        // Invisible items and sprites without a texture take no place in the list, but the node's
        // behaviours and children are still visited.
        if (c.a > 0.0f && !(sprite && sprite->texture.empty()))
            out.push_back({&node.drawable, &node, m, c, order, sequence++});
    }
    // Between the node's own drawable and its children, so behaviour items such as particles lie
    // over the one and under the others.
    for (std::size_t i = 0; i < node.BehaviourCount(); ++i) {
        const Behaviour& b = node.GetBehaviourAt(i);
        if (b.IsActiveAndEnabled()) b.AppendDrawItems(out, m, alpha, order, sequence);
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        DrawVisit(node.GetChild(i), m, alpha, order, sequence, out, layered);
}

} // namespace

Node* Scene::Raycast(Vec2 canvas) const {
    RaycastBest best;
    std::uint32_t sequence = 0;
    for (const auto& r : roots_) RaycastVisit(*r, Affine2{}, 0, sequence, canvas, best);
    return best.node;
}

Vec3 Scene::ScreenPointToWorldPointInRectangle(const Node& rect, Vec2 canvas) {
    const Vec2 w = CanvasToWorld(canvas);
    return {w.x, w.y, rect.WorldPosition().z};
}

// The items point into the nodes, so the list is good only while those nodes live.
void Scene::BuildDrawList(DrawList& out) const {
    out.clear();
    std::uint32_t sequence = 0;
    // While all sort orders are 0 the walk already yields drawing order and the sort is skipped.
    bool layered = false;
    for (const auto& r : roots_) DrawVisit(*r, Affine2{}, 1.0f, 0, sequence, out, layered);
    if (layered)
        std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
            // std::sort does not keep equal items in place, so the sequence settles ties in the
            // order of the walk.
            return std::tie(a.sortOrder, a.sequence) < std::tie(b.sortOrder, b.sequence);
        });
}

} // namespace cl
