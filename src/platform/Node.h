#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Drawable.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Pointer.h"

namespace cl {

class Scene;

// A scene object. Created through Scene::CreateRoot or Node::AddChild and owned by its parent (roots
// by the scene). Positions are local canvas units relative to the parent; world positions are
// canvas units / 100 (see Math.h). Destroy() takes effect at the end of the frame.
class Node final : public Object {
public:
    Node(Scene& scene, std::string name);   // use Scene::CreateRoot / AddChild
    ~Node() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Free label other code tests (trigger partners: "unit", "startshoot").
    std::string tag;

    Scene& GetScene() const { return *scene_; }

    // --- activity ---
    void SetActive(bool active);
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }

    // --- hierarchy ---
    Node* Parent() const { return parent_; }
    Node& AddChild(std::string name);
    std::size_t ChildCount() const { return children_.size(); }
    Node& GetChild(std::size_t index) const { return *children_.at(index); }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);   // clamped to the valid range
    void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Moves this node under `newParent` (last child). keepWorld keeps the world position, rotation
    // and scale; otherwise the local values are kept. Ignored if newParent is this node or below it.
    void SetParent(Node& newParent, bool keepWorld = false);
    // Child by name path relative to this node ("a/b"); inactive ones included; null if absent.
    Node* Find(std::string_view path) const;
    // First descendant (depth first, not this node) with the name; null if absent.
    Node* FindDeep(std::string_view name) const;
    bool IsDescendantOf(const Node& ancestor) const;

    // --- transform ---
    Vec3 LocalPosition() const { return position_; }
    void SetLocalPosition(Vec3 p) { position_ = p; }
    Vec3 LocalRotation() const { return rotation_; }   // degrees about x, y, z
    void SetLocalRotation(Vec3 degrees) { rotation_ = degrees; }
    float RotationZ() const { return rotation_.z; }
    void SetRotationZ(float degrees) { rotation_.z = degrees; }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }
    void SetLocalScale(float s) { scale_ = {s, s, s}; }

    // Local → parent. Rotations about x or y fold the plane (a turn of 180° about y mirrors x).
    Affine2 LocalTransform() const;
    // Local → canvas units.
    Affine2 CanvasTransform() const;
    Vec2 CanvasPosition() const;
    // World position: canvas / 100 in x and y; z is the sum of the local z values.
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 world);
    float WorldRotationZ() const;
    void SetWorldRotationZ(float degrees);
    // World direction of the local +y axis, unit length.
    Vec2 Up() const;

    // --- looks ---
    Color color;              // tint of this node's drawable
    float groupAlpha = 1.0f;  // multiplies the alpha of this node and everything below it
    // Overlay layer for this node and its subtree (inherited by children that set none).
    std::optional<int> sortOrder;

    Drawable drawable;
    Sprite& SetSprite(Sprite sprite) { return drawable.emplace<Sprite>(std::move(sprite)); }
    Text& SetText(Text text) { return drawable.emplace<Text>(std::move(text)); }
    Shape& SetShape(Shape shape) { return drawable.emplace<Shape>(std::move(shape)); }
    Sprite* GetSprite() { return std::get_if<Sprite>(&drawable); }
    Text* GetText() { return std::get_if<Text>(&drawable); }
    Shape* GetShape() { return std::get_if<Shape>(&drawable); }
    const Sprite* GetSprite() const { return std::get_if<Sprite>(&drawable); }
    const Text* GetText() const { return std::get_if<Text>(&drawable); }
    const Shape* GetShape() const { return std::get_if<Shape>(&drawable); }

    // --- trigger and pointer target ---
    Trigger& AddTrigger(float radius);
    Trigger* GetTrigger() { return trigger_ ? &*trigger_ : nullptr; }
    const Trigger* GetTrigger() const { return trigger_ ? &*trigger_ : nullptr; }
    PointerTarget& AddPointerTarget(Vec2 size);
    PointerTarget* GetPointerTarget() { return pointer_ ? pointer_.get() : nullptr; }
    const PointerTarget* GetPointerTarget() const { return pointer_.get(); }

    // --- behaviours ---
    template <class T, class... Args>
    T& AddBehaviour(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    // This node first, then descendants depth first. Inactive nodes are skipped unless asked.
    template <class T>
    T* GetBehaviourInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetBehaviour<T>()) return t;
        for (const auto& c : children_)
            if (T* t = c->GetBehaviourInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetBehavioursInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        for (const auto& c : children_) c->GetBehavioursInChildren<T>(out, includeInactive);
    }
    std::size_t BehaviourCount() const { return behaviours_.size(); }
    Behaviour& GetBehaviourAt(std::size_t i) const { return *behaviours_.at(i); }

    // --- lifetime ---
    // Marks this node (and so its subtree) for destruction at the end of the frame.
    void Destroy();
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Behaviour> behaviour);
    void RefreshActive(bool parentActive);
    std::unique_ptr<Node> DetachChild(Node& child);

    Scene* scene_;
    Node* parent_ = nullptr;
    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Vec3 position_{};
    Vec3 rotation_{};
    Vec3 scale_{1.0f, 1.0f, 1.0f};
    std::optional<Trigger> trigger_;
    std::unique_ptr<PointerTarget> pointer_;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
};

} // namespace cl
