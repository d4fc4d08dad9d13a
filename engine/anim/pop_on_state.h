// PopOnState: the pop-in of something that appears: when its state is played (or a trigger of the same name
// fires) the target's scale follows a curve, by default from nothing through a small overshoot to its rest size.
#pragma once

#include <vector>

#include "engine/anim/procedural_animation.h"

namespace engine {

class PopOnState final : public PoseAnimation {
public:
    static void describe(ComponentType<PopOnState>& type);

    // --- scene data ---
    std::string state = "Pop";
    float duration = 0.35f;  ///< seconds
    /// Keys (fraction of the duration 0..1, scale factor), in time order, interpolated smoothly between keys.
    /// Empty or out of order: the default pop below.
    std::vector<Vec2> curve{{0.f, 0.f}, {0.6f, 1.15f}, {1.f, 1.f}};

    /// The curve's scale at fraction u (after its last key: the last key's value).
    float scaleAt(float u) const;

protected:
    bool evaluate(const Animator& a, float dt, PoseOffset& offset) override;
    void listenFrom(const Animator& a) override;

private:
    std::uint64_t seenPlays_ = 0;
    std::uint64_t seenTrigger_ = 0;
    float time_ = -1.f;
};

}  // namespace engine
