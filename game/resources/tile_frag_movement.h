// TileFragMovement: how a dropped fragment or gem moves: the hop out of the broken tile, and the flight toward
// the bag that claimed it, closing a fixed share of the remaining way each second.
#pragma once

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/transform.h"

namespace game {

class TileFragMovement : public engine::Component {
public:
    static void describe(engine::ComponentType<TileFragMovement>& type);

    /// Duration of the hop, seconds, and how high it rises, world units.
    static constexpr float kJumpDuration = 0.5f;
    static constexpr float kJumpHeight = 2.f;

    /// Flight target; empty: the object stays where it is.
    engine::Ref<engine::Transform> _playerPosition;
    /// Approach rate: fraction of the remaining way covered per second.
    float _velocity = 1.f;
    /// World height at which the hop lands.
    float _altura = 0.3f;

    /// Hops from where the object is to a spot up to 1 unit to either side and 0.8 to 1.2 toward −z, landing at
    /// height _altura.
    void Jumping();


protected:
    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
