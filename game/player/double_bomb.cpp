#include "game/player/double_bomb.h"

#include "engine/data/registry.h"
#include "game/economy/upgrade_manager.h"

STACKMINE_COMPONENT(DoubleBomb) {
    type.field("_myBombs", &DoubleBomb::_myBombs);
    type.field("indexMultiplyForce", &DoubleBomb::indexMultiplyForce);
}

void DoubleBomb::SetForceToMyBombs() {
    std::int32_t power = UpgradeManager::Instance ? UpgradeManager::Instance->GetBombPower() : 0;
    for (auto& bomb : _myBombs)
        if (bomb) bomb->SetBombForce(power * indexMultiplyForce);
}
