/*
 * Holds bombs as live objects in the inherited slots, with the capacity read from the upgrade
 * manager. A bomb comes in through AddTile, and RemoveBomb destroys the highest one it finds; both
 * change Count together with the slot, since Count also sets the height of the next bomb. The
 * dynamite is kept apart as a template and takes up no slot.
 */
#include "game/resources/bomb_bag.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/core/spawn_template.h"
#include "game/economy/upgrade_manager.h"

namespace game {

void BombBag::describe(engine::ComponentType<BombBag>& type) {
    type.base<BagProperties>();
    STACKMINE_FIELD(type, BagTransform);
    STACKMINE_FIELD(type, _Dynamite);
    STACKMINE_FIELD(type, _dynamiteButton);
    type.method("ShowDynamite", &BombBag::ShowDynamite);
    type.method("SetSpaces", &BombBag::SetSpaces);
    // Without a stacking point a factory bomb would never move, since BombFromFabric does nothing
    // while it has no target.
    type.validate([](const BombBag& b, engine::ValidationContext& v) {
        if (!b.BagTransform) v.error("BagTransform", "needs the stacking point factory bombs fly to");
    });
}

void BombBag::onStart() {
    localBag.clear();
    SetSpaces();
}

void BombBag::SetSpaces() {
    SpaceInBag = UpgradeManager::Instance ? UpgradeManager::Instance->GetBagSpace() : 0;
    // Slots are appended to those already there, so bombs held keep their places: going from 5 to
    // 8 leaves 13 slots, and SpaceInBag is what still limits AddTile to 8.
    CrateInitialList(SpaceInBag);
}

void BombBag::AddTile(engine::Ref<engine::GameObject> _theTile) {
    engine::GameObject* bomb = _theTile.get();
    if (!bomb) return;
    // ">=": a capacity read again lower than the bag's contents still counts as full.
    std::int32_t slot = Count >= SpaceInBag ? -1 : FirstEmptySlot();
    if (slot < 0) {
        world().destroy(*bomb);
        return;
    }
    std::int32_t n = Count;
    Count = n + 1;
    StackItem(*bomb, BagTransform.get(), slot, n);
}

void BombBag::RemoveBomb() {
    if (Count <= 0) return;
    // With 13 slots, capacity 8 and 3 bombs, the scan starts at index 7, passes the empty slots
    // and destroys the bomb at index 2.
    std::int32_t top = std::min<std::int32_t>(SpaceInBag, static_cast<std::int32_t>(localBag.size())) - 1;
    for (std::int32_t i = top; i >= 0; --i) {
        engine::GameObject* bomb = localBag[static_cast<std::size_t>(i)].get();
        if (!bomb) continue;
        localBag[static_cast<std::size_t>(i)] = nullptr;
        world().destroy(*bomb);
        Count -= 1;
        return;
    }
}

void BombBag::AddDynamite(engine::TemplateRef _dynamite) {
    _Dynamite = std::move(_dynamite);
    if (_dynamiteButton) _dynamiteButton->setActive(true);
}

void BombBag::ShowDynamite() {
    if (!_Dynamite) return;
    SpawnTemplate(_Dynamite, transform().position(), engine::identityQuat());
}

}  // namespace game
