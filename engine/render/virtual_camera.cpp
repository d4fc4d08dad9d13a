/*
 * Eases a position and an aim point toward their targets, then derives the rotation from the two.
 * Enabling registers the component with the renderer and makes the next step a jump; disabling
 * unregisters it.
 */
#include "engine/render/virtual_camera.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"

namespace engine {

void VirtualCamera::advance(float dt) {
    Transform& t = transform();
    Transform* followed = follow.get();
    Transform* aimed = lookAt.get();
    Vec3 position = t.position();
    Vec3 desired = followed ? followed->position() + offset : position;
    Vec3 target = aimed ? aimed->position() : aim_;
    if (!placed_ || damping <= 0.f) {
        position = desired;
        aim_ = aimed ? target : position + t.forward();
        placed_ = true;
    } else {
        // Exponential approach: the same glide whatever the frame rate.
        float k = 1.f - std::exp(-std::max(dt, 0.f) / damping);
        // With damping 0.25 and dt 0.25, k is 1 - e^-1, about 0.63. It never exceeds 1, so a long
        // frame cannot overshoot.
        position += (desired - position) * k;
        if (aimed) aim_ += (target - aim_) * k;
    }
    Quat rotation = aimed ? lookRotation(aim_ - position) : t.rotation();
    // An aim point on top of the camera gives no direction, so the old rotation stays.
    if (aimed && glm::length(aim_ - position) < 1e-5f) rotation = t.rotation();
    t.setPositionAndRotation(position, rotation);
    // Keeps the aim point ahead of the camera, so a look-at target set later is glided to from the
    // current view.
    if (!aimed) aim_ = position + t.forward();
}

void VirtualCamera::onEnable() {
    placed_ = false;
    world().service<Renderer>().add(*this);
}
void VirtualCamera::onDisable() {
    if (auto* r = world().findService<Renderer>()) r->remove(*this);
}

}  // namespace engine

void engine::VirtualCamera::describe(ComponentType<VirtualCamera>& type) {
    STACKMINE_FIELD(type, follow);
    STACKMINE_FIELD(type, lookAt);
    STACKMINE_FIELD(type, offset);
    STACKMINE_FIELD(type, damping);
    STACKMINE_FIELD(type, priority);
    // The negated comparison also refuses NaN.
    type.validate([](const VirtualCamera& c, engine::ValidationContext& v) {
        if (!(c.damping >= 0.f)) v.error("damping", "must not be negative");
    });
}
