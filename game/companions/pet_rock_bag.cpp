/*
 * Gives the shared bag a pet's fixed capacity and keeps promised places apart from carried
 * fragments. AddTile does not lower OpenSpacesInBag, since the place was already taken when the
 * fragment committed itself.
 */
#include "game/companions/pet_rock_bag.h"

#include "engine/data/registry.h"
#include "game/resources/fragment_sell.h"

namespace game {

void PetRockBag::describe(engine::ComponentType<PetRockBag>& type) {
    type.base<BagProperties>();
    STACKMINE_FIELD(type, BagTransform);
    STACKMINE_FIELD(type, _spacesInBagOfPet);
    type.validate([](const PetRockBag& b, engine::ValidationContext& v) {
        if (!b.BagTransform) v.error("BagTransform", "needs the stacking point for fragments");
        if (b._spacesInBagOfPet < 0 || b._spacesInBagOfPet > kMaxBagSpace)
            v.error("_spacesInBagOfPet", "must be 0.." + std::to_string(kMaxBagSpace) + ", got " +
                                             std::to_string(b._spacesInBagOfPet));
    });
}

void PetRockBag::onStart() {
    // Cleared first because SetSpaces appends its slots to whatever the list holds.
    localBag.clear();
    SetSpaces();
}

void PetRockBag::SetSpaces() {
    SpaceInBag = _spacesInBagOfPet;
    CrateInitialList(SpaceInBag);
    // With 3 places and 1 fragment aboard, 2 are open.
    OpenSpacesInBag = SpaceInBag - Count;
}

void PetRockBag::AddTile(const engine::TemplateRef& _theTile, std::int32_t _priceFrag,
                         engine::Ref<engine::Material> _mat) {
    if (engine::GameObject* item = AddItem(_theTile, BagTransform.get(), _priceFrag, std::move(_mat)))
        if (auto* sell = item->getComponent<FragmentSell>()) sell->SetSaleSource(MoneySource::PetCoin);
}

void PetRockBag::RemoveTile(engine::Ref<engine::Transform> pointToGo) {
    // Reopens a place only when a fragment really left; otherwise calls on an empty bag would push
    // the count past the capacity.
    if (RemoveItem(std::move(pointToGo))) OpenSpacesInBag += 1;
}

}  // namespace game
