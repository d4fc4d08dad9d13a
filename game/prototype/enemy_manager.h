// EnemyManager: the prototype's register of enemies, a scene-wide single instance.
#pragma once

#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "game/core/singleton.h"

namespace game {

class Enemy;

class EnemyManager : public Singleton<EnemyManager> {
public:
    static void describe(engine::ComponentType<EnemyManager>& type);

    /// Adds the enemy unless it is held already.
    void AddEnemies(Enemy& enemy);
    void RemoveEnemy(Enemy& enemy);
    /// True when the register exists (from the manager's creation on) and is empty.
    bool AllEnemiesHasDied() const;
    std::size_t EnemyCount() const { return _enemies ? _enemies->size() : 0; }

protected:
    void onCreate() override;

private:
    std::optional<std::vector<engine::Ref<Enemy>>> _enemies;
};

}  // namespace game
