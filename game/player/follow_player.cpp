#include "game/player/follow_player.h"

#include "engine/data/registry.h"

STACKMINE_COMPONENT(FollowPlayer) {
    type.field("_playerPosition", &FollowPlayer::_playerPosition);
    type.field("Offset", &FollowPlayer::Offset);
}

void FollowPlayer::onUpdate() {
    if (!_playerPosition) return;
    transform().setPosition(_playerPosition->position() + Offset);
}
