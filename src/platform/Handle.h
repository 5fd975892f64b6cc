#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace cl {

// Base of everything a weak handle can point to (nodes, behaviours). Each live object holds a slot
// in one table; destroying it bumps the slot's generation, so old handles read null.
// The table belongs to the main thread, like the rest of the scene.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t Slot() const { return slot_; }
    std::uint32_t Generation() const { return generation_; }

    // The live object in `slot` if its generation still matches, else null.
    static Object* Lookup(std::uint32_t slot, std::uint32_t generation);

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

// Generation-checked weak reference: Get() is null once the object is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) {
        if (object) {
            slot_ = object->Slot();
            generation_ = object->Generation();
        }
    }
    Handle(const T& object) : Handle(&object) {}
    template <class U>
    Handle(const Handle<U>& other) requires(std::is_base_of_v<T, U>)
        : slot_(other.RawSlot()), generation_(other.RawGeneration()) {}

    T* Get() const { return static_cast<T*>(Object::Lookup(slot_, generation_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { slot_ = NoSlot; generation_ = 0; }

    bool operator==(const Handle& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    std::uint32_t RawSlot() const { return slot_; }
    std::uint32_t RawGeneration() const { return generation_; }

private:
    static constexpr std::uint32_t NoSlot = 0xffffffffu;
    std::uint32_t slot_ = NoSlot;
    std::uint32_t generation_ = 0;
};

class Node;
using NodeRef = Handle<Node>;

} // namespace cl
