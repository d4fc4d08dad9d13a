/*
 * Hands one force, bomb power times multiplier, to each sub-bomb still present: power 3 and
 * multiplier 2 give 6.
 */
#include "game/player/double_bomb.h"

#include "engine/data/registry.h"
#include "game/economy/upgrade_manager.h"

namespace game {

void DoubleBomb::describe(engine::ComponentType<DoubleBomb>& type) {
    STACKMINE_FIELD(type, _myBombs);
    STACKMINE_FIELD(type, indexMultiplyForce);
}

void DoubleBomb::SetForceToMyBombs() {
    // With no upgrade manager the force becomes 0.
    std::int32_t power = UpgradeManager::Instance ? UpgradeManager::Instance->GetBombPower() : 0;
    for (auto& bomb : _myBombs)
        if (bomb) bomb->SetBombForce(power * indexMultiplyForce);
}

}  // namespace game
