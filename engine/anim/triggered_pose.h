// TriggeredPose: base of the one-shot reactions to an Animator trigger (SquashOnTrigger, ThrowOnTrigger): when the
// trigger fires the pose plays once over `duration` seconds and the target returns to rest. Firing again while it
// plays starts it over.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/anim/procedural_animation.h"

namespace engine {

class TriggeredPose : public PoseAnimation {
public:
    // --- scene data ---
    std::string trigger;  ///< the animator trigger that starts it
    float duration;       ///< seconds from the trigger to rest again

protected:
    TriggeredPose(std::string trigger, float duration) : trigger(std::move(trigger)), duration(duration) {}

    /// The target's offset a fraction u (0 <= u < 1) of the way through.
    virtual void poseAt(float u, PoseOffset& offset) const = 0;

    bool evaluate(const Animator& a, float dt, PoseOffset& offset) final;
    void listenFrom(const Animator& a) final;

private:
    std::uint64_t seen_ = 0;
    float time_ = -1.f;  // seconds since the trigger; < 0: not playing
};

}  // namespace engine
