#include "game/player/self_destruction.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/time/clock.h"

STACKMINE_COMPONENT(SelfDestruction) { type.field("_timeToDestruct", &SelfDestruction::_timeToDestruct); }

void SelfDestruction::onUpdate() {
    _timeToDestruct -= engine::Time::deltaTime();
    if (_timeToDestruct <= 0.f && !gameObject().destroyRequested()) world().destroy(gameObject());
}
