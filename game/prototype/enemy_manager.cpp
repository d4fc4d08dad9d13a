/*
 * Holds references to enemies that add and remove themselves as they are enabled and disabled. The
 * list exists only after onCreate; before that, adding and removing do nothing.
 */
#include "game/prototype/enemy_manager.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "game/prototype/enemy.h"

namespace game {

void EnemyManager::describe(engine::ComponentType<EnemyManager>&) {}

void EnemyManager::onCreate() {
    Singleton<EnemyManager>::onCreate();
    _enemies.emplace();
}

void EnemyManager::AddEnemies(Enemy& enemy) {
    if (!_enemies) return;
    if (std::find(_enemies->begin(), _enemies->end(), engine::Ref<Enemy>(&enemy)) == _enemies->end())
        _enemies->emplace_back(&enemy);
}

void EnemyManager::RemoveEnemy(Enemy& enemy) {
    if (_enemies) std::erase(*_enemies, engine::Ref<Enemy>(&enemy));
}

// Before creation this is false, but an existing list that no enemy has joined yet already gives
// true.
bool EnemyManager::AllEnemiesHasDied() const { return _enemies && _enemies->empty(); }

}  // namespace game
