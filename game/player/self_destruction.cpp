/*
 * Counts its own field down by frame time and requests destruction at zero.
 */
#include "game/player/self_destruction.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/time/clock.h"

namespace game {

void SelfDestruction::describe(engine::ComponentType<SelfDestruction>& type) {
    STACKMINE_FIELD(type, _timeToDestruct);
}

void SelfDestruction::onUpdate() {
    _timeToDestruct -= engine::Time::deltaTime();
    // The field keeps falling below zero, so the check prevents a repeated request.
    if (_timeToDestruct <= 0.f && !gameObject().destroyRequested()) world().destroy(gameObject());
}

}  // namespace game
