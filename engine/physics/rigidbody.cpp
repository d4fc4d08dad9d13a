/*
 * Keeps a body's settings and velocities in its own fields and mirrors them into the simulation
 * while entry_ is set. Enabling registers the body with the physics state; disabling or destroying
 * it takes it out. The setters store a value before they tell the state, so what is set while the
 * body is out of the world is kept. Velocities are read from Bullet while the body is registered
 * and from the fields otherwise.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_state.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

void warn(const Rigidbody& r, const std::string& what) {
    log::warning("physics: " + what + " on the body of " + r.gameObject().name() + " refused");
}

}  // namespace

// Removal goes through the entry's own state pointer, so destruction needs no world or service
// lookup; a body that is out of the world has no entry and is skipped.
Rigidbody::~Rigidbody() {
    if (entry_) entry_->state->removeBody(*this);
}

void Rigidbody::onEnable() { world().service<PhysicsWorld>().state_->addBody(*this); }

void Rigidbody::onDisable() {
    if (entry_) entry_->state->removeBody(*this);
}

void Rigidbody::changed() {
    if (entry_) entry_->state->bodyChanged(*this, false);
}

void Rigidbody::setMass(float kilograms) {
    // The negated comparison also catches NaN, which compares false with everything; infinity
    // passes it and is caught by isfinite. A refused value leaves the old mass in place.
    if (!(kilograms > 0.f) || !std::isfinite(kilograms)) {
        warn(*this, "mass " + std::to_string(kilograms));
        return;
    }
    mass_ = kilograms;
    changed();
}

void Rigidbody::setIsKinematic(bool kinematic) {
    // Setting the same mode again returns here, so a call that changes nothing does not zero the
    // velocities.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    velocity_ = angularVelocity_ = Vec3(0.f);
    if (entry_) entry_->state->bodyChanged(*this, true);
}

void Rigidbody::setUseGravity(bool use) {
    useGravity_ = use;
    changed();
}

void Rigidbody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    changed();
}

void Rigidbody::setDrag(float drag) {
    if (!(drag >= 0.f) || !std::isfinite(drag)) {
        warn(*this, "drag " + std::to_string(drag));
        return;
    }
    drag_ = drag;
    changed();
}

void Rigidbody::setAngularDrag(float drag) {
    if (!(drag >= 0.f) || !std::isfinite(drag)) {
        warn(*this, "angular drag " + std::to_string(drag));
        return;
    }
    angularDrag_ = drag;
    changed();
}

Vec3 Rigidbody::velocity() const { return entry_ ? toVec3(entry_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(Vec3 velocity) {
    if (!finite(velocity)) {
        warn(*this, "a non-finite velocity");
        return;
    }
    velocity_ = velocity;
    if (entry_ && !isKinematic_) entry_->body->setLinearVelocity(toBt(velocity));
}

Vec3 Rigidbody::angularVelocity() const {
    return entry_ ? toVec3(entry_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 velocity) {
    if (!finite(velocity)) {
        warn(*this, "a non-finite angular velocity");
        return;
    }
    // With rotation frozen, a spin of (0, 2, 0) is stored and sent as zero.
    angularVelocity_ = freezeRotation_ ? Vec3(0.f) : velocity;
    if (entry_ && !isKinematic_) entry_->body->setAngularVelocity(toBt(angularVelocity_));
}

void Rigidbody::addForce(Vec3 force) {
    if (!finite(force)) {
        warn(*this, "a non-finite force");
        return;
    }
    if (entry_ && !isKinematic_) entry_->body->applyCentralForce(toBt(force));
}

void Rigidbody::addImpulse(Vec3 impulse) {
    if (!finite(impulse)) {
        warn(*this, "a non-finite impulse");
        return;
    }
    if (isKinematic_) return;
    if (entry_) {
        entry_->body->applyCentralImpulse(toBt(impulse));
    } else {
        // Out of the world there is no Bullet body, so the impulse becomes speed here: 10 kg ×
        // units/s on 2 kg adds 5 units/s to the stored velocity.
        velocity_ += impulse / mass_;
    }
}

}  // namespace engine

// --- scene data ---
// The loader sets these fields before the body joins the world; the setters are for code.

void engine::Rigidbody::describe(ComponentType<Rigidbody>& type) {
    STACKMINE_FIELD(type, mass_);
    STACKMINE_FIELD(type, isKinematic_);
    STACKMINE_FIELD(type, useGravity_);
    STACKMINE_FIELD(type, freezeRotation_);
    STACKMINE_FIELD(type, drag_);
    STACKMINE_FIELD(type, angularDrag_);
    type.validate([](const Rigidbody& r, ValidationContext& v) {
        if (!(r.mass() > 0.f)) v.error("mass", "must be positive");
        if (!(r.drag() >= 0.f)) v.error("drag", "must not be negative");
        if (!(r.angularDrag() >= 0.f)) v.error("angularDrag", "must not be negative");
    });
}
