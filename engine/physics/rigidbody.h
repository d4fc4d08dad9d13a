// Rigidbody: makes its object (with the colliders on it and on descendants without a body of their own) move
// under physics — dynamic (gravity, pushes, velocity) or kinematic (moved by code; pushes dynamic bodies aside).
// Dynamic bodies write their pose back to the transform after every physics step and never fall asleep.
//
// Units: mass in kilograms, velocities in world units per second, angular velocity in radians per second,
// drag per second (each step velocity is multiplied by 1 / (1 + drag × step)). The centre of mass is the
// object's origin. Friction and bounce come from the touching colliders' materials (engine/physics/
// physics_material.h): with the default ones a pair has friction 0.25 and no bounce, so a body pushed along a
// floor loses 0.25 × g × step of speed per step to friction.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

struct BodyEntry;

class Rigidbody final : public Component {
public:
    static void describe(ComponentType<Rigidbody>& type);

    ~Rigidbody() override;

    /// Kilograms; values at or below zero (or not finite) are refused with a warning.
    float mass() const { return mass_; }
    void setMass(float kilograms);

    /// A kinematic body is moved only by code (its transform) and pushes dynamic bodies; switching either way
    /// starts the body at rest (velocity and angular velocity zero).
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool kinematic);

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool use);

    /// Frozen rotation: physics never turns the body; code sets the facing through the transform.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    /// Linear and angular damping per second (>= 0).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    /// World units per second. For a kinematic body: the velocity derived from its last move (writes ignored).
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    /// Radians per second about each world axis.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 velocity);

    /// Force in newtons acting during the next physics step (dynamic bodies only).
    void addForce(Vec3 force);
    /// Instant change of momentum (kg × units/s) at the centre of mass (dynamic bodies only).
    void addImpulse(Vec3 impulse);

    /// True while the body is part of the physics world (enabled, object active).
    bool inWorld() const { return entry_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend struct PhysicsState;
    void changed();

    float mass_ = 1.f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    Vec3 velocity_{0.f};  // kept while the body is out of the world
    Vec3 angularVelocity_{0.f};
    BodyEntry* entry_ = nullptr;
};

}  // namespace engine
