// SquashOnTrigger: a hit reaction: when its trigger fires the target flattens at once and springs back through a
// small stretch to its rest shape. Firing again while it plays starts it over.
#pragma once

#include "engine/anim/triggered_pose.h"

namespace engine {

class SquashOnTrigger final : public TriggeredPose {
public:
    static void describe(ComponentType<SquashOnTrigger>& type);

    // --- scene data (and `trigger`, default "hit"; `duration`, default 0.3 s to recover) ---
    float amount = 0.25f;  ///< how much flatter at the start (0.25: 25% lower, wider in proportion)

    SquashOnTrigger() : TriggeredPose("hit", 0.3f) {}

    /// The squash now: amount at the hit, 0 at rest, negative while it overshoots into a stretch.
    static float squashAt(float amount, float u);

protected:
    void poseAt(float u, PoseOffset& offset) const override;
};

}  // namespace engine
