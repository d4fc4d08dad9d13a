/*
 * Moves its object each update by a share of the local distance still left.
 */
#include "game/player/special_bomb_movement.h"

#include "engine/data/registry.h"
#include "engine/object/transform.h"
#include "engine/time/clock.h"

namespace game {

void SpecialBombMovement::describe(engine::ComponentType<SpecialBombMovement>& type) {
    STACKMINE_FIELD(type, _positionToGo);
    STACKMINE_FIELD(type, _TrajectoryTime);
}

void SpecialBombMovement::onUpdate() {
    // The clamp keeps a long frame from overshooting: rate 5 over 0.5 s gives 2.5, cut to 1, which
    // lands on the target.
    float fraction = engine::clamp01(_TrajectoryTime * engine::Time::deltaTime());
    engine::Vec3 at = transform().localPosition();
    transform().setLocalPosition(at + (_positionToGo - at) * fraction);
}

}  // namespace game
