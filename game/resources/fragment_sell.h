// FragmentSell: the sale item on every object a bag carries (fragments and gem tokens): what it brings when sold,
// how it looks, and the sale point it glides to once a bag gives it up. A fragment is sold when it enters the money
// area (a coin appears there), a gem token when it enters the gem sale point (its price is credited at once).
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/money_change.h"

namespace game {

class FragmentSell : public engine::Component {
public:
    static void describe(engine::ComponentType<FragmentSell>& type);

    /// Approach rate toward the sale point, fraction of the way per second.
    float _velocityToGoPoint = 1.f;
    /// The renderer SetMyMaterial paints; may be empty.
    engine::Ref<engine::MeshRenderer> _renderer;

    void SetMyPrice(std::int32_t price) { _myPrice = price; }
    /// Whose sale the coin of this item will be (a pet's bag marks its fragments).
    void SetSaleSource(MoneySource source) { saleSource_ = source; }
    /// Gives the renderer `_mat` (an empty material leaves the renderer as it is).
    void SetMyMaterial(engine::Ref<engine::Material> _mat);
    /// From now on the item heads for `_toGo` (an empty transform: it stays where it is).
    void SetDestinyToFragment(engine::Ref<engine::Transform> _toGo) { _pointToGo = std::move(_toGo); }
    /// Money the item brings when sold.
    std::int32_t ReturnValue() const { return _myPrice; }
    const engine::Ref<engine::Transform>& PointToGo() const { return _pointToGo; }

    /// Within this distance of the sale point the glide has ended.
    static constexpr float kArrivalDistance = 0.05f;

protected:
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;


private:
    // A fragment whose glide ended at the sale point without entering a money area: sold at the nearest one, so
    // nothing taken from the bag is lost to a misplaced sale point.
    void SellAtSalePoint();

    std::int32_t _myPrice = 0;
    engine::Ref<engine::Transform> _pointToGo;
    MoneySource saleSource_ = MoneySource::FragmentSale;
};

}  // namespace game
