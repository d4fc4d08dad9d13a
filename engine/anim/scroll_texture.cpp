#include "engine/anim/scroll_texture.h"

#include <cmath>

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
