/*
 * Keeps the scene's node tree: a node owns its children and behaviours, and the scene owns the
 * roots. Activity is pushed down and cached in activeInHierarchy_, so a change of state walks the
 * subtree and tells its behaviours. Transforms work the other way: nothing is cached, and canvas
 * and world values are computed by walking up the parents on each call. Destroy only hands a
 * request to the scene.
 */
#include "platform/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"

namespace cl {

Node::Node(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

Node::~Node() = default;

void Node::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to switch it off, so it is refreshed as if under an active one.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops at a node whose effective state stays the same. A child with activeSelf_ false under a
// parent being switched on remains inactive, so nothing below it is visited.
void Node::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: callbacks may add behaviours or children.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        // The reference survives a callback that adds behaviours: the vector may reallocate, but
        // it holds pointers, not the objects.
        Behaviour& b = *behaviours_[i];
        if (b.destroyed_) continue;
        // enabledDelivered_ pairs each OnEnable with one OnDisable. A behaviour attached by a
        // callback during this loop has already been enabled by Attach, and the flag keeps the
        // loop from enabling it twice.
        if (now && b.enabled_ && !b.enabledDelivered_) {
            b.enabledDelivered_ = true;
            b.OnEnable();
        } else if (!now && b.enabledDelivered_) {
            b.enabledDelivered_ = false;
            b.OnDisable();
        }
        if (activeInHierarchy_ != now) return;   // a callback flipped us again; it did the rest
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

Node& Node::AddChild(std::string name) {
    auto child = std::make_unique<Node>(*scene_, std::move(name));
    child->parent_ = this;
    // Copied directly, since a new child has no behaviours to notify. Under an inactive parent it
    // starts inactive, and Attach then holds back OnEnable.
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return *children_.back();
}

int Node::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = SiblingIndex();
    if (from < 0 || list.empty()) return;
    const int last = static_cast<int>(list.size()) - 1;
    // SetAsLastSibling passes a huge index and relies on this clamp.
    const int to = std::clamp(index, 0, last);
    if (to == from) return;
    auto first = list.begin();
    // Rotating moves one entry and keeps the order of the others. With [A,B,C,D], moving 1 to 3
    // gives [A,C,D,B], and moving 3 to 1 gives [A,D,B,C].
    if (from < to) std::rotate(first + from, first + from + 1, first + to + 1);
    else std::rotate(first + to, first + from, first + from + 1);
}

std::unique_ptr<Node> Node::DetachChild(Node& child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == &child) {
            // Ownership is taken before the erase, which would otherwise delete the child.
            std::unique_ptr<Node> owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

bool Node::IsDescendantOf(const Node& ancestor) const {
    for (const Node* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void Node::SetParent(Node& newParent, bool keepWorld) {
    // A node placed below itself would form a cycle of owners cut off from the scene.
    if (&newParent == this || newParent.IsDescendantOf(*this) || &newParent.GetScene() != scene_) return;
    // Read before the node is unhooked, because both values depend on the old chain of parents.
    const Affine2 world = CanvasTransform();
    const float worldZ = WorldPosition().z;
    std::unique_ptr<Node> owned;
    if (parent_) {
        owned = parent_->DetachChild(*this);
    } else {
        auto& roots = scene_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [this](const auto& r) { return r.get() == this; });
        if (it == roots.end()) return;
        owned = std::move(*it);
        roots.erase(it);
    }
    owned->parent_ = &newParent;
    newParent.children_.push_back(std::move(owned));
    if (keepWorld) {
        // Solves newParent · local = world for the local transform.
        const Affine2 local = newParent.CanvasTransform().Inverse() * world;
        const float sx = std::sqrt(local.a * local.a + local.b * local.b);
        // The determinant carries the sign, so a mirror ends up in sy. Scales (-2, 3) without
        // rotation give sx = 2, sy = -6 / 2 = -3 and a half turn, which is the same transform.
        // Shear cannot be expressed by rotation and scale and is dropped.
        const float sy = sx != 0.0f ? local.Determinant() / sx : 0.0f;
        position_ = {local.tx, local.ty, worldZ - newParent.WorldPosition().z};
        rotation_ = {0.0f, 0.0f, local.RotationDegrees()};
        scale_ = {sx, sy, scale_.z};
    }
    RefreshActive(newParent.activeInHierarchy_);
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this node. Among
// children of the same name the first is followed, with no return to try the next.
Node* Node::Find(std::string_view path) const {
    const Node* at = this;
    while (!path.empty() && at) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : at->children_)
            if (c->name_ == part) { next = c.get(); break; }
        at = next;
    }
    return const_cast<Node*>(at);
}

Node* Node::FindDeep(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* n = c->FindDeep(name)) return n;
    }
    return nullptr;
}

