// PhysicsWorld: the world's rigid-body simulation (a service, world.service<PhysicsWorld>()). It keeps every
// enabled collider and body in a Bullet world, steps it once per fixed step, writes dynamic bodies back to their
// transforms and delivers trigger and contact events. Game code uses engine::Physics (physics.h); no Bullet type
// appears outside engine/physics.
//
// One physics step (physicsStep, after the components' onFixedUpdate):
//   1. what changed since the last sync is pushed into the simulation: transforms moved by code, tweens or parents,
//      objects' layers, colliders switched on or off or edited (only those: a still scene costs nothing here);
//   2. Bullet advances exactly one step of `step` seconds;
//   3. dynamic bodies write their pose back to their transforms;
//   4. events are delivered: trigger exits, then enters, then stays, then first contacts; within each kind,
//      pairs in order of their colliders' ids (physicsId, lower first). A pair's event goes first to the lower
//      id's object, then to the other's; each gets it on every enabled component that implements the hook, with
//      the other collider. A collider that belongs to a body on another object reports to that object too, after
//      its own.
// Events describe contacts as found at the start of the step, after the code moves of step 1 (a body moved by
// physics reports one step after it moved; a transform set by code reports in the very next step).
//
// Pairs: a pair with a trigger on either side (trigger–trigger included) overlaps when the exact shapes touch or
// overlap (distance <= 0), whatever moves them, static pairs included. Two solid colliders touch while Bullet
// keeps a contact point within kContactSlop; first contact is sent when they start touching, again only after
// they have been apart for a step. Stay is sent on each step after the enter step while the pair still overlaps;
// exit on the first step it does not. A collider leaving the world (switched off, destroyed) ends its pairs
// without exit. Pairs between two colliders on the same object or of the same body never report. Two solid
// colliders without a body (static or moved by code) never touch each other: a solid pair needs a body (dynamic
// or kinematic) on at least one side; a kinematic body reports contacts with static and kinematic colliders too,
// though neither is pushed.
//
// Layers: a pair is tested only when the collision matrix lets both layers collide (rows[a] bit b and rows[b]
// bit a); this applies to triggers and solids alike, and the layer is the collider's own object's. The matrix and
// the layer names are read from the project settings (engine/data/project.h) when the physics world is created.
// Queries use their own layer mask, not the matrix.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/math.h"
#include "engine/object/service.h"
#include "engine/data/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class World;
struct PhysicsState;

class PhysicsWorld final : public Service {
public:
    /// Largest gap (world units) at which two solid colliders still count as touching.
    static constexpr float kContactSlop = 0.01f;
    /// Longest ray a query casts; longer requests are shortened to this.
    static constexpr float kMaxRayLength = 100000.f;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void physicsStep(float step) override;

    /// Global gravity, world units per second squared (default (0, -9.81, 0)).
    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    // --- layers ---
    /// rows[a] bit b set: layer a collides with layer b. Starts as the project settings' (content/project.json).
    void setCollisionMatrix(const std::array<std::uint32_t, 32>& rows);
    const std::array<std::uint32_t, 32>& collisionMatrix() const;
    bool layersCollide(int a, int b) const;
    /// Names of layers 0..31 (empty: unnamed). Starts as the project settings'.
    void setLayerNames(const std::array<std::string, 32>& names);
    /// Layer number of `name`, or -1 when no layer has it.
    int layerFromName(std::string_view name) const;
    /// Name of `layer` ("" when unnamed or out of range).
    const std::string& layerName(int layer) const;

    // --- queries (both first push moved transforms into the simulation) ---
    /// Every collider the ray enters within maxDistance, nearest first (ties: lower physicsId first).
    /// `direction` need not be normalised; a zero direction, a non-positive or non-finite length gives no hits.
    /// A hit exactly at maxDistance is reported. A shape that contains the origin is not reported.
    /// The layer test uses each collider's object layer at the time of the query.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       LayerMask mask = LayerMask::all(),
                                       QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider whose shape touches or overlaps the sphere, in order of physicsId.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::all(),
                                         QueryTriggers triggers = QueryTriggers::Collide);

    /// Pushes moved transforms and changed colliders into the simulation now (queries and steps do it anyway).
    void syncTransforms();

    /// Sphere–box pairs go through Bullet's dedicated routine (on by default), which finds the same contacts as
    /// its general convex one (against the box rounded by its margin) in a fraction of the time. Off sends them
    /// to the general one, for comparison; pairs that already met keep the routine they started with.
    void setDedicatedSphereBox(bool on);

    /// Colliders and bodies currently in the world.
    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    std::unique_ptr<PhysicsState> state_;
};

}  // namespace engine
