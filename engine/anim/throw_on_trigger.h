// ThrowOnTrigger: an arm's throw: when its trigger fires the arm winds back, swings through and returns to rest.
// Firing again while it plays starts it over.
#pragma once

#include "engine/anim/procedural_animation.h"

namespace engine {

class ThrowOnTrigger final : public PoseAnimation {
public:
    // --- scene data (the arm is `target`, "arm" in scene files) ---
    std::string trigger = "shot";
    float angle = 110.f;      ///< swing in degrees about the arm's local x axis; positive tips its +y end forward (+z)
    float duration = 0.45f;   ///< seconds from the wind-up to rest again

    std::string typeName() const override { return "ThrowOnTrigger"; }

    /// The arm's angle (degrees) a fraction u of the way through the throw.
    static float angleAt(float angle, float u);

protected:
    bool evaluate(const Animator& a, float dt, PoseOffset& offset) override;
    void listenFrom(const Animator& a) override {
        seen_ = a.triggerCount(trigger);
        time_ = -1.f;
    }

private:
    std::uint64_t seen_ = 0;
    float time_ = -1.f;
};

}  // namespace engine