Affine2 Node::LocalTransform() const {
    // Turning about x or y folds the plane: its cosine scales the other axis (180° mirrors).
    const float fx = rotation_.y == 0.0f ? 1.0f : std::cos(rotation_.y * DegToRad);
    const float fy = rotation_.x == 0.0f ? 1.0f : std::cos(rotation_.x * DegToRad);
    const Affine2 trs = Affine2::Trs(0.0f, 0.0f, rotation_.z, scale_.x, scale_.y);
    // The fold is applied after the z rotation, so it squeezes along the parent's axes: 60° about
    // y halves the extent in x. The position is filled in afterwards so that the fold does not
    // move the node.
    Affine2 m = (fx == 1.0f && fy == 1.0f) ? trs : Affine2::Scale(fx, fy) * trs;
    m.tx = position_.x;
    m.ty = position_.y;
    return m;
}

Affine2 Node::CanvasTransform() const {
    return parent_ ? parent_->CanvasTransform() * LocalTransform() : LocalTransform();
}

// A node's own rotation and scale do not move its origin, so the parent's transform is enough.
Vec2 Node::CanvasPosition() const {
    return parent_ ? parent_->CanvasTransform().Apply(position_.XY()) : position_.XY();
}

Vec3 Node::WorldPosition() const {
    float z = 0.0f;
    for (const Node* n = this; n; n = n->parent_) z += n->position_.z;
    const Vec2 w = CanvasToWorld(CanvasPosition());
    return {w.x, w.y, z};
}

void Node::SetWorldPosition(Vec3 world) {
    const Vec2 canvas = WorldToCanvas(world.XY());
    if (!parent_) {
        position_ = {canvas.x, canvas.y, world.z};
        return;
    }
    // Under a parent scaled to zero the inverse is all zeros, and the local x and y become 0.
    const Vec2 local = parent_->CanvasTransform().Inverse().Apply(canvas);
    position_ = {local.x, local.y, world.z - parent_->WorldPosition().z};
}

float Node::WorldRotationZ() const {
    float r = 0.0f;
    for (const Node* n = this; n; n = n->parent_) r += n->rotation_.z;
    return r;
}

void Node::SetWorldRotationZ(float degrees) {
    rotation_.z = degrees - (parent_ ? parent_->WorldRotationZ() : 0.0f);
}

Vec2 Node::Up() const {
    const Vec2 v = CanvasTransform().ApplyVector({0.0f, 1.0f});
    const float len = v.Length();
    // A zero scale leaves no direction to normalise, so straight up is returned.
    return len > 0.0f ? v * (1.0f / len) : Vec2{0.0f, 1.0f};
}

Trigger& Node::AddTrigger(float radius) {
    const bool isNew = !trigger_.has_value();
    trigger_ = Trigger{radius, true};
    // Registered once only; a further call replaces the values of the trigger already there.
    if (isNew) scene_->RegisterTrigger(*this);
    return *trigger_;
}

PointerTarget& Node::AddPointerTarget(Vec2 size) {
    if (!pointer_) pointer_ = std::make_unique<PointerTarget>();
    pointer_->size = size;
    return *pointer_;
}

void Node::Attach(std::unique_ptr<Behaviour> owned) {
    Behaviour* b = owned.get();
    // Set before Awake, which may already need its node or scene.
    b->node_ = this;
    behaviours_.push_back(std::move(owned));
    scene_->RegisterBehaviour(*b);
    b->Awake();
    // Checked after Awake, which may have disabled or destroyed the behaviour. On an inactive node
    // OnEnable waits for RefreshActive.
    if (activeInHierarchy_ && b->enabled_ && !b->destroyed_ && !b->enabledDelivered_) {
        b->enabledDelivered_ = true;
        b->OnEnable();
    }
}

void Node::Destroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    scene_->RequestDestroy(*this);
}

} // namespace cl
