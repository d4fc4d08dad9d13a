#include "game/resources/tile_frag_movement.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/time/random.h"

namespace game {

void TileFragMovement::describe(engine::ComponentType<TileFragMovement>& type) {
    STACKMINE_FIELD(type, _velocity);
    STACKMINE_FIELD(type, _altura);
}

void TileFragMovement::onStart() { _playerPosition = nullptr; }

void TileFragMovement::Jumping() {
    engine::Vec3 p = transform().position();
    float a = engine::Random::range(-1.f, 1.f);
    float b = engine::Random::range(0.8f, 1.2f);
    // A pooled object may come back while its last hop is still running; that hop must not pull it away.
    world().tweens().killAll(transform());
    world().tweens().jumpTo(transform(), {p.x + a, _altura, p.z - b}, kJumpHeight, 1, kJumpDuration);
}

void TileFragMovement::onUpdate() {
    engine::Transform* target = _playerPosition.get();
    if (!target) return;
    float f = std::clamp(_velocity * world().clock().deltaTime(), 0.f, 1.f);
    engine::Vec3 p = transform().position();
    transform().setPosition(p + (target->position() - p) * f);
}

}  // namespace game
