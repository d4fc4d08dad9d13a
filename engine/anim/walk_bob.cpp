/*
 * Smooths the animator's speed into a weight from 0 to 1 that scales the height of the bob, its
 * pace and the lean together. weight_ and phase_ carry over from frame to frame, and evaluate
 * reports idle once the weight is down to 0.
 */
#include "engine/anim/walk_bob.h"

#include <cmath>
#include <numbers>

#include "engine/data/registry.h"
#include "engine/object/math.h"

namespace engine {

bool WalkBob::evaluate(const Animator& a, float dt, PoseOffset& offset) {
    float speed = a.GetFloat(parameter);
    if (!std::isfinite(speed)) speed = 0.f;
    // The sign is dropped: with fullSpeed 5 a speed of 2.5 or -2.5 gives 0.5.
    float goal = fullSpeed > 0.f ? clamp01(std::abs(speed) / fullSpeed) : 0.f;
    if (!moveParameter.empty() && a.GetBool(moveParameter)) goal = 1.f;

    // Exponential smoothing: frame-rate independent, never overshoots.
    weight_ = response > 0.f ? goal + (weight_ - goal) * std::exp(-dt / response) : goal;
    // The exponential only creeps towards its goal; without this snap the animation would stay
    // busy long after the character stopped.
    if (std::abs(weight_ - goal) < 1e-3f) weight_ = goal;
    if (weight_ <= 0.f) {
        // The next walk starts at the bottom of a step, at rest height.
        phase_ = 0.f;
        return false;
    }
    // At full speed and 2.5 steps per second a 1/60 s frame adds about 0.042, so a step takes 0.4
    // s. The sine is 0 at both ends of the phase, so the wrap shows no jump.
    phase_ = std::fmod(phase_ + dt * frequency * weight_, 1.f);
    // One step = half a sine wave: the body rises and lands once per step, never dips below its rest height.
    offset.position.y = amplitude * weight_ * std::abs(std::sin(std::numbers::pi_v<float> * phase_));
    offset.rotation = glm::angleAxis(glm::radians(leanAngle * weight_), kRight);
    return true;
}

}  // namespace engine

void engine::WalkBob::describe(ComponentType<WalkBob>& type) {
    STACKMINE_FIELD(type, animator);
    STACKMINE_FIELD(type, target);
    STACKMINE_FIELD(type, parameter);
    STACKMINE_FIELD(type, moveParameter);
    STACKMINE_FIELD(type, fullSpeed);
    STACKMINE_FIELD(type, amplitude);
    STACKMINE_FIELD(type, frequency);
    STACKMINE_FIELD(type, leanAngle);
    STACKMINE_FIELD(type, response);
    type.validate([](const WalkBob& w, engine::ValidationContext& v) {
        // Written as a negated comparison so that NaN is reported too.
        if (!(w.fullSpeed > 0.f)) v.error("fullSpeed", "must be positive (units per second)");
        if (!(w.frequency >= 0.f)) v.error("frequency", "must not be negative (steps per second)");
        if (!(w.response >= 0.f)) v.error("response", "must not be negative (seconds)");
        if (w.parameter.empty() && w.moveParameter.empty()) v.error("parameter", "names no parameter to follow");
    });
}
