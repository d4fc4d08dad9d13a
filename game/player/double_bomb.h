// DoubleBomb: a power-up bomb made of several sub-bombs; at launch each sub-bomb gets the bomb power times a
// multiplier, and each then hits on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "game/player/bomb_explosion.h"

namespace game {

class DoubleBomb : public engine::Component {
public:
    static void describe(engine::ComponentType<DoubleBomb>& type);

    /// The sub-bombs inside this power-up bomb.
    std::vector<engine::Ref<BombExplosion>> _myBombs;
    /// Multiplier of the bomb power for each sub-bomb.
    std::int32_t indexMultiplyForce = 1;

    /// Every sub-bomb, in list order, gets the current bomb power × indexMultiplyForce.
    void SetForceToMyBombs();
};

}  // namespace game
