/*
 * Ties the general bag to the player's capacity upgrade, the bag-full sign and the collecting
 * sound. Each change of Count or SpaceInBag made here is followed by RefreshOpenSpaces, because
 * OpenSpacesInBag is a stored value that does not follow them by itself.
 */
#include "game/resources/rock_bag.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/economy/upgrade_manager.h"

namespace game {

void RockBag::describe(engine::ComponentType<RockBag>& type) {
    type.base<BagProperties>();
    STACKMINE_FIELD(type, BagTransform);
    STACKMINE_FIELD(type, _maxTxt);
    STACKMINE_FIELD(type, _audioSourceSFX);
    STACKMINE_FIELD(type, _clipCollect);
    STACKMINE_FIELD(type, OpenSpacesInBag);
    type.method("SetSpaces", &RockBag::SetSpaces);
    type.validate([](const RockBag& b, engine::ValidationContext& v) {
        if (!b.BagTransform) v.error("BagTransform", "needs the stacking point for fragments");
    });
}

void RockBag::onStart() {
    // Cleared before SetSpaces, which appends slots rather than replacing those already there.
    localBag.clear();
    SetSpaces();
}

void RockBag::onUpdate() {
    // With a capacity of 0, as when no UpgradeManager exists, even an empty bag shows the sign,
    // since 0 >= 0.
    if (_maxTxt) _maxTxt->setActive(Count >= SpaceInBag);
}

void RockBag::SetSpaces() {
    SpaceInBag = UpgradeManager::Instance ? UpgradeManager::Instance->GetBagSpace() : 0;
    CrateInitialList(SpaceInBag);
    RefreshOpenSpaces();
}

void RockBag::AddTile(const engine::TemplateRef& _theTile, std::int32_t _priceFrag,
                      engine::Ref<engine::Material> _mat) {
    // A refused fragment ends here, so the sound plays only for one that was really added.
    if (!AddItem(_theTile, BagTransform.get(), _priceFrag, std::move(_mat))) return;
    RefreshOpenSpaces();
    if (_audioSourceSFX) {
        _audioSourceSFX->clip = _clipCollect;
        _audioSourceSFX->Play();
    }
}

void RockBag::RemoveTile(engine::Ref<engine::Transform> PointToGo) {
    if (RemoveItem(std::move(PointToGo))) RefreshOpenSpaces();
}

}  // namespace game
