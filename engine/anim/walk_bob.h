// WalkBob: the walk of a character without a skeleton: its visual bobs up and down with each step and leans
// forward, both growing with the speed the game reports (a float parameter, or a bool for "walking or not").
#pragma once

#include "engine/anim/procedural_animation.h"

namespace engine {

class WalkBob final : public PoseAnimation {
public:
    static void describe(ComponentType<WalkBob>& type);

    // --- scene data ---
    std::string parameter = "velocity";  ///< float parameter: speed in world units per second
    std::string moveParameter;           ///< bool parameter that, when true, counts as full speed ("" = none)
    float fullSpeed = 5.f;               ///< speed (units/s) at which bob and lean are full
    float amplitude = 0.08f;             ///< height of a step at full speed (world units)
    float frequency = 2.5f;              ///< steps per second at full speed
    float leanAngle = 8.f;               ///< forward lean at full speed (degrees, about the local x axis)
    float response = 0.12f;              ///< seconds to follow a speed change (smoothing; 0: at once)

    /// 0..1: how much of a full-speed walk shows now (after smoothing).
    float weight() const { return weight_; }

protected:
    bool evaluate(const Animator& a, float dt, PoseOffset& offset) override;

private:
    float weight_ = 0.f;
    float phase_ = 0.f;  // in steps
};

}  // namespace engine
