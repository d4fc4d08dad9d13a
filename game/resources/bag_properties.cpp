#include "game/resources/bag_properties.h"

#include "engine/data/registry.h"
#include "engine/object/transform.h"

void BagProperties::describe(engine::ComponentType<BagProperties>& type) {
    STACKMINE_FIELD(type, SpaceInBag);
    STACKMINE_FIELD(type, Count);
    STACKMINE_FIELD(type, localBag);
}

void BagProperties::CrateInitialList(std::int32_t Spaces) {
    for (std::int32_t i = 0; i < Spaces; ++i) localBag.emplace_back();
}

std::int32_t BagProperties::FirstEmptySlot() const {
    for (std::size_t i = 0; i < localBag.size(); ++i)
        if (!localBag[i]) return static_cast<std::int32_t>(i);
    return -1;
}

void BagProperties::StackItem(engine::GameObject& item, engine::Transform* stackPoint, std::int32_t slot,
                              std::int32_t n) {
    item.transform().setParent(stackPoint);
    item.transform().setLocalPosition(StackPosition(n));
    localBag[static_cast<std::size_t>(slot)] = &item;
}
