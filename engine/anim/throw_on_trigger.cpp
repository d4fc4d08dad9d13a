#include "engine/anim/throw_on_trigger.h"

#include <cmath>

#include "engine/data/registry.h"
#include "engine/object/math.h"

namespace engine {
namespace {

constexpr float kWindUpEnd = 0.2f;   // fraction of the throw spent winding back
constexpr float kReleaseAt = 0.45f;  // fraction at which the arm is fully through
constexpr float kWindUp = -0.3f;     // wind-up as a share of the swing

float smooth(float u) { return u * u * (3.f - 2.f * u); }

}  // namespace

float ThrowOnTrigger::angleAt(float angle, float u) {
    if (u <= 0.f || u >= 1.f) return 0.f;
    if (u < kWindUpEnd) return angle * kWindUp * smooth(u / kWindUpEnd);
    if (u < kReleaseAt) {
        const float k = (u - kWindUpEnd) / (kReleaseAt - kWindUpEnd);
        return angle * (kWindUp + (1.f - kWindUp) * k * (2.f - k));  // fast out of the wind-up: out-quad
    }
    return angle * (1.f - smooth((u - kReleaseAt) / (1.f - kReleaseAt)));
}

void ThrowOnTrigger::poseAt(float u, PoseOffset& offset) const {
    offset.rotation = glm::angleAxis(glm::radians(angleAt(angle, u)), kRight);
}

}  // namespace engine

void engine::ThrowOnTrigger::describe(ComponentType<ThrowOnTrigger>& type) {
    STACKMINE_FIELD(type, animator);
    type.field("arm", &ThrowOnTrigger::target);  // scene files name the pose target after what it swings
    STACKMINE_FIELD(type, trigger);
    STACKMINE_FIELD(type, angle);
    STACKMINE_FIELD(type, duration);
    type.validate([](const ThrowOnTrigger& t, engine::ValidationContext& v) {
        if (!(t.duration > 0.f)) v.error("duration", "must be positive (seconds)");
        if (!std::isfinite(t.angle)) v.error("angle", "must be a number of degrees");
        if (t.trigger.empty()) v.error("trigger", "names no trigger");
    });
}
