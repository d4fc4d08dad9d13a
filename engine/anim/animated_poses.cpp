#include "engine/anim/animated_poses.h"

#include "engine/object/transform.h"
#include "engine/object/world.h"

namespace engine {

AnimatedPoses::Entry& AnimatedPoses::entryFor(Transform& target) {
    Entry& e = entries_[target.slot()];
    if (e.target.get() != &target) {  // new, or the slot now belongs to another transform
        e = Entry{};
        e.target = &target;
        e.rest = Pose{target.localPosition(), target.localRotation(), target.localScale()};
        e.written = e.rest;
    }
    return e;
}

void AnimatedPoses::write(Transform& target, Entry& e, const Pose& pose) {
    target.setLocalPosition(pose.position);
    target.setLocalRotation(pose.rotation);
    target.setLocalScale(pose.scale);
    // Read back: the transform may normalise what it is given, and the check for foreign moves must compare
    // like with like.
    e.written = Pose{target.localPosition(), target.localRotation(), target.localScale()};
}

void AnimatedPoses::apply(Transform& target, const PoseOffset& offset) {
    Entry& e = entryFor(target);
    const std::int64_t frame = world_.clock().frameCount();
    Pose pose;
    if (e.frame != frame) {
        // Adopt what other code set since our last write as the new rest pose, channel by channel.
        if (target.localPosition() != e.written.position) e.rest.position = target.localPosition();
        if (target.localRotation() != e.written.rotation) e.rest.rotation = target.localRotation();
        if (target.localScale() != e.written.scale) e.rest.scale = target.localScale();
        e.frame = frame;
        pose = e.rest;
    } else {
        pose = e.written;
    }
    pose.position += offset.position;
    pose.rotation = glm::normalize(pose.rotation * offset.rotation);
    pose.scale *= offset.scale;
    write(target, e, pose);
}

void AnimatedPoses::restore(Transform& target) {
    auto it = entries_.find(target.slot());
    if (it == entries_.end() || it->second.target.get() != &target) return;
    Entry& e = it->second;
    if (target.localPosition() != e.written.position) e.rest.position = target.localPosition();
    if (target.localRotation() != e.written.rotation) e.rest.rotation = target.localRotation();
    if (target.localScale() != e.written.scale) e.rest.scale = target.localScale();
    write(target, e, e.rest);
}

void AnimatedPoses::endOfFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.target) it = entries_.erase(it);
        else ++it;
    }
}

}  // namespace engine
