// BagProperties: what the stacking bags share: a capacity, the number of items held, and the slots that hold the
// item objects. Items always fill slots 0 to Count − 1; each sits 0.4 world units above the one below it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"
#include "engine/object/transform.h"
#include "engine/render/material.h"

namespace game {

/// Most places scene data may give a bag: each is a slot the bag keeps and an item stacked above the last.
constexpr std::int32_t kMaxBagSpace = 100;

class BagProperties : public engine::Component {
public:
    static void describe(engine::ComponentType<BagProperties>& type);

    /// Height step between two stacked items, world units.
    static constexpr float kItemHeight = 0.4f;

    /// Capacity: how many items the bag may hold.
    std::int32_t SpaceInBag = 0;
    /// Items in the bag now.
    std::int32_t Count = 0;
    /// The slots; an empty ref is an empty slot. The list may hold more slots than SpaceInBag.
    std::vector<engine::Ref<engine::GameObject>> localBag;

    /// Appends `Spaces` empty slots (a negative count appends none).
    void CrateInitialList(std::int32_t Spaces);

    /// Local position under the stacking point of the item added while the bag holds `n` items.
    static engine::Vec3 StackPosition(std::int32_t n) { return {0.f, static_cast<float>(n) * kItemHeight, 0.f}; }

protected:
    /// Index of the lowest empty slot, or −1 when every slot is taken.
    std::int32_t FirstEmptySlot() const;
    /// Places `item` in `slot` under `stackPoint` at the height of the n-th item.
    void StackItem(engine::GameObject& item, engine::Transform* stackPoint, std::int32_t slot, std::int32_t n);
    /// Adds a copy of `itemTemplate` worth `price`, drawn with `material`, on top of the stack under `stackPoint`;
    /// nullptr, and nothing counted, on a full bag or when the template makes nothing.
    engine::GameObject* AddItem(const engine::TemplateRef& itemTemplate, engine::Transform* stackPoint,
                                std::int32_t price, engine::Ref<engine::Material> material);
    /// Takes the newest item off the stack and sends it gliding to `pointToGo`; false on an empty bag.
    bool RemoveItem(engine::Ref<engine::Transform> pointToGo);
};

}  // namespace game
