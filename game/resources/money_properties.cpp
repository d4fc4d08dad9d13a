/*
 * Carries a coin to the player and pays it out. Entering the trigger only stores the player's
 * transform; onUpdate then glides toward it, reading its position anew each frame so a moving
 * player is followed. Payment waits for body contact, which also destroys the coin.
 */
#include "game/resources/money_properties.h"

#include "engine/data/registry.h"
#include "engine/object/math.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/economy/economy_manager.h"
#include "game/guidance/tutorial.h"
#include "game/player/player.h"

namespace game {

void MoneyProperties::describe(engine::ComponentType<MoneyProperties>& type) {
    STACKMINE_FIELD(type, _velocity);
    STACKMINE_FIELD(type, _value);
    type.validate([](const MoneyProperties& m, engine::ValidationContext& v) {
        // The negated test rejects NaN too, which a plain <= 0 would let through.
        if (!(m._velocity > 0.f)) v.error("_velocity", "must be positive, or the coin never reaches the player");
    });
}

void MoneyProperties::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& who = other.bodyObject();
    if (who.getComponent<Player>()) _playerPosition = &who.transform();
}

void MoneyProperties::onUpdate() {
    engine::Transform* target = _playerPosition.get();
    if (!target) return;
    // At _velocity 10 a frame of 0.02 s covers 0.2 of the remaining way. Frames of 0.1 s or longer
    // are capped at 1, so the coin cannot overshoot.
    transform().setPosition(engine::slerpVectors(transform().position(), target->position(),
                                                 engine::clamp01(_velocity * engine::Time::deltaTime())));
}

void MoneyProperties::onContact(engine::Collider& other) {
    // Credited once, even when two bodies touch it in the same step.
    if (gameObject().destroyRequested()) return;
    if (!other.bodyObject().getComponent<Player>()) return;
    if (EconomyManager* economy = EconomyManager::Instance.get()) economy->Earn(_value, source_, transform().position());
    Tutorial::AnnounceTutorialStep(3);
    // This request is what the check at the top finds on a second contact.
    world().destroy(gameObject());
}

}  // namespace game
