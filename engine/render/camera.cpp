/*
 * Turns a camera's transform and lens fields into view and projection matrices, and keeps it
 * registered with the renderer from onEnable until onDisable.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/object/game_object.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"

namespace engine {

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // Code can set the public fields to values that scene validation would refuse, so they are
    // limited here: a field of view of 0 becomes 1 degree.
    float fov = std::clamp(fieldOfView, 1.f, 179.f);
    float nearPlane = std::max(nearClip, 1e-4f);
    // Keeps far beyond near, as the projection divides by their difference: near 0.1 and far 0.05
    // give 0.1001.
    float farPlane = std::max(farClip, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.f ? aspect : 1.f, nearPlane, farPlane);
}

void Camera::onEnable() { world().service<Renderer>().add(*this); }
void Camera::onDisable() {
    // findService may give null, in which case there is no renderer to leave.
    if (auto* r = world().findService<Renderer>()) r->remove(*this);
}

}  // namespace engine

void engine::Camera::describe(ComponentType<Camera>& type) {
    STACKMINE_FIELD(type, fieldOfView);
    STACKMINE_FIELD(type, nearClip);
    STACKMINE_FIELD(type, farClip);
    STACKMINE_FIELD(type, clearColor);
    STACKMINE_FIELD(type, blendTime);
    type.validate([](const Camera& c, engine::ValidationContext& v) {
        if (!(c.fieldOfView > 0.f && c.fieldOfView < 180.f)) v.error("fieldOfView", "must lie between 0 and 180 degrees");
        if (!(c.nearClip > 0.f)) v.error("nearClip", "must be above 0");
        if (!(c.farClip > c.nearClip)) v.error("farClip", "must be beyond nearClip");
        if (!(c.blendTime >= 0.f)) v.error("blendTime", "must not be negative");
    });
}
