#include "engine/anim/squash_on_trigger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float SquashOnTrigger::squashAt(float amount, float u) {
    if (u < 0.f || u >= 1.f) return 0.f;
    // A damped spring: 1.25 half-waves fading linearly, so it overshoots once and settles exactly at u = 1.
    return amount * (1.f - u) * std::cos(2.5f * std::numbers::pi_v<float> * u);
}

bool SquashOnTrigger::evaluate(const Animator& a, float dt, PoseOffset& offset) {
    const std::uint64_t fired = a.triggerCount(trigger);
    if (fired != seen_) {
        seen_ = fired;
        time_ = 0.f;
    } else if (time_ >= 0.f) {
        time_ += dt;
    }
    if (time_ < 0.f || duration <= 0.f || time_ >= duration) {
        time_ = -1.f;
        return false;
    }
    const float s = squashAt(amount, time_ / duration);
    // Keep the volume roughly: what it loses in height it gains in width.
    const float side = 1.f / std::sqrt(std::max(1.f - s, 0.05f));
    offset.scale = Vec3(side, std::max(1.f - s, 0.05f), side);
    return true;
}

}  // namespace engine
