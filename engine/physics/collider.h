// Colliders: the box, sphere and capsule shapes the physics world tests, each with a centre offset, a trigger flag
// and the component's enabled switch. A collider moves with the nearest enabled Rigidbody on its object or an
// ancestor; without one it is static, and follows its transform whenever code or a tween moves it.
//
// Joining and leaving: a collider is in the physics world while it is enabled and its object is active in the
// hierarchy (a collider on an inactive child is not in the world until that child is active). It joins in
// onEnable and leaves in onDisable (so also when its object is switched off or destroyed) at once, sending no
// trigger exit; when it joins again, a pair that overlaps sends enter again.
//
// Sizes are in the object's local units: the shape scales with the transform's lossy scale (absolute values).
//
// Surfaces: each solid collider has a physics material (friction, bounciness and their combine rules); a touching
// pair uses the two materials' combined values, read afresh as contacts are found (a change applies at once).
#pragma once

#include <cstdint>

#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/physics/physics_material.h"

namespace engine {

class Rigidbody;
struct ColliderEntry;

/// The shape a collider describes, in local units before scaling.
struct ShapeDesc {
    enum Kind { Box, Sphere, Capsule };
    Kind kind = Box;
    Vec3 size{1.f};     ///< box: full extents
    float radius = 0.5f;  ///< sphere, capsule
    float height = 2.f;   ///< capsule: total length along its axis, caps included
    int direction = 1;    ///< capsule axis: 0 = x, 1 = y, 2 = z
};

class Collider : public Component {
public:
    static void describe(ComponentType<Collider>& type);

    ~Collider() override;

    /// Offset of the shape from the object's origin, in local units.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);

    /// A trigger reports overlaps (enter/stay/exit) and never pushes anything. Changing it while in the world
    /// takes the collider out and puts it back: pairs it had are forgotten without exit and report enter again.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    /// The surface's friction and bounciness (triggers never push, so theirs is unused).
    const PhysicsMaterial& material() const { return material_; }
    /// Refuses (keeps the old one, with a warning) a negative or non-finite friction or a bounciness outside 0..1.
    void setMaterial(const PhysicsMaterial& material);

    /// The body this collider moves with, or nullptr when it is static.
    Rigidbody* attachedRigidbody() const;
    /// The object of that body (a character's root, whichever part was touched), else the collider's own object.
    GameObject& bodyObject() const;
    /// True while the collider is part of the physics world.
    bool inWorld() const { return entry_ != nullptr; }
    /// Stable id, given when the collider first joins the world (0 before): events are ordered by it.
    std::uint32_t physicsId() const { return id_; }

    virtual ShapeDesc shape() const = 0;

    void onEnable() final;
    void onDisable() final;

protected:
    Collider() = default;
    /// Tells the world the shape changed (the next query or step rebuilds it).
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend struct PhysicsState;

    Vec3 center_{0.f};
    bool isTrigger_ = false;
    PhysicsMaterial material_;
    ColliderEntry* entry_ = nullptr;
    std::uint32_t id_ = 0;
};

class BoxCollider final : public Collider {
public:
    static void describe(ComponentType<BoxCollider>& type);

    /// Full extents along x, y, z in local units.
    Vec3 size() const { return size_; }
    void setSize(Vec3 size);
    ShapeDesc shape() const override;

private:
    Vec3 size_{1.f};
};

class SphereCollider final : public Collider {
public:
    static void describe(ComponentType<SphereCollider>& type);

    /// Radius in local units (scaled by the largest axis of the lossy scale).
    float radius() const { return radius_; }
    void setRadius(float radius);
    ShapeDesc shape() const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    static void describe(ComponentType<CapsuleCollider>& type);

    /// Radius of the caps and the cylinder, local units (scaled by the larger of the two cross axes).
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Total length along the axis, caps included (below 2 × radius the capsule is a sphere).
    float height() const { return height_; }
    void setHeight(float height);
    /// Axis: 0 = x, 1 = y, 2 = z (other values are clamped).
    int direction() const { return direction_; }
    void setDirection(int direction);
    ShapeDesc shape() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
