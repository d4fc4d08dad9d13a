/*
 * Spins an object every frame and bobs it between two fixed heights. The bob is a chain of tweens:
 * MoveUp and MoveDown each start one through moveTo() and name the other as the next step. onStart
 * has to set both ends before it starts the chain.
 */
#include "game/guidance/arrow_rotation.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/object/transform.h"
#include "engine/object/world.h"
#include "engine/time/tween.h"

namespace game {

void ArrowRotation::describe(engine::ComponentType<ArrowRotation>& type) {
    STACKMINE_FIELD(type, _rotateSpeed);
    STACKMINE_FIELD(type, _movementSpeed);
    STACKMINE_FIELD(type, _distance);
    type.validate([](const ArrowRotation& a, engine::ValidationContext& v) {
        if (!(a._movementSpeed > 0.f)) v.error("_movementSpeed", "must be positive");
    });
}

void ArrowRotation::onStart() {
    const engine::Vec3 p = transform().position();
    _upPosition = p + engine::Vec3(0.f, _distance, 0.f);
    _downPosition = p - engine::Vec3(0.f, _distance, 0.f);
    MoveUp();
}

void ArrowRotation::onUpdate() {
    const float degrees = _rotateSpeed * world().clock().deltaTime();
    // Multiplying on the right turns it about its own up axis, so a tilted marker stays tilted as
    // it spins.
    transform().setRotation(transform().rotation() * glm::angleAxis(glm::radians(degrees), engine::kUp));
}

void ArrowRotation::MoveUp() { moveTo(_upPosition, &ArrowRotation::MoveDown); }

void ArrowRotation::MoveDown() { moveTo(_downPosition, &ArrowRotation::MoveUp); }

void ArrowRotation::moveTo(engine::Vec3 end, void (ArrowRotation::*next)()) {
    // A frame time of 0 (a paused or first frame) would give a tween that ends at once and a bob that never waits.
    const float frame = std::max(world().clock().deltaTime(), 1e-3f);
    // The callback may run after the component is gone, so it holds a Ref and checks it before
    // starting the next half.
    engine::Ref<ArrowRotation> self(this);
    // At 1/60 s a frame, the default 40 gives about 0.67 s for a half; a larger value makes the
    // bob slower.
    world().tweens().moveTo(transform(), end, _movementSpeed * frame).onComplete([self, next] {
        if (self) (self.get()->*next)();
    });
}

}  // namespace game
