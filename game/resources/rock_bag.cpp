#include "game/resources/rock_bag.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/core/spawn_template.h"
#include "game/economy/upgrade_manager.h"
#include "game/resources/fragment_sell.h"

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
    localBag.clear();
    SetSpaces();
}

void RockBag::onUpdate() {
    if (_maxTxt) _maxTxt->setActive(Count >= SpaceInBag);
}

void RockBag::SetSpaces() {
    SpaceInBag = UpgradeManager::Instance ? UpgradeManager::Instance->GetBagSpace() : 0;
    CrateInitialList(SpaceInBag);
    RefreshOpenSpaces();
}

void RockBag::AddTile(const engine::TemplateRef& _theTile, std::int32_t _priceFrag,
                      engine::Ref<engine::Material> _mat) {
    if (Count >= SpaceInBag) return;
    std::int32_t slot = FirstEmptySlot();
    if (slot < 0) return;
    // A template that makes nothing must not leave a counted, empty place behind.
    engine::GameObject* item = SpawnTemplate(_theTile, transform().position(), transform().rotation());
    if (!item) return;
    std::int32_t n = Count;
    Count = n + 1;
    RefreshOpenSpaces();
    if (_audioSourceSFX) {
        _audioSourceSFX->clip = _clipCollect;
        _audioSourceSFX->Play();
    }
    StackItem(*item, BagTransform.get(), slot, n);
    if (auto* sell = item->getComponent<FragmentSell>()) {
        sell->SetMyPrice(_priceFrag);
        sell->SetMyMaterial(_mat);
    }
}

void RockBag::RemoveTile(engine::Ref<engine::Transform> PointToGo) {
    if (Count <= 0 || Count > static_cast<std::int32_t>(localBag.size())) return;
    auto& slot = localBag[static_cast<std::size_t>(Count - 1)];
    engine::GameObject* item = slot.get();
    slot = nullptr;
    Count -= 1;
    RefreshOpenSpaces();
    if (!item) return;
    item->transform().setParent(nullptr, true);
    if (auto* sell = item->getComponent<FragmentSell>()) sell->SetDestinyToFragment(PointToGo);
}
