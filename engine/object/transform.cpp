/*
 * Keeps the parent and child links and the local pose, and works out world values by walking up
 * the parent chain when asked. Setters write the local fields and then call touch, which bumps the
 * version of the whole subtree and puts followed transforms on the world's moved list. setParent
 * also tells the world when the move switched the object on or off, so that the component hooks
 * run.
 */
#include "engine/object/transform.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/object/world.h"

namespace engine {

Transform::~Transform() {
    // The moved list holds raw pointers, so a listed transform blanks its entry before its memory
    // goes.
    if (movedIndex_ >= 0) world().forgetMoved(*this);
}

void Transform::touch() {
    ++version_;
    noteChanged();
    for (Transform* c : children_) c->touch();
}

void Transform::noteChanged() {
    // An index of -1 means not listed yet, so several changes between two takeMovedTransforms
    // calls leave one entry.
    if (followers_ > 0 && movedIndex_ < 0) world().noteMoved(*this);
}

void Transform::unfollow() {
    if (followers_ > 0 && --followers_ == 0 && movedIndex_ >= 0) world().forgetMoved(*this);
}

std::uint64_t Transform::version() const { return version_; }

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isDescendantOf(this))) return;  // would make a cycle
    // Read before the detach: detachFromParent clears parent_, after which these would return the
    // plain local values.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    bool wasActive = gameObject().activeInHierarchy();
    world().detachFromParent(gameObject());
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
    } else {
        world().rootList().push_back(&gameObject());
    }
    if (keepWorldPose) {
        Vec3 ps = parent ? parent->lossyScale() : Vec3(1.f);
        // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the
        // parent's scale is 0 the world figure is stored as it is, which avoids the division.
        localScale_ = Vec3(ps.x != 0.f ? s.x / ps.x : s.x, ps.y != 0.f ? s.y / ps.y : s.y, ps.z != 0.f ? s.z / ps.z : s.z);
        setPositionAndRotation(p, r);
    }
    // Needed without keepWorldPose too: the local values stay, but the world pose follows the new
    // parent.
    touch();
    // Moving between an active and an inactive parent switches the subtree on or off like setActive does.
    bool nowActive = gameObject().activeInHierarchy();
    if (nowActive && !wasActive) world().hierarchyActivated(gameObject());
    if (!nowActive && wasActive) world().hierarchyDeactivated(gameObject());
}

bool Transform::isDescendantOf(const Transform* other) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::find(const std::string& name) const {
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over the second child itself.
    for (Transform* c : children_) {
        if (c->gameObject().name() == name) return c;
        if (Transform* deeper = c->find(name)) return deeper;
    }
    return nullptr;
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(Quat r) {
    localRotation_ = glm::normalize(r);
    touch();
}

void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}

Mat4 Transform::localMatrix() const {
    // Applied to a point from right to left: scale, then rotation, then translation.
    Mat4 m = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

Mat4 Transform::worldMatrix() const { return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix(); }

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

void Transform::setRotation(Quat r) {
    // World rotation is parent * local, so the local one is the parent's inverse * world.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * r : r);
    touch();
}

void Transform::setPositionAndRotation(Vec3 p, Quat r) {
    setPosition(p);
    setRotation(r);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    // With the target at this position there is no direction to face, so the rotation is kept.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(worldMatrix() * Vec4(local, 1.f)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(glm::inverse(worldMatrix()) * Vec4(world, 1.f));
}

}  // namespace engine
