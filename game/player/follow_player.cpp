/*
 * Sets its object's position anew each update from the followed transform.
 */
#include "game/player/follow_player.h"

#include "engine/data/registry.h"

namespace game {

void FollowPlayer::describe(engine::ComponentType<FollowPlayer>& type) {
    STACKMINE_FIELD(type, _playerPosition);
    STACKMINE_FIELD(type, Offset);
}

void FollowPlayer::onUpdate() {
    if (!_playerPosition) return;
    // The offset is simply added: target (2, 0, 3) and offset (0, 5, -4) give (2, 5, -1).
    transform().setPosition(_playerPosition->position() + Offset);
}

}  // namespace game
