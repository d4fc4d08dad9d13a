#include "engine/anim/scroll_texture.h"

#include <cmath>

#include "engine/data/registry.h"

namespace engine {

bool ScrollTexture::animate(const Animator& a, float dt) {
    float k = a.GetFloat(parameter);
    if (!std::isfinite(k) || k == 0.f) return false;
    offset_ += speed * (k * dt);
    // Wrap so the offset never grows large enough to lose float precision over a long session.
    offset_ -= glm::floor(offset_);
    return true;
}

}  // namespace engine

void engine::ScrollTexture::describe(ComponentType<ScrollTexture>& type) {
    STACKMINE_FIELD(type, animator);
    STACKMINE_FIELD(type, parameter);
    STACKMINE_FIELD(type, speed);
    STACKMINE_FIELD(type, material);
    type.validate([](const ScrollTexture& s, engine::ValidationContext& v) {
        if (s.material < -1) v.error("material", "must be a material index, or -1 for all");
        if (s.parameter.empty()) v.error("parameter", "names no parameter to follow");
    });
}
