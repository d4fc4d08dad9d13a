#include "engine/object/object.h"

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null handle
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

// Never destroyed: assets cached in other static objects die at exit after this file's statics would,
// and their destructors still release their slots.
SlotTable& table() {
    static SlotTable* t = new SlotTable;
    return *t;
}

}  // namespace

Object::Object() {
    auto& t = table();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[slot_].object = this;
    generation_ = t.slots[slot_].generation;
    ++t.live;
}

Object::~Object() {
    auto& t = table();
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    ++s.generation;
    t.freeSlots.push_back(slot_);
    --t.live;
}

std::size_t Object::liveCount() { return table().live; }

std::vector<const Object*> Object::live() {
    std::vector<const Object*> out;
    out.reserve(table().live);
    for (const Slot& s : table().slots)
        if (s.object) out.push_back(s.object);
    return out;
}

Object* Object::lookup(std::uint32_t slot, std::uint32_t generation) {
    auto& t = table();
    if (slot == 0 || slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace engine
