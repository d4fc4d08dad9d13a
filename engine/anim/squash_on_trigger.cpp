#include "engine/anim/squash_on_trigger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/data/registry.h"

namespace engine {

float SquashOnTrigger::squashAt(float amount, float u) {
    if (u < 0.f || u >= 1.f) return 0.f;
    // A damped spring: 1.25 half-waves fading linearly, so it overshoots once and settles exactly at u = 1.
    return amount * (1.f - u) * std::cos(2.5f * std::numbers::pi_v<float> * u);
}

void SquashOnTrigger::poseAt(float u, PoseOffset& offset) const {
    const float s = squashAt(amount, u);
    // Keep the volume roughly: what it loses in height it gains in width.
    const float side = 1.f / std::sqrt(std::max(1.f - s, 0.05f));
    offset.scale = Vec3(side, std::max(1.f - s, 0.05f), side);
}

}  // namespace engine

void engine::SquashOnTrigger::describe(ComponentType<SquashOnTrigger>& type) {
    STACKMINE_FIELD(type, animator);
    STACKMINE_FIELD(type, target);
    STACKMINE_FIELD(type, trigger);
    STACKMINE_FIELD(type, amount);
    STACKMINE_FIELD(type, duration);
    type.validate([](const SquashOnTrigger& s, engine::ValidationContext& v) {
        if (!(s.amount >= 0.f && s.amount <= 0.9f)) v.error("amount", "must be between 0 and 0.9");
        if (!(s.duration > 0.f)) v.error("duration", "must be positive (seconds)");
        if (s.trigger.empty()) v.error("trigger", "names no trigger");
    });
}
