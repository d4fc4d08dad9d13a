// PetRockBag: the small fragment bag an animal carries. Fragments that choose the pet promise themselves a place
// (OpenSpacesInBag) before they fly, so two fragments never count on the same last place; the sale area takes
// them out again one by one.
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"
#include "engine/object/transform.h"
#include "engine/render/material.h"
#include "game/resources/bag_properties.h"

namespace game {

class PetRockBag : public BagProperties {
public:
    static void describe(engine::ComponentType<PetRockBag>& type);

    /// The point on the animal under which carried fragments are stacked.
    engine::Ref<engine::Transform> BagTransform;
    /// The bag's capacity.
    std::int32_t _spacesInBagOfPet = 0;
    /// Places not yet promised to a fragment: lowered when a fragment commits to this bag, raised by RemoveTile.
    std::int32_t OpenSpacesInBag = 0;

    /// Capacity from _spacesInBagOfPet; appends that many empty slots and counts the open places.
    void SetSpaces();
    /// Adds one fragment: a copy of `_theTile` worth `_priceFrag`, drawn with `_mat`. Nothing on a full bag.
    void AddTile(const engine::TemplateRef& _theTile, std::int32_t _priceFrag, engine::Ref<engine::Material> _mat);
    /// Sends the top fragment to `pointToGo` (it glides there and is sold); nothing on an empty bag.
    void RemoveTile(engine::Ref<engine::Transform> pointToGo);

protected:
    void onStart() override;
};

}  // namespace game
