/*
 * Ties both registrations, the manager's list and the game state event, to being enabled, so each
 * onEnable is undone by the next onDisable.
 */
#include "game/prototype/enemy.h"

#include "engine/data/registry.h"
#include "engine/object/log.h"
#include "game/core/game_manager.h"
#include "game/prototype/enemy_manager.h"

namespace game {

void Enemy::describe(engine::ComponentType<Enemy>&) {}

void Enemy::onEnable() {
    // A scene without the register (or one torn down before it) still runs its enemies.
    if (EnemyManager* manager = EnemyManager::Instance.get()) manager->AddEnemies(*this);
    // The callback captures this, so it must not outlive the enemy; onDisable removes it using the
    // id kept here.
    subscription_ = GameManager::OnGameStateChange.subscribe(*this, [this](GameState s) { EnemyChangeGameState(s); });
    subscribed_ = true;
}

void Enemy::onDisable() {
    if (EnemyManager* manager = EnemyManager::Instance.get()) manager->RemoveEnemy(*this);
    // The flag is needed because subscription_ starts at 0, which alone does not say whether a
    // subscription exists.
    if (subscribed_) GameManager::OnGameStateChange.unsubscribe(subscription_);
    subscribed_ = false;
}

void Enemy::EnemyChangeGameState(GameState state) {
    engine::log::debug(state == GameState::Game ? "Do Stuff" : "Do nothing");
}

}  // namespace game
