// Transform: position, rotation and scale of a GameObject, local to its parent, and the hierarchy itself.
// Children are ordered; hierarchy order (parent before children, siblings in order) is the order searches use.
// World values are computed from the parent chain on demand. Units: world units, rotations as quaternions.
#pragma once

#include <vector>

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

class Transform final : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t i) const { return children_.at(i); }
    /// Sets the parent (nullptr: a root). keepWorldPose keeps the world position/rotation/scale as they are.
    void setParent(Transform* parent, bool keepWorldPose = true);
    bool isDescendantOf(const Transform* other) const;
    /// Nearest descendant (depth first, in order) named `name`, or nullptr.
    Transform* find(const std::string& name) const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat r);
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    Quat rotation() const;
    /// World scale, ignoring rotation shear (product of the local scales up the chain).
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    void setPositionAndRotation(Vec3 p, Quat r);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }
    /// Turns so that forward points at `target`.
    void lookAt(Vec3 target, Vec3 worldUp = kUp);

    Mat4 localMatrix() const;
    Mat4 worldMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    /// Bumped on every change of this transform or an ancestor's; lets services skip unchanged objects.
    std::uint64_t version() const;

    /// A service that mirrors transforms elsewhere (the physics world) follows the ones it mirrors: while followed,
    /// a change of this transform or an ancestor's, or of its object's layer, puts it once on the world's list of
    /// moved transforms (World::takeMovedTransforms), so the service never scans the ones that stayed put.
    /// Counted: every follow() is matched by an unfollow().
    void follow() { ++followers_; }
    void unfollow();

private:
    friend class World;
    friend class GameObject;
    void touch();
    void noteChanged();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    std::uint64_t version_ = 1;
    std::uint32_t followers_ = 0;
    std::int32_t movedIndex_ = -1;  // place on the world's moved list, or -1
};

}  // namespace engine
