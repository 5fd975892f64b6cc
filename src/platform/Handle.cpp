/*
 * Keeps the slot table behind weak handles: constructing an Object claims a slot, destroying it
 * retires that generation, and Lookup compares the two.
 */
#include "platform/Handle.h"

#include <vector>

namespace cl {
namespace {

struct SlotEntry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable {
    std::vector<SlotEntry> entries;
    std::vector<std::uint32_t> freeSlots;
};

SlotTable& Table() {
    // Built on first use, so even objects constructed during static initialisation find it ready.
    static SlotTable table;
    return table;
}

} // namespace

Object::Object() {
    SlotTable& t = Table();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.entries.size());
        t.entries.push_back({});
    }
    t.entries[slot_].object = this;
    generation_ = t.entries[slot_].generation;
}

Object::~Object() {
    SlotTable& t = Table();
    SlotEntry& e = t.entries[slot_];
    e.object = nullptr;
    // A handle holding generation 1 stops matching once this becomes 2, even after a new object
    // takes the slot.
    ++e.generation;
    if (e.generation == 0) e.generation = 1;  // 0 never matches a live object
    t.freeSlots.push_back(slot_);
}

Object* Object::Lookup(std::uint32_t slot, std::uint32_t generation) {
    const SlotTable& t = Table();
    // Also catches an empty handle, whose slot is the largest 32-bit value.
    if (slot >= t.entries.size()) return nullptr;
    const SlotEntry& e = t.entries[slot];
    return e.generation == generation ? e.object : nullptr;
}

} // namespace cl
