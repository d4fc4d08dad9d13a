// VirtualCamera: a camera placement that follows one transform and aims at another, smoothly. It moves its own
// object each frame; the live virtual camera (highest priority among the enabled ones, the latest enabled on a
// tie) then places the Camera. Changing targets glides there with the damping; changing the live one blends.
#pragma once

#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {

class VirtualCamera final : public Component {
public:
    static void describe(ComponentType<VirtualCamera>& type);

    // --- scene data ---
    /// Where the camera sits: this transform's position + offset (none: it stays where it is).
    Ref<Transform> follow;
    /// What the camera aims at (none: it keeps its own rotation).
    Ref<Transform> lookAt;
    Vec3 offset{0.f, 10.f, -8.f};  ///< world units, world axes
    /// Seconds for the camera to cover about 63% of the way to a moved or changed target (0: no lag).
    float damping = 0.25f;
    int priority = 10;

    void setFollow(Ref<Transform> target) { follow = target; }
    void setLookAt(Ref<Transform> target) { lookAt = target; }

    /// Moves the object toward its follow and look-at targets by `dt` seconds (called by the renderer service).
    /// The first call after being enabled jumps there.
    void advance(float dt);
    /// The point it is aiming at now (damped).
    Vec3 aimPoint() const { return aim_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    Vec3 aim_{0.f};
    bool placed_ = false;
    std::uint64_t enableOrder_ = 0;
};

}  // namespace engine
