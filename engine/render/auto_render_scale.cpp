#include "engine/render/auto_render_scale.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AutoRenderScale::frame(float seconds) {
    if (warmUp_ > 0) {
        --warmUp_;
        return scale_;
    }
    if (!std::isfinite(seconds) || seconds < 0.f) return scale_;
    window_.push_back(seconds);
    if (int(window_.size()) < kWindowFrames) return scale_;
    // The median: a few slow frames (a burst, a garbage collection) are no reason to draw coarser for good.
    std::nth_element(window_.begin(), window_.begin() + kWindowFrames / 2, window_.end());
    if (window_[kWindowFrames / 2] > kLongFrame) scale_ = std::max(kFloor, scale_ - kStep);
    window_.clear();
    return scale_;
}

}  // namespace engine
