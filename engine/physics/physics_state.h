// Internal to engine/physics: the Bullet world behind one PhysicsWorld and the records that tie colliders and
// bodies to Bullet objects. Only engine/physics/*.cpp include this; nothing here is part of the engine's API.
#pragma once

// GCC sees a maybe-uninitialized plane inside Bullet's own inline btBoxShape::getPlane; the warning is Bullet's,
// reported past the system-header filter because it comes from inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/math.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/dynamics_world.h"
#include "engine/data/layer_mask.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/shape_math.h"

namespace engine {

class GameObject;
class Rigidbody;
class Transform;
class World;
struct BodyEntry;
struct PhysicsState;

/// Setters and queries refuse vectors with a NaN or infinite coordinate: Bullet would spread them to every body.
inline bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// What a Bullet object's user index says its user pointer is.
enum : int { kForeignObject = 0, kColliderObject = 1, kBodyObject = 2 };

/// One collider in the world. "Placed" means present in Bullet: as its own object (static solids and every
/// trigger) or as a child of its body's compound shape (solids of a body).
struct ColliderEntry {
    PhysicsState* state = nullptr;
    Collider* collider = nullptr;
    const GameObject* owner = nullptr;  // the collider's object, here so the pair filter need not read the collider
    std::uint32_t id = 0;
    std::uint64_t epoch = 0;  // unique per joining: events queued for an earlier joining are dropped
    std::size_t slot = 0;     // index in PhysicsState::colliders_
    bool placed = false;
    bool dirty = true;        // fields changed: re-examine at the next sync
    bool pending = false;     // on PhysicsState::pendingColliders_
    bool trigger = false;
    int layer = 0;
    std::uint64_t version = 0;  // transform version last pushed
    BuiltShape built;
    BodyEntry* body = nullptr;  // set while placed as part of a body (as compound child or moving trigger)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object (null for a compound child)
    btTransform childLocal = btTransform::getIdentity();
    int childIndex = -1;
    bool badPoseReported = false;
    // The box its own object has in the broadphase while code moves it (see PhysicsState::refreshHeldBox).
    bool boxHeld = false;
    btVector3 heldLo, heldHi, heldFrom;  // the box, and the centre of the collider's own box at the last sync
};

struct BodyEntry {
    PhysicsState* state = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::size_t slot = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> solids;    // compound children in id order (child index = position)
    std::vector<ColliderEntry*> attached;  // every collider placed with this body (solids and triggers)
    std::uint32_t layerBits = 0;           // layers of the solids
    std::uint32_t collidesWith = 0;        // union of their matrix rows
    std::uint64_t version = 0;
    bool pending = false;  // on PhysicsState::pendingBodies_
};

/// What follows one transform: the body on its object and its colliders.
struct Followers {
    BodyEntry* body = nullptr;
    std::vector<ColliderEntry*> colliders;
};

struct PairRecord {
    std::uint64_t key;  // lower id << 32 | higher id
    ColliderEntry* a;   // lower id
    ColliderEntry* b;
    bool operator<(const PairRecord& o) const { return key < o.key; }
};

struct PhysicsState {
    explicit PhysicsState(World& world);
    ~PhysicsState();

    // --- membership (called by the components) ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& r);
    void removeBody(Rigidbody& r);
    void bodyChanged(Rigidbody& r, bool kinematicSwitched);

    // --- running ---
    /// Pushes what changed since the last sync into Bullet: transforms that moved (and their layers), colliders
    /// whose fields changed, and colliders whose body came or went.
    void sync();
    void step(float dt);
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                       QueryTriggers triggers);
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers);

    void setGravity(Vec3 g);
    void setDedicatedSphereBox(bool on);
    void setCollisionMatrix(const std::array<std::uint32_t, 32>& rows);
    bool layersCollide(int a, int b) const {
        return (matrix_[a] >> b & 1u) != 0 && (matrix_[b] >> a & 1u) != 0;
    }
    static float dampingFor(float dragPerSecond);

    World& world_;
    Vec3 gravity_{0.f, -9.81f, 0.f};
    std::array<std::uint32_t, 32> matrix_;
    std::array<std::string, 32> names_;

    btDefaultCollisionConfiguration config_;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox_, boxSphere_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    DynamicsWorld dynamics_;
    btSphereShape placeholder_;  // shape of a body with no solid collider; it never pairs with anything

    struct PairFilter : btOverlapFilterCallback {
        PhysicsState* state = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    } filter_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::unordered_map<const Transform*, Followers> followers_;
    std::vector<PairRecord> triggerPairs_;  // overlapping after the last step, sorted
    std::vector<PairRecord> contactPairs_;  // touching after the last step, sorted
    std::uint32_t nextId_ = 1;
    std::uint64_t nextEpoch_ = 1;

private:
    enum class EventKind { Exit, Enter, Stay, Contact };
    struct Event {
        EventKind kind;
        Ref<Collider> a, b;
        std::uint64_t epochA, epochB;
        Collider* foundA;  // a and b as found: valid until a collider leaves the world
        Collider* foundB;
    };

    void follow(Transform& t, ColliderEntry* collider, BodyEntry* body);
    void unfollow(Transform& t, ColliderEntry* collider, BodyEntry* body);
    void markDirty(ColliderEntry& e);
    void queue(ColliderEntry& e);
    void queue(BodyEntry& b);
    void syncBody(BodyEntry& b);
    void syncCollider(ColliderEntry& e);
    void place(ColliderEntry& e, BodyEntry* body, const BuiltShape& shape, int layer);
    void unplace(ColliderEntry& e);
    void rebuildBody(BodyEntry& b);
    void applyBodySettings(BodyEntry& b);
    BodyEntry* findBody(const Transform& t) const;
    bool colliderPose(const Collider& c, btTransform& out);
    btTransform childLocalPose(const Collider& c, const Transform& bodyTransform) const;
    btTransform entryPose(const ColliderEntry& e) const;
    void purgePairs(const ColliderEntry* e);
    /// Gives a collider's own object, moved by code, a broadphase box that holds the move and those like it.
    void refreshHeldBox(ColliderEntry& e);
    static constexpr float kHeldSteps = 16.f;  // moves like the last one that a held box covers ahead
    void balanceFixedTree();
    void writeBack();
    void collectPairs();
    void deliver();
    /// An event on its way to the handlers, with its colliders while it is live. Only a collider leaving the world
    /// ends an event, so it is checked again only after one has left.
    struct Delivery {
        const Event& event;
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::uint64_t departures = 0;
        bool live = false;
    };
    bool stillLive(Delivery& d) const;
    void deliverSide(Delivery& d, bool fromA);
    /// True while both colliders are in the world as they were when the event was found; sets a and b to them.
    bool eventLive(const Event& ev, Collider*& a, Collider*& b) const;

    int fixedLeavesBalanced_ = 0;  // boxes in Bullet's tree of fixed objects when it was last rebuilt
    std::uint64_t departures_ = 0;  // colliders that have left the world so far
    std::uint64_t eventsFoundAt_ = 0;  // departures_ when events_ was filled
    std::vector<Transform*> moved_;
    std::vector<BodyEntry*> pendingBodies_;
    std::vector<ColliderEntry*> pendingColliders_;
    std::vector<PairRecord> curTriggers_, curContacts_;
    std::vector<Event> events_;
};

}  // namespace engine
