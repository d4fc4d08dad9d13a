// BombFromFabric: a bomb the factory made, flying to a character's bag. Once within half a unit of the stacking
// point it is handed to the bag, which stacks it (or destroys it when full); then it does nothing more itself.
#pragma once

#include <string>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace game {

class BombFromFabric : public engine::Component {
public:
    static void describe(engine::ComponentType<BombFromFabric>& type);

    /// Distance to the stacking point at which the bomb is delivered, world units.
    static constexpr float kDeliveryDistance = 0.5f;

    /// Approach rate: fraction of the remaining way per second (spherical glide about the world origin).
    float _velocity = 2.f;

    /// Sends the bomb to `_Tplayer` (the bag's stacking point) of the character `player`.
    void SetPlayer(engine::Ref<engine::Transform> _Tplayer, engine::Ref<engine::GameObject> player);
    /// True while the bomb is still on its way.
    bool Flying() const { return static_cast<bool>(_playertransform); }


protected:
    void onUpdate() override;

private:
    engine::Ref<engine::Transform> _playertransform;
    engine::Ref<engine::GameObject> _player;
};

}  // namespace game
