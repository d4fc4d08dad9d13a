/*
 * Turns a camera's transform and lens fields into the view and projection matrices, and signs the
 * camera on and off with the Renderer service as it is enabled and disabled. Both slopes and
 * projectionMatrix ask the same helper whether the picture is narrower than the reference, so the
 * view edges and the matrix switch to the off-centre form together.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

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

namespace {
// A reference of 0 turns the feature off. An aspect of 0, below 0 or NaN also gives false, which
// leaves the callers' own fallback to 1 in charge.
bool narrowerThanReference(float aspect, float reference) { return reference > 0.f && aspect > 0.f && aspect < reference; }
}  // namespace

Camera::Slopes Camera::slopes(float aspect) const {
    if (!(aspect > 0.f)) aspect = 1.f;
    const float tanY = std::tan(glm::radians(std::clamp(fieldOfView, 1.f, 179.f)) * 0.5f);
    if (!narrowerThanReference(aspect, referenceAspect)) return {-tanY * aspect, tanY * aspect, -tanY, tanY};
    // The reference picture's width, and as much more height as the screen has, all of it added at the top.
    const float tanX = tanY * referenceAspect;
    // With a 60 degree field, reference 0.5625 and aspect 0.45, tanY is 0.577 and tanX 0.325, so
    // top becomes 0.866 while bottom stays -0.577. At aspect equal to the reference, top comes out
    // as tanY, so the framing does not jump at the switch.
    return {-tanX, tanX, -tanY, 2.f * tanX / aspect - tanY};
}

Mat4 Camera::projectionMatrix(float aspect) const {
    float fov = std::clamp(fieldOfView, 1.f, 179.f);
    float nearPlane = std::max(nearClip, 1e-4f);
    // Far is kept slightly beyond near, since the depth terms divide by their difference.
    float farPlane = std::max(farClip, nearPlane * 1.001f);
    if (!narrowerThanReference(aspect, referenceAspect))
        return glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.f ? aspect : 1.f, nearPlane, farPlane);
    // An off-centre frustum, written out: GLM 0.9.9's frustumLH_NO has the off-centre terms' signs of the
    // right-handed form, which would move the extra height to the bottom.
    const Slopes s = slopes(aspect);
    Mat4 m(0.f);
    m[0][0] = 2.f / (s.right - s.left);
    m[1][1] = 2.f / (s.top - s.bottom);
    m[2][0] = -(s.right + s.left) / (s.right - s.left);
    m[2][1] = -(s.top + s.bottom) / (s.top - s.bottom);
    m[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    // Clip w becomes the view depth z, so a point at x = s.right * z lands on 1 after the divide.
    m[2][3] = 1.f;
    m[3][2] = -2.f * farPlane * nearPlane / (farPlane - nearPlane);
    return m;
}

void Camera::onEnable() { world().service<Renderer>().add(*this); }
void Camera::onDisable() {
    // The renderer may already be gone when the world is torn down, so a missing service is
    // accepted here, unlike in onEnable.
    if (auto* r = world().findService<Renderer>()) r->remove(*this);
}

}  // namespace engine

void engine::Camera::describe(ComponentType<Camera>& type) {
    STACKMINE_FIELD(type, fieldOfView);
    STACKMINE_FIELD(type, nearClip);
    STACKMINE_FIELD(type, farClip);
    STACKMINE_FIELD(type, clearColor);
    STACKMINE_FIELD(type, blendTime);
    STACKMINE_FIELD(type, referenceAspect);
    type.validate([](const Camera& c, engine::ValidationContext& v) {
        // The checks are written as a negated "is valid", so NaN, which fails any comparison, is
        // reported as well.
        if (!(c.fieldOfView > 0.f && c.fieldOfView < 180.f)) v.error("fieldOfView", "must lie between 0 and 180 degrees");
        if (!(c.nearClip > 0.f)) v.error("nearClip", "must be above 0");
        if (!(c.farClip > c.nearClip)) v.error("farClip", "must be beyond nearClip");
        if (!(c.blendTime >= 0.f)) v.error("blendTime", "must not be negative");
        if (!(c.referenceAspect >= 0.f && c.referenceAspect < 100.f))
            v.error("referenceAspect", "must be a width / height ratio, or 0 for none");
    });
}
