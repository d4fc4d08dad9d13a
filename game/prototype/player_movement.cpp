/*
 * Turns joystick input into rigidbody velocity and facing each frame. Trigger events only change
 * tempVelocity, which the next onUpdate multiplies with the stick, so a belt changes the speed
 * without touching the body directly.
 */
#include "game/prototype/player_movement.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/object/transform.h"
#include "engine/physics/collider.h"
#include "engine/time/clock.h"
#include "game/prototype/bomb_local.h"

namespace game {

void playerMovement::describe(engine::ComponentType<playerMovement>& type) {
    STACKMINE_FIELD(type, _fl);
    STACKMINE_FIELD(type, ani);
    STACKMINE_FIELD(type, speed);
    STACKMINE_FIELD(type, rotationSpeed);
    STACKMINE_FIELD(type, bm);
    type.validate([](const playerMovement& p, engine::ValidationContext& v) {
        // The negated comparison also rejects NaN.
        if (!(p.speed > 0.f)) v.error("speed", "must be positive");
        if (!(p.rotationSpeed > 0.f)) v.error("rotationSpeed", "must be positive");
    });
}

void playerMovement::onStart() {
    rig = gameObject().getComponent<engine::Rigidbody>();
    // Until this runs the walking speed is 0.
    tempVelocity = speed;
}

void playerMovement::onUpdate() {
    if (!rig) return;
    const engine::Vec3 current = rig->velocity();
    // Read before the new velocity is set, so the animator sees the speed the body really had,
    // including any falling.
    if (ani) ani->SetFloat("vel", glm::length(current));
    const float h = _fl ? _fl->Horizontal() : 0.f;
    const float v = _fl ? _fl->Vertical() : 0.f;
    // The stick maps to world x and z, whatever the character's facing: half deflection at speed 5
    // gives 2.5.
    const engine::Vec3 velocity(h * tempVelocity, current.y, v * tempVelocity);
    rig->setVelocity(velocity);
    // Only the steering turns the character: looking along a falling or resting body's vertical speed would
    // tip it over.
    const engine::Vec3 steer(velocity.x, 0.f, velocity.z);
    // A near-zero vector has no direction to look along, so the last facing is kept. The limit is
    // on the squared length, which means a speed of about 0.00001.
    if (glm::dot(steer, steer) < 1e-10f) return;
    // At 720 degrees per second, a frame of 1/60 s turns the character by at most 12 degrees.
    transform().setRotation(engine::rotateTowards(transform().rotation(), engine::lookRotation(steer, engine::kUp),
                                                  rotationSpeed * engine::Time::deltaTime()));
}

void playerMovement::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag(kBeltTag)) tempVelocity = 2.f * speed;
}

void playerMovement::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().compareTag(kBeltTag)) tempVelocity = speed;
}

}  // namespace game
