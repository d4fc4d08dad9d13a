// ThrowOnTrigger: an arm's throw: when its trigger fires the arm winds back, swings through and returns to rest.
// Firing again while it plays starts it over.
#pragma once

#include "engine/anim/triggered_pose.h"

namespace engine {

class ThrowOnTrigger final : public TriggeredPose {
public:
    static void describe(ComponentType<ThrowOnTrigger>& type);

    // --- scene data (the arm is `target`, "arm" in scene files; `trigger`, default "shot"; `duration`, default
    // 0.45 s from the wind-up to rest again) ---
    float angle = 110.f;  ///< swing in degrees about the arm's local x axis; positive tips its +y end forward (+z)

    ThrowOnTrigger() : TriggeredPose("shot", 0.45f) {}

    /// The arm's angle (degrees) a fraction u of the way through the throw.
    static float angleAt(float angle, float u);

protected:
    void poseAt(float u, PoseOffset& offset) const override;
};

}  // namespace engine
