/*
 * Keeps a stack of carried objects in step with its item count, for the bag classes that derive
 * from it. Adding finds the lowest empty slot, spawns the item there and gives it its price and
 * material. Removing works from slot Count − 1 and hands the item to its FragmentSell, which does
 * the gliding. CrateInitialList must have made slots before anything can be added.
 */
#include "game/resources/bag_properties.h"

#include "engine/data/registry.h"
#include "engine/object/transform.h"
#include "game/core/spawn_template.h"
#include "game/resources/fragment_sell.h"

namespace game {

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

engine::GameObject* BagProperties::AddItem(const engine::TemplateRef& itemTemplate, engine::Transform* stackPoint,
                                           std::int32_t price, engine::Ref<engine::Material> material) {
    // Capacity and slot list can differ in length, so both limits are checked before anything is
    // spawned.
    if (Count >= SpaceInBag) return nullptr;
    std::int32_t slot = FirstEmptySlot();
    if (slot < 0) return nullptr;
    // A template that makes nothing must not leave a counted, empty place behind.
    engine::GameObject* item = SpawnTemplate(itemTemplate, transform().position(), transform().rotation());
    if (!item) return nullptr;
    // With 3 items held, the new one goes to height 3 × 0.4 = 1.2 and Count becomes 4, so
    // RemoveItem later looks for it at index 3.
    std::int32_t n = Count;
    Count = n + 1;
    StackItem(*item, stackPoint, slot, n);
    if (auto* sell = item->getComponent<FragmentSell>()) {
        sell->SetMyPrice(price);
        sell->SetMyMaterial(std::move(material));
    }
    return item;
}

bool BagProperties::RemoveItem(engine::Ref<engine::Transform> pointToGo) {
    if (Count <= 0 || Count > static_cast<std::int32_t>(localBag.size())) return false;
    auto& slot = localBag[static_cast<std::size_t>(Count - 1)];
    engine::GameObject* item = slot.get();
    slot = nullptr;
    Count -= 1;
    // An item destroyed while in the bag still gives up its place: Count has already dropped and
    // the call reports success, though nothing glides.
    if (!item) return true;
    item->transform().setParent(nullptr, true);
    if (auto* sell = item->getComponent<FragmentSell>()) sell->SetDestinyToFragment(std::move(pointToGo));
    return true;
}

}  // namespace game
