/*
 * Turns trigger events of colliders whose object carries a Player into UIManager calls, handing
 * over this area's transform on entry; other colliders, or no UIManager instance, change nothing.
 */
#include "game/economy/upgrade_area.h"

#include "engine/data/registry.h"
#include "engine/physics/collider.h"
#include "game/economy/ui_manager.h"
#include "game/player/player.h"

namespace game {

void UpgradeArea::describe(engine::ComponentType<UpgradeArea>&) {}

void UpgradeArea::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().getComponent<Player>() && UIManager::Instance) UIManager::Instance->SetVisibleUpdateAt(transform());
}

void UpgradeArea::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().getComponent<Player>() && UIManager::Instance) UIManager::Instance->SetInvisibleUpdate();
}

}  // namespace game
