/*
 * Gives its power-up to the first touching body that has an AutomaticAtack, then destroys itself.
 */
#include "game/player/power_up_prop.h"

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "game/player/automatic_atack.h"

namespace game {

void PowerUpProp::describe(engine::ComponentType<PowerUpProp>& type) {
    STACKMINE_FIELD(type, _myPowerUp);
    STACKMINE_FIELD(type, _haveTime);
    STACKMINE_FIELD(type, _myTime);
    type.validate([](const PowerUpProp& p, engine::ValidationContext& v) {
        // An empty template is reported here because onContact passes it on without checking it.
        if (!p._myPowerUp) v.error("_myPowerUp", "needs the power-up bomb template to hand over");
    });
}

void PowerUpProp::onContact(engine::Collider& other) {
    // Picked up once, even when two bodies touch it in the same step.
    if (gameObject().destroyRequested()) return;
    auto* attack = other.bodyObject().getComponent<AutomaticAtack>();
    // Bodies without the attack component leave the prop in place for a later contact.
    if (!attack) return;
    attack->ChangePowerUpState(true, _myPowerUp, _haveTime, _myTime);
    world().destroy(gameObject());
}

}  // namespace game
