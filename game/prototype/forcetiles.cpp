/*
 * Applies a single impulse to the rigidbody on its own object, and does nothing when there is
 * none.
 */
#include "game/prototype/forcetiles.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"

namespace game {

void forcetiles::describe(engine::ComponentType<forcetiles>& type) { STACKMINE_FIELD(type, force); }

void forcetiles::onStart() {
    rig = gameObject().getComponent<engine::Rigidbody>();
    if (rig) rig->addImpulse(engine::Vec3(0.f, 0.f, -force));
}

}  // namespace game
