#include "game/prototype/atack_bomb.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/prototype/tile_life.h"

namespace game {

void atackBomb::describe(engine::ComponentType<atackBomb>&) {}

void atackBomb::onCreate() {
    // A bomb nobody aimed stays where it was made instead of heading for the world's origin.
    tilePosition = transform().position();
}

void atackBomb::SetPosition(const engine::Transform& tile) { tilePosition = tile.position() + engine::Vec3(0.f, 0.1f, 0.f); }

void atackBomb::onUpdate() {
    const engine::Vec3 at = transform().position();
    transform().setPosition(at + (tilePosition - at) * engine::clamp01(kApproachRate * engine::Time::deltaTime()));
}

void atackBomb::onTriggerEnter(engine::Collider& other) {
    // One tile per bomb, even when it touches two in the same step.
    if (gameObject().destroyRequested()) return;
    tileLife* tile = other.gameObject().getComponent<tileLife>();
    if (!tile) return;
    tile->life -= 1;
    world().destroy(gameObject());
}

}  // namespace game
