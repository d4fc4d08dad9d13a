// AnimatedPoses: composes what several procedural animations do to one transform in a frame (a bob and a lean,
// a squash and a pop) on top of its rest pose, so they add up instead of overwriting each other.
// The rest pose is the local pose the target had before any animation touched it; when other code moves the
// target, its new pose becomes the rest pose.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/object/math.h"
#include "engine/object/ref.h"
#include "engine/object/service.h"

namespace engine {

class World;
class Transform;

/// One animation's share of a frame's pose, relative to the rest pose.
struct PoseOffset {
    Vec3 position{0.f};              ///< added to the local position (parent units)
    Quat rotation = identityQuat();  ///< applied after the local rotation (about the target's own axes)
    Vec3 scale{1.f};                 ///< multiplies the local scale
};

class AnimatedPoses final : public Service {
public:
    explicit AnimatedPoses(World& world) : world_(world) {}

    /// Adds `offset` to `target` for this frame; the first call of a frame starts again from the rest pose.
    void apply(Transform& target, const PoseOffset& offset);
    /// Puts `target` back to its rest pose (an animation stopped half-way).
    void restore(Transform& target);
    /// Number of transforms being tracked (for tests).
    std::size_t tracked() const { return entries_.size(); }

    void endOfFrame() override;

private:
    struct Pose {
        Vec3 position{0.f};
        Quat rotation = identityQuat();
        Vec3 scale{1.f};
    };
    struct Entry {
        Ref<Transform> target;
        Pose rest;
        Pose written;  // what the animations last wrote: anything else means other code moved the target
        std::int64_t frame = -1;
    };
    Entry& entryFor(Transform& target);
    void write(Transform& target, Entry& e, const Pose& pose);

    World& world_;
    std::unordered_map<std::uint32_t, Entry> entries_;  // by the target's object slot
};

}  // namespace engine
