/*
 * Carries gem tokens as switched-off children of the bag and releases them one per call, newest
 * first. AddGem sets price and look before hiding the token. RemoveGems switches it on, unparents
 * it and gives its FragmentSell the destination, which starts the glide.
 */
#include "game/resources/gem_bag.h"

#include "engine/data/registry.h"
#include "game/resources/fragment_sell.h"

namespace game {

void GemBag::describe(engine::ComponentType<GemBag>& type) {
    STACKMINE_FIELD(type, listOfGems);
}

void GemBag::AddGem(engine::Ref<engine::GameObject> _gem, std::int32_t _price, engine::Ref<engine::Material> mat) {
    engine::GameObject* gem = _gem.get();
    if (!gem) return;
    gem->transform().setParent(&transform(), false);
    gem->transform().setLocalPosition({0.f, 0.f, 0.f});
    if (auto* sell = gem->getComponent<FragmentSell>()) {
        sell->SetMyMaterial(mat);
        sell->SetMyPrice(_price);
    }
    gem->setActive(false);
    listOfGems.push_back(gem);
}

void GemBag::RemoveGems(engine::Ref<engine::Transform> PointToGo) {
    if (listOfGems.empty()) return;
    engine::GameObject* gem = listOfGems.back().get();
    listOfGems.pop_back();
    // A token destroyed while carried (it lives under the character) leaves only its entry.
    if (!gem) return;
    gem->setActive(true);
    // Detached so that the carrier's movement no longer drags the token along on its way to the
    // sale point.
    gem->transform().setParent(nullptr, true);
    if (auto* sell = gem->getComponent<FragmentSell>()) sell->SetDestinyToFragment(PointToGo);
}

}  // namespace game
