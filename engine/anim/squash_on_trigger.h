// SquashOnTrigger: a hit reaction: when its trigger fires the target flattens at once and springs back through a
// small stretch to its rest shape. Firing again while it plays starts it over.
#pragma once

#include "engine/anim/procedural_animation.h"

namespace engine {

class SquashOnTrigger final : public PoseAnimation {
public:
    // --- scene data ---
    std::string trigger = "hit";
    float amount = 0.25f;    ///< how much flatter at the start (0.25: 25% lower, wider in proportion)
    float duration = 0.3f;   ///< seconds to recover

    std::string typeName() const override { return "SquashOnTrigger"; }

    /// The squash now: amount at the hit, 0 at rest, negative while it overshoots into a stretch.
    static float squashAt(float amount, float u);

protected:
    bool evaluate(const Animator& a, float dt, PoseOffset& offset) override;
    void listenFrom(const Animator& a) override {
        seen_ = a.triggerCount(trigger);
        time_ = -1.f;
    }

private:
    std::uint64_t seen_ = 0;
    float time_ = -1.f;  // seconds since the trigger; < 0: not playing
};

}  // namespace engine
