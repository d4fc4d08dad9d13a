/*
 * Runs the clock of a one-shot pose: a changed trigger count sets time_ to 0, later frames add dt,
 * and poseAt gets time_ / duration until that reaches 1.
 */
#include "engine/anim/triggered_pose.h"

namespace engine {

bool TriggeredPose::evaluate(const Animator& a, float dt, PoseOffset& offset) {
    const std::uint64_t fired = a.triggerCount(trigger);
    // Several fires between two frames start the pose once.
    if (fired != seen_) {
        seen_ = fired;
        time_ = 0.f;
    } else if (time_ >= 0.f) {
        time_ += dt;
    }
    if (time_ < 0.f || duration <= 0.f || time_ >= duration) {
        time_ = -1.f;
        return false;
    }
    poseAt(time_ / duration, offset);
    return true;
}

void TriggeredPose::listenFrom(const Animator& a) {
    seen_ = a.triggerCount(trigger);
    time_ = -1.f;
}

}  // namespace engine
