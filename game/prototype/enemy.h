// Enemy: a prototype enemy. While enabled it is in the EnemyManager's register and hears the game state, which it
// only writes to the diagnostic log.
#pragma once

#include <cstddef>

#include "engine/object/component.h"
#include "game/core/game_state.h"

namespace game {

class Enemy : public engine::Component {
public:
    static void describe(engine::ComponentType<Enemy>& type);

    void EnemyChangeGameState(GameState state);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    std::size_t subscription_ = 0;
    bool subscribed_ = false;
};

}  // namespace game
