#include "game/companions/pet_rock_bag.h"

#include "engine/data/registry.h"
#include "game/core/spawn_template.h"
#include "game/resources/fragment_sell.h"

void PetRockBag::describe(engine::ComponentType<PetRockBag>& type) {
    type.base<BagProperties>();
    STACKMINE_FIELD(type, BagTransform);
    STACKMINE_FIELD(type, _spacesInBagOfPet);
    type.validate([](const PetRockBag& b, engine::ValidationContext& v) {
        if (!b.BagTransform) v.error("BagTransform", "needs the stacking point for fragments");
        if (b._spacesInBagOfPet < 0) v.error("_spacesInBagOfPet", "must not be negative");
    });
}

void PetRockBag::onStart() {
    localBag.clear();
    SetSpaces();
}

void PetRockBag::SetSpaces() {
    SpaceInBag = _spacesInBagOfPet;
    CrateInitialList(SpaceInBag);
    OpenSpacesInBag = SpaceInBag - Count;
}

void PetRockBag::AddTile(const engine::TemplateRef& _theTile, std::int32_t _priceFrag,
                         engine::Ref<engine::Material> _mat) {
    if (Count >= SpaceInBag) return;
    std::int32_t slot = FirstEmptySlot();
    if (slot < 0) return;
    // A template that makes nothing must not leave a counted, empty place behind.
    engine::GameObject* item = SpawnTemplate(_theTile, transform().position(), transform().rotation());
    if (!item) return;
    std::int32_t n = Count;
    Count = n + 1;
    StackItem(*item, BagTransform.get(), slot, n);
    if (auto* sell = item->getComponent<FragmentSell>()) {
        sell->SetMyPrice(_priceFrag);
        sell->SetMyMaterial(_mat);
    }
}

void PetRockBag::RemoveTile(engine::Ref<engine::Transform> pointToGo) {
    if (Count <= 0 || Count > static_cast<std::int32_t>(localBag.size())) return;
    OpenSpacesInBag += 1;
    auto& slot = localBag[static_cast<std::size_t>(Count - 1)];
    engine::GameObject* item = slot.get();
    slot = nullptr;
    Count -= 1;
    if (!item) return;
    item->transform().setParent(nullptr, true);
    if (auto* sell = item->getComponent<FragmentSell>()) sell->SetDestinyToFragment(std::move(pointToGo));
}
