#include "engine/physics/physics_state.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "engine/data/project.h"
#include "engine/object/game_object.h"
#include "engine/object/guarded_hook.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/frame_profile.h"

namespace engine {
namespace {

// Bullet's per-object friction; combineMaterials replaces the resulting product for contact points
// between two of our colliders.
constexpr float kFriction = 0.5f;
// The step length, in seconds, at which dampingFor matches the drag formula exactly.
constexpr float kFixedStepForDamping = 0.02f;

// Colliders and bodies share Bullet's one user pointer, so the user index must be checked before
// the cast. Null means a body or a foreign object.
ColliderEntry* colliderOf(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject ? static_cast<ColliderEntry*>(o->getUserPointer()) : nullptr;
}
BodyEntry* bodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObject ? static_cast<BodyEntry*>(o->getUserPointer()) : nullptr;
}

// A broadphase walk for the queries: hands `test` each collider a proxy stands for (a body's solids one by one)
// that is on a layer of `mask` and, unless `triggers`, not a trigger, with its world pose.
template <class Callback, class Test>
struct QueryCollector final : Callback {
    QueryCollector(LayerMask mask, bool triggers, Test test) : mask(mask), triggers(triggers), test(std::move(test)) {}
    LayerMask mask;
    bool triggers;
    Test test;  // void(Collider&, const BuiltShape&, const btTransform&)

    void visit(const ColliderEntry& e, const btTransform& tr) {
        if (e.trigger && !triggers) return;
        if (!mask.contains(e.owner->layer())) return;
        test(*e.collider, e.built, tr);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (ColliderEntry* e = colliderOf(o)) {
            visit(*e, o->getWorldTransform());
        } else if (BodyEntry* b = bodyOf(o)) {
            for (ColliderEntry* e : b->solids) visit(*e, o->getWorldTransform() * e->childLocal);
        }
        return true;
    }
};

template <class Callback, class Test>
QueryCollector<Callback, Test> queryCollector(LayerMask mask, QueryTriggers triggers, Test test) {
    return QueryCollector<Callback, Test>(mask, triggers == QueryTriggers::Collide, std::move(test));
}

// The collider a contact point on `o` belongs to (compound children are told apart by the point's index).
ColliderEntry* resolve(const btCollisionObject* o, int index) {
    if (ColliderEntry* e = colliderOf(o)) return e;
    if (BodyEntry* b = bodyOf(o)) {
        // The contact index of a compound is the child's number, which equals its place in solids
        // because rebuildBody adds children in that order. Index 2 of three solids gives
        // solids[2]; an index out of range, such as -1, is accepted below only if there is a
        // single solid.
        if (index >= 0 && static_cast<std::size_t>(index) < b->solids.size()) return b->solids[index];
        if (b->solids.size() == 1) return b->solids[0];
    }
    return nullptr;
}

// Children of compound shapes are filtered one by one: a body's solids may sit on different layers.
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderEntry*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderEntry*>(s1->getUserPointer());
    // A shape without an entry, or one of another state, is not judged here. For the rest this is
    // the exact layer test: the broadphase compares a body's layers as a union and so lets through
    // pairs that one particular solid must not have.
    if (!a || !b || a->state != b->state) return true;
    return a->state->layersCollide(a->layer, b->layer);
}

// Bullet combines friction and restitution as products of per-object values, and a body's solids share one
// object. Called for every contact point found (new or refreshed) on a body, this puts the two colliders' own
// materials in their place; every shape we make points back at its collider.
bool combineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    auto entryOf = [](const btCollisionObjectWrapper* w) -> const ColliderEntry* {
        // Checked before the pointer is read, since the user pointer of a foreign object's shape
        // need not be a ColliderEntry.
        if (w->getCollisionObject()->getUserIndex() == kForeignObject) return nullptr;
        // While a compound is tested the wrapper carries the child shape, so this finds the solid
        // that was touched rather than the whole body.
        return static_cast<const ColliderEntry*>(w->getCollisionShape()->getUserPointer());
    };
    const ColliderEntry* a = entryOf(w0);
    const ColliderEntry* b = entryOf(w1);
    if (!a || !b) return false;
    const PhysicsMaterial& ma = a->collider->material();
    const PhysicsMaterial& mb = b->collider->material();
    point.m_combinedFriction = combinedFriction(ma, mb);
    point.m_combinedRestitution = combinedBounciness(ma, mb);
    return false;
}

// Bullet's compound shapes test each child's exact bounding box, with no tolerance, before looking for contacts:
// a ball resting on a floor at a gap of 1e-7 lost its contact for a step about every 60 steps. Padding the boxes
// of our shapes by the contact slop keeps resting contacts steady.
template <class Shape>
struct Padded final : Shape {
    using Shape::Shape;
    // With both sides padded, two boxes still overlap across a gap of up to twice kContactSlop.
    // Only the bounding box grows; the surface used for contacts stays where it was.
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        Shape::getAabb(t, aabbMin, aabbMax);
        btVector3 pad(PhysicsWorld::kContactSlop, PhysicsWorld::kContactSlop, PhysicsWorld::kContactSlop);
        aabbMin -= pad;
        aabbMax += pad;
    }
};

std::unique_ptr<btCollisionShape> makeShape(const BuiltShape& s) {
    std::unique_ptr<btCollisionShape> shape;
    switch (s.kind) {
        case ShapeDesc::Box: {
            auto box = std::make_unique<Padded<btBoxShape>>(toBt(s.half));
            // Bullet rounds box edges by the margin; keep it well inside small boxes.
            float smallest = std::min({s.half.x, s.half.y, s.half.z});
            // Half extents (1, 1, 0.1) give a margin of 0.2 × 0.1 = 0.02. Once the smallest half
            // extent reaches 0.2, the cap of 0.04 applies.
            box->setMargin(std::min(0.04f, 0.2f * smallest));
            shape = std::move(box);
            break;
        }
        case ShapeDesc::Sphere: shape = std::make_unique<Padded<btSphereShape>>(s.radius); break;
        case ShapeDesc::Capsule:
            // Bullet measures a capsule's height between the centres of its caps, so the radius is
            // not added. Plain btCapsuleShape stands along y and serves axis 1.
            if (s.axis == 0)
                shape = std::make_unique<Padded<btCapsuleShapeX>>(s.radius, 2.f * s.halfLength);
            else if (s.axis == 2)
                shape = std::make_unique<Padded<btCapsuleShapeZ>>(s.radius, 2.f * s.halfLength);
            else
                shape = std::make_unique<Padded<btCapsuleShape>>(s.radius, 2.f * s.halfLength);
            break;
    }
    return shape;
}

// Callers pass the smaller id first, so a pair has one key whichever side Bullet lists first: ids
// 3 and 7 give 3 × 2^32 + 7. Sorting by key orders pairs by the lower id, then the higher.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) { return std::uint64_t{a} << 32 | b; }

// Two colliders may touch at several points, each of which adds a record; one per key is kept.
// collectPairs relies on the sorted order to compare lists in a single pass.
void sortUnique(std::vector<PairRecord>& pairs) {
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end(),
                            [](const PairRecord& x, const PairRecord& y) { return x.key == y.key; }),
                pairs.end());
}

}  // namespace

// --- the broadphase filter ---

bool PhysicsState::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    if (o0->getUserIndex() == kForeignObject || o1->getUserIndex() == kForeignObject)
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    ColliderEntry* e0 = colliderOf(o0);
    ColliderEntry* e1 = colliderOf(o1);
    BodyEntry* b0 = e0 ? e0->body : bodyOf(o0);
    BodyEntry* b1 = e1 ? e1->body : bodyOf(o1);
    if (b0 && b0 == b1) return false;  // parts of one body never meet
    if (e0 && e1 && e0->owner == e1->owner) return false;
    std::uint32_t bits0 = e0 ? 1u << e0->layer : b0->layerBits;
    std::uint32_t bits1 = e1 ? 1u << e1->layer : b1->layerBits;
    std::uint32_t with0 = e0 ? state->matrix_[e0->layer] : b0->collidesWith;
    std::uint32_t with1 = e1 ? state->matrix_[e1->layer] : b1->collidesWith;
    if (!(with0 & bits1) || !(with1 & bits0)) return false;  // also refuses a body without solids (no bits)
    if ((e0 && e0->trigger) || (e1 && e1->trigger)) return true;
    return !e0 || !e1;  // two solids need a body on one side
}

// --- life ---

PhysicsState::PhysicsState(World& world)
    : world_(world),
      dispatcher_(&config_),
      dynamics_(&dispatcher_, &broadphase_, &solver_, &config_),
      placeholder_(0.05f) {
    const ProjectSettings& settings = project();
    matrix_ = settings.collisionMasks;
    names_ = settings.layers;
    filter_.state = this;
    dynamics_.getPairCache()->setOverlapFilterCallback(&filter_);
    dynamics_.setGravity(toBt(gravity_));
    // Bullet keeps stale points on objects that never respond; clear them so every step measures afresh.
    dynamics_.setInternalTickCallback(
        [](btDynamicsWorld* w, btScalar) {
            btDispatcher* d = w->getDispatcher();
            for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
                btPersistentManifold* m = d->getManifoldByIndexInternal(i);
                if (m->getNumContacts() == 0) continue;  // nothing to clear: leave its objects unread
                if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) m->clearManifold();
            }
        },
        this, true);
    gContactAddedCallback = &combineMaterials;
    gCompoundChildShapePairCallback = &childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &childPairAllowed;
    boxSphere_.m_swapped = true;
    setDedicatedSphereBox(true);
}

PhysicsState::~PhysicsState() {
    // Normally empty: components leave in onDisable before services go. Anything left is detached here,
    // before the Bullet world (which still refers to its objects) is destroyed.
    for (auto& b : bodies_) {
        dynamics_.removeRigidBody(b->body.get());
        b->rigidbody->transform().unfollow();
        // Cleared so that the component's own later calls, its destructor among them, do not reach
        // into a state that is gone. unfollow balances the follow made on joining.
        b->rigidbody->entry_ = nullptr;
    }
    for (auto& e : colliders_) {
        if (e->object) dynamics_.removeCollisionObject(e->object.get());
        e->collider->transform().unfollow();
        e->collider->entry_ = nullptr;
    }
}

float PhysicsState::dampingFor(float drag) {
    // Negative and NaN drag also end here and mean no damping.
    if (!(drag > 0.f)) return 0.f;
    // Bullet scales velocity by (1 - d)^step; match 1 / (1 + drag × step) per fixed step.
    double keep = std::pow(1.0 + double(drag) * kFixedStepForDamping, -1.0 / kFixedStepForDamping);
    return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
}

// --- membership ---

void PhysicsState::addCollider(Collider& c) {
    if (c.entry_) return;
    if (c.id_ == 0) c.id_ = nextId_++;
    auto e = std::make_unique<ColliderEntry>();
    e->state = this;
    e->collider = &c;
    e->owner = &c.gameObject();
    e->id = c.id_;
    e->epoch = nextEpoch_++;
    e->slot = colliders_.size();
    e->trigger = c.isTrigger_;
    c.entry_ = e.get();
    ColliderEntry& entry = *e;
    colliders_.push_back(std::move(e));
    follow(c.transform(), &entry, nullptr);
    queue(entry);
}

void PhysicsState::removeCollider(Collider& c) {
    ColliderEntry* e = c.entry_;
    if (!e) return;
    ++departures_;
    purgePairs(e);
    unplace(*e);
    unfollow(c.transform(), e, nullptr);
    if (e->pending) pendingColliders_.erase(std::find(pendingColliders_.begin(), pendingColliders_.end(), e));
    c.entry_ = nullptr;
    std::size_t slot = e->slot;
    if (slot != colliders_.size() - 1) {
        std::swap(colliders_[slot], colliders_.back());
        colliders_[slot]->slot = slot;
    }
    colliders_.pop_back();
}

void PhysicsState::colliderChanged(Collider& c) {
    if (c.entry_) markDirty(*c.entry_);
}

void PhysicsState::addBody(Rigidbody& r) {
    if (r.entry_) return;
    Transform& t = r.transform();
    auto b = std::make_unique<BodyEntry>();
    b->state = this;
    b->rigidbody = &r;
    b->slot = bodies_.size();
    // Bullet wants a shape from the start, so the placeholder stands in until solids are placed.
    // Mass 0 is its sign for a body that forces do not move.
    btRigidBody::btRigidBodyConstructionInfo info(r.isKinematic_ ? 0.f : r.mass_, nullptr, &placeholder_);
    info.m_friction = kFriction;
    info.m_restitution = 0.f;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyObject);
    b->body->setUserPointer(b.get());
    btTransform pose = toBt(t.position(), t.rotation());
    b->body->setWorldTransform(pose);
    // Both poses start equal; a difference could be read as movement during the first step.
    b->body->setInterpolationWorldTransform(pose);
    // Recorded so that the next syncBody does not take the starting pose for a move by code.
    b->version = t.version();
    r.entry_ = b.get();
    BodyEntry* raw = b.get();
    bodies_.push_back(std::move(b));
    follow(t, nullptr, raw);
    // This puts the body into the Bullet world. It has no solids yet; the colliders marked dirty
    // below are attached at the next sync.
    rebuildBody(*raw);
    if (!r.isKinematic_) {
        // removeBody saves the velocities in the component, so a body that leaves and rejoins can
        // go on with them.
        raw->body->setLinearVelocity(toBt(r.velocity_));
        raw->body->setAngularVelocity(r.freezeRotation_ ? btVector3(0, 0, 0) : toBt(r.angularVelocity_));
    }
    // Colliders below may now belong to this body.
    for (Collider* c : r.gameObject().getComponentsInChildren<Collider>())
        if (c->entry_) markDirty(*c->entry_);
}

void PhysicsState::removeBody(Rigidbody& r) {
    BodyEntry* b = r.entry_;
    if (!b) return;
    btRigidBody* rb = b->body.get();
    r.velocity_ = toVec3(rb->getLinearVelocity());
    r.angularVelocity_ = toVec3(rb->getAngularVelocity());
    dynamics_.removeRigidBody(rb);
    // Its colliders stay in the world: they are placed again (static, or with another body) at the next sync;
    // their pairs are kept, so nothing re-enters.
    for (ColliderEntry* e : b->attached) {
        // Done here rather than through unplace, which would erase from the attached list during
        // this walk and rebuild the compound for each solid.
        if (e->object) dynamics_.removeCollisionObject(e->object.get());
        e->object.reset();
        e->body = nullptr;
        e->placed = false;
        e->childIndex = -1;
        markDirty(*e);
    }
    // The compound is freed with the entry; the body is pointed away from it first so that it
    // never holds a freed shape.
    rb->setCollisionShape(&placeholder_);
    unfollow(r.transform(), nullptr, b);
    if (b->pending) pendingBodies_.erase(std::find(pendingBodies_.begin(), pendingBodies_.end(), b));
    r.entry_ = nullptr;
    std::size_t slot = b->slot;
    if (slot != bodies_.size() - 1) {
        std::swap(bodies_[slot], bodies_.back());
        bodies_[slot]->slot = slot;
    }
    bodies_.pop_back();
}

void PhysicsState::bodyChanged(Rigidbody& r, bool kinematicSwitched) {
    BodyEntry* b = r.entry_;
    if (!b) return;
    if (kinematicSwitched) {
        btRigidBody* rb = b->body.get();
        // Mass and flags decide how Bullet files a body on adding it, so a switch takes the body
        // out and adds it again instead of only changing settings.
        rebuildBody(*b);
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        // The interpolation values are reset as well: a leftover pose or velocity would show up as
        // a jump or push in the next step.
        rb->setInterpolationWorldTransform(rb->getWorldTransform());
        rb->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        rb->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    } else {
        applyBodySettings(*b);
    }
}

// --- placing colliders in Bullet ---

BodyEntry* PhysicsState::findBody(const Transform& t) const {
    if (bodies_.empty()) return nullptr;
    // Climbs from t itself, so the nearest body wins and one on the same object comes first.
    // followers_ lists bodies that are in the world, so a Rigidbody outside it is passed over.
    for (const Transform* p = &t; p; p = p->parent()) {
        auto it = followers_.find(p);
        if (it != followers_.end() && it->second.body) return it->second.body;
    }
    return nullptr;
}

bool PhysicsState::colliderPose(const Collider& c, btTransform& out) {
    const Transform& t = c.transform();
    // Most colliders sit at their object's origin: its position needs no matrix.
    Vec3 p = c.center() == Vec3(0.f) ? t.position() : Vec3(t.worldMatrix() * Vec4(c.center(), 1.f));
    Quat q = t.rotation();
    if (!finite(p) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
        return false;
    out = toBt(p, q);
    return true;
}

btTransform PhysicsState::childLocalPose(const Collider& c, const Transform& bodyTransform) const {
    // Built from the local transforms below the body, so the result does not depend on where the body is.
    Mat4 m(1.f);
    Quat q = identityQuat();
    for (const Transform* p = &c.transform(); p && p != &bodyTransform; p = p->parent()) {
        // Each parent is multiplied on the left: for a collider on G below C below the body, m
        // ends as C × G. On the body's own object the loop does not run and m stays the identity.
        m = p->localMatrix() * m;
        q = p->localRotation() * q;
    }
    // The walk stops below the body, so the body's scale is still missing. A child at x = 2 under
    // a body scaled by 3 gets x = 6.
    Vec3 local = Vec3(m * Vec4(c.center(), 1.f)) * bodyTransform.lossyScale();
    if (!finite(local)) local = Vec3(0.f);
    return toBt(local, glm::normalize(q));
}

btTransform PhysicsState::entryPose(const ColliderEntry& e) const {
    // An own object (static collider or trigger) knows its world pose; a solid's pose is derived
    // from its body. The entry must be placed, or neither is there to ask.
    if (e.object) return e.object->getWorldTransform();
    return e.body->body->getWorldTransform() * e.childLocal;
}

void PhysicsState::place(ColliderEntry& e, BodyEntry* body, const BuiltShape& shape, int layer) {
    Collider& c = *e.collider;
    unplace(e);
    // The old shape may still be a child of a compound until unplace's rebuild; it went with it.
    e.layer = layer;
    e.built = shape;
    e.trigger = c.isTrigger_;
    e.shape = makeShape(shape);
    e.shape->setUserPointer(&e);
    e.body = body;
    if (body) {
        auto at = std::lower_bound(body->attached.begin(), body->attached.end(), &e,
                                   [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; });
        body->attached.insert(at, &e);
    }
    if (body && !e.trigger) {
        e.childLocal = childLocalPose(c, body->rigidbody->transform());
        auto at = std::lower_bound(body->solids.begin(), body->solids.end(), &e,
                                   [](const ColliderEntry* x, const ColliderEntry* y) { return x->id < y->id; });
        body->solids.insert(at, &e);
        e.placed = true;
        rebuildBody(*body);
        return;
    }
    btTransform pose;
    if (!colliderPose(c, pose)) pose = btTransform::getIdentity();
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.get());
    e.object->setUserIndex(kColliderObject);
    e.object->setUserPointer(&e);
    e.object->setFriction(kFriction);
    e.object->setRestitution(0.f);
    e.object->setWorldTransform(pose);
    e.object->setInterpolationWorldTransform(pose);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    // Triggers stay awake so every pair with them is tested; static solids sleep (they are moved only by sync).
    e.object->forceActivationState(e.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    e.boxHeld = false;
    dynamics_.addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    e.placed = true;
}

void PhysicsState::unplace(ColliderEntry& e) {
    if (!e.placed) return;
    if (e.object) {
        dynamics_.removeCollisionObject(e.object.get());
        e.object.reset();
    }
    if (BodyEntry* b = e.body) {
        b->attached.erase(std::remove(b->attached.begin(), b->attached.end(), &e), b->attached.end());
        auto it = std::find(b->solids.begin(), b->solids.end(), &e);
        if (it != b->solids.end()) {
            b->solids.erase(it);
            rebuildBody(*b);  // while e's shape is still alive
        }
        e.body = nullptr;
    }
    e.childIndex = -1;
    e.placed = false;
}

void PhysicsState::rebuildBody(BodyEntry& b) {
    btRigidBody* rb = b.body.get();
    // Taking the body out drops its Bullet pairs, and adding it again has the filter judge them
    // anew with the new layer bits. Its shape is swapped while it is outside.
    if (rb->isInWorld()) dynamics_.removeRigidBody(rb);
    std::unique_ptr<btCompoundShape> compound;
    b.layerBits = 0;
    b.collidesWith = 0;
    if (!b.solids.empty()) {
        // With false the compound keeps no bounding-box tree of its children and goes over them
        // one by one.
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (std::size_t i = 0; i < b.solids.size(); ++i) {
            ColliderEntry* e = b.solids[i];
            // Must equal the position in solids: resolve uses it to name the touched collider and
            // syncCollider to move the right child.
            e->childIndex = static_cast<int>(i);
            compound->addChildShape(e->childLocal, e->shape.get());
            b.layerBits |= 1u << e->layer;
            b.collidesWith |= matrix_[e->layer];
        }
    }
    rb->setCollisionShape(compound ? static_cast<btCollisionShape*>(compound.get()) : &placeholder_);
    // The old compound is freed by this assignment, so the body must have been given its new shape
    // on the line before.
    b.compound = std::move(compound);
    // Needed before adding as well, because Bullet reads the static and kinematic flags when it
    // takes a body in.
    applyBodySettings(b);
    dynamics_.addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    applyBodySettings(b);  // addRigidBody resets gravity
}

void PhysicsState::applyBodySettings(BodyEntry& b) {
    Rigidbody& r = *b.rigidbody;
    btRigidBody* rb = b.body.get();
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Every solid pair has a body on one side: its flag has each contact take the colliders' materials.
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (r.isKinematic_) {
        rb->setMassProps(0.f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        // Inertia is computed from the shape the body has at this moment, which is why rebuildBody
        // sets the shape before calling this.
        rb->getCollisionShape()->calculateLocalInertia(r.mass_, inertia);
        rb->setMassProps(r.mass_, inertia);
    }
    // Comes after setMassProps, which switches on Bullet's static flag for mass 0; a kinematic
    // body must not carry that flag.
    rb->setCollisionFlags(flags);
    rb->updateInertiaTensor();
    // A factor of 0 stops contacts and torque from turning the body. Spin it already has is not
    // touched by this, so the next line clears it.
    rb->setAngularFactor(r.freezeRotation_ ? 0.f : 1.f);
    if (r.freezeRotation_) rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setDamping(dampingFor(r.drag_), dampingFor(r.angularDrag_));
    // The body does not fall asleep, so a new setting or velocity acts without waking it first.
    rb->forceActivationState(DISABLE_DEACTIVATION);
    if (r.useGravity_ && !r.isKinematic_) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(toBt(gravity_));
    } else {
        // The flag keeps Bullet from writing the world's gravity into this body when it is added
        // or when the world's gravity changes.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
}

// --- sync: transforms and changed colliders into Bullet ---

void PhysicsState::follow(Transform& t, ColliderEntry* collider, BodyEntry* body) {
    // Several colliders and a body may sit on one transform and share this record, which is
    // created on first use.
    Followers& f = followers_[&t];
    if (collider) f.colliders.push_back(collider);
    if (body) f.body = body;
    t.follow();
}

void PhysicsState::unfollow(Transform& t, ColliderEntry* collider, BodyEntry* body) {
    auto it = followers_.find(&t);
    if (it == followers_.end()) return;
    Followers& f = it->second;
    if (collider) f.colliders.erase(std::remove(f.colliders.begin(), f.colliders.end(), collider), f.colliders.end());
    if (body && f.body == body) f.body = nullptr;
    // The record goes with its last follower; sync then skips the transform even if it is still
    // reported as moved.
    if (!f.body && f.colliders.empty()) followers_.erase(it);
    t.unfollow();
}

void PhysicsState::markDirty(ColliderEntry& e) {
    // dirty makes syncCollider go on even if transform version and layer are unchanged. Being
    // queued alone only earns the entry a look.
    e.dirty = true;
    queue(e);
}

void PhysicsState::queue(ColliderEntry& e) {
    // An entry is listed at most once. A second listing would outlive removal, which erases a
    // single one.
    if (e.pending) return;
    e.pending = true;
    pendingColliders_.push_back(&e);
}

void PhysicsState::queue(BodyEntry& b) {
    if (b.pending) return;
    b.pending = true;
    pendingBodies_.push_back(&b);
}

void PhysicsState::sync() {
    world_.takeMovedTransforms(moved_);
    for (Transform* t : moved_) {
        auto it = followers_.find(t);
        if (it == followers_.end()) continue;
        if (it->second.body) queue(*it->second.body);
        for (ColliderEntry* e : it->second.colliders) queue(*e);
    }
    // Bodies first, then colliders, each in slot order: Bullet's results depend on the order objects are placed.
    // Code usually moves things in the order they were made: then the lists are in order already.
    auto bySlot = [](const auto* x, const auto* y) { return x->slot < y->slot; };
    auto sortBySlot = [&](auto& list) {
        if (!std::is_sorted(list.begin(), list.end(), bySlot)) std::sort(list.begin(), list.end(), bySlot);
    };
    if (!pendingBodies_.empty()) {
        sortBySlot(pendingBodies_);
        for (BodyEntry* b : pendingBodies_) {
            b->pending = false;
            syncBody(*b);
        }
        pendingBodies_.clear();
    }
    if (!pendingColliders_.empty()) {
        // Placing never adds or removes entries.
        sortBySlot(pendingColliders_);
        for (ColliderEntry* e : pendingColliders_) {
            e->pending = false;
            syncCollider(*e);
        }
        pendingColliders_.clear();
    }
}

void PhysicsState::syncBody(BodyEntry& b) {
    Transform& t = b.rigidbody->transform();
    std::uint64_t v = t.version();
    // writeBack records the version after its own move, so a simulated body normally stops here
    // and only moves from elsewhere are sent to Bullet.
    if (v == b.version) return;
    b.version = v;
    Vec3 p = t.position();
    Quat q = t.rotation();
    // The version is already recorded, so a refused pose is not tried again until the transform
    // changes; the body keeps its last one.
    if (!finite(p) || !std::isfinite(q.w)) return;
    btRigidBody* rb = b.body.get();
    btTransform pose = toBt(p, q);
    rb->setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation one: Bullet derives its velocity from it.
    if (!b.rigidbody->isKinematic_) {
        rb->setInterpolationWorldTransform(pose);
        rb->updateInertiaTensor();
    }
    // A query may come before the next step, so the bounding box is moved right away.
    dynamics_.updateSingleAabb(rb);
}

void PhysicsState::syncCollider(ColliderEntry& e) {
    Collider& c = *e.collider;
    const Transform& t = c.transform();
    std::uint64_t v = t.version();
    int layer = c.gameObject().layer();
    if (e.placed && !e.dirty && v == e.version && layer == e.layer) return;
    e.version = v;
    e.dirty = false;
    BodyEntry* body = findBody(t);
    BuiltShape shape = buildShape(c.shape(), t.lossyScale());
    if (!e.placed || body != e.body || layer != e.layer || !(shape == e.built) || c.isTrigger_ != e.trigger) {
        place(e, body, shape, layer);
        return;
    }
    if (e.object) {
        btTransform pose;
        if (!colliderPose(c, pose)) {
            if (!e.badPoseReported) log::warning("physics: " + c.gameObject().name() + " has a non-finite pose; kept");
            e.badPoseReported = true;
            return;
        }
        e.object->setWorldTransform(pose);
        refreshHeldBox(e);
        return;
    }
    btTransform local = childLocalPose(c, body->rigidbody->transform());
    if (local == e.childLocal) return;
    e.childLocal = local;
    body->compound->updateChildTransform(e.childIndex, local, true);
    dynamics_.updateSingleAabb(body->body.get());
}

void PhysicsState::refreshHeldBox(ColliderEntry& e) {
    btCollisionObject& o = *e.object;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;  // as Bullet pads every box it computes
    hi += threshold;
    btVector3 center = (lo + hi) * 0.5f;
    bool inside = e.boxHeld && e.heldLo.x() <= lo.x() && e.heldLo.y() <= lo.y() && e.heldLo.z() <= lo.z() &&
                  hi.x() <= e.heldHi.x() && hi.y() <= e.heldHi.y() && hi.z() <= e.heldHi.z();
    if (!inside) {
        // Code moves triggers a little every step, past the tree's small margin: each move would take the
        // collider out of Bullet's tree, put it back and search for new pairs. The box is stretched along the
        // last move (only the axes it moved on, at most by its own size, never after a jump), so it holds for
        // several steps without pairing with what is merely beside the path.
        btVector3 size = hi - lo;
        btVector3 move = e.boxHeld ? center - e.heldFrom : btVector3(0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(move[i]) > size[i]) continue;
            btScalar ahead = std::clamp(move[i] * kHeldSteps, -size[i], size[i]);
            (ahead < 0 ? lo[i] : hi[i]) += ahead;
        }
        e.heldLo = lo;
        e.heldHi = hi;
        e.boxHeld = true;
    }
    e.heldFrom = center;
    broadphase_.setAabb(o.getBroadphaseHandle(), e.heldLo, e.heldHi, &dispatcher_);
}

// --- the step ---

void PhysicsState::step(float dt) {
    {
        FrameProfile::Scope timed(FrameProfile::PhysicsSync);
        sync();
    }
    {
        FrameProfile::Scope timed(FrameProfile::BulletStep);
        dynamics_.stepSimulation(dt, 0);
        balanceFixedTree();
    }
    {
        FrameProfile::Scope timed(FrameProfile::PhysicsSync);
        writeBack();
        collectPairs();
    }
    FrameProfile::Scope timed(FrameProfile::PhysicsEvents);
    deliver();
}

void PhysicsState::balanceFixedTree() {
    // Objects that stay put move into Bullet's tree of fixed boxes one by one, each where it fits best at that
    // moment: a level's thousands of tiles, placed in order, made a lopsided tree (mean depth 19, deepest 46, for
    // 8,000 boxes) that every moving trigger and query walks. Rebuilt whole once it has grown by a quarter, the
    // cost stays a small constant per box placed.
    btDbvt& fixed = broadphase_.m_sets[1];
    // After boxes settle into the tree Bullet reinserts a hundredth of all its boxes at each step, from the root,
    // for a hundred steps: that undid each rebuild box by box (a tenth longer steps at 8,000 boxes). The rebuild
    // below is the tree's only upkeep.
    broadphase_.m_fixedleft = 0;
    if (fixed.m_leaves < fixedLeavesBalanced_) fixedLeavesBalanced_ = fixed.m_leaves;
    if (fixed.m_leaves <= fixedLeavesBalanced_ + fixedLeavesBalanced_ / 4 + 64) return;
    // Bullet's default pairs up the last 128 boxes of each split exhaustively (60 ms for 8,000 boxes); splitting
    // down to 8 builds as good a tree in 3.5 ms.
    fixed.optimizeTopDown(8);
    fixedLeavesBalanced_ = fixed.m_leaves;
}

void PhysicsState::writeBack() {
    for (auto& b : bodies_) {
        Rigidbody& r = *b->rigidbody;
        // A kinematic body is driven by its transform, so there is nothing to bring back.
        if (r.isKinematic_) continue;
        const btTransform& pose = b->body->getWorldTransform();
        Transform& t = r.transform();
        if (r.freezeRotation_) {
            t.setPosition(toVec3(pose.getOrigin()));  // the facing belongs to code
        } else {
            t.setPositionAndRotation(toVec3(pose.getOrigin()), toQuat(pose.getRotation()));
        }
        b->version = t.version();  // in sync already; its colliders (moving triggers among them) get a look
        // Queries between steps test bounding boxes: bring them to the new pose.
        dynamics_.updateSingleAabb(b->body.get());
    }
}

void PhysicsState::purgePairs(const ColliderEntry* e) {
    auto involves = [e](const PairRecord& p) { return p.a == e || p.b == e; };
    // remove_if keeps the order of what remains; collectPairs needs these lists sorted by key.
    triggerPairs_.erase(std::remove_if(triggerPairs_.begin(), triggerPairs_.end(), involves), triggerPairs_.end());
    contactPairs_.erase(std::remove_if(contactPairs_.begin(), contactPairs_.end(), involves), contactPairs_.end());
}

void PhysicsState::collectPairs() {
    curTriggers_.clear();
    curContacts_.clear();
    for (int i = 0, n = dispatcher_.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        int k = m->getNumContacts();
        if (k == 0) continue;  // a third of the pairs are boxes near a trigger but apart: skip them untouched
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        bool trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
        float limit = trigger ? 0.f : PhysicsWorld::kContactSlop;
        for (int j = 0; j < k; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (!(pt.getDistance() <= limit)) continue;
            ColliderEntry* a = resolve(o0, pt.m_index0);
            ColliderEntry* b = resolve(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            if (a->id > b->id) std::swap(a, b);
            (trigger ? curTriggers_ : curContacts_).push_back(PairRecord{pairKey(a->id, b->id), a, b});
        }
    }
    sortUnique(curTriggers_);
    sortUnique(curContacts_);

    events_.clear();
    auto push = [&](EventKind kind, const PairRecord& p) {
        events_.push_back(Event{kind, Ref<Collider>(p.a->collider), Ref<Collider>(p.b->collider), p.a->epoch,
                                p.b->epoch, p.a->collider, p.b->collider});
    };
    eventsFoundAt_ = departures_;
    // Exits: overlapping before, not now.
    {
        auto cur = curTriggers_.begin();
        for (const PairRecord& p : triggerPairs_) {
            while (cur != curTriggers_.end() && cur->key < p.key) ++cur;
            if (cur == curTriggers_.end() || cur->key != p.key) push(EventKind::Exit, p);
        }
    }
    // Enters (overlapping now, not before), then stays (both).
    for (EventKind kind : {EventKind::Enter, EventKind::Stay}) {
        auto old = triggerPairs_.begin();
        for (const PairRecord& p : curTriggers_) {
            while (old != triggerPairs_.end() && old->key < p.key) ++old;
            bool before = old != triggerPairs_.end() && old->key == p.key;
            if (before == (kind == EventKind::Stay)) push(kind, p);
        }
    }
    // First contacts: touching now, not before.
    {
        auto old = contactPairs_.begin();
        for (const PairRecord& p : curContacts_) {
            while (old != contactPairs_.end() && old->key < p.key) ++old;
            if (old == contactPairs_.end() || old->key != p.key) push(EventKind::Contact, p);
        }
    }
    triggerPairs_.swap(curTriggers_);
    contactPairs_.swap(curContacts_);
}

bool PhysicsState::eventLive(const Event& ev, Collider*& a, Collider*& b) const {
    a = ev.a.get();
    b = ev.b.get();
    return a && b && a->entry_ && b->entry_ && a->entry_->epoch == ev.epochA && b->entry_->epoch == ev.epochB;
}

bool PhysicsState::stillLive(Delivery& d) const {
    if (d.departures != departures_) {
        d.departures = departures_;
        d.live = d.live && eventLive(d.event, d.a, d.b);
    }
    return d.live;
}

void PhysicsState::deliver() {
    // Handlers may switch colliders off, destroy objects or start queries: events are checked one by one and
    // those of a collider that left (or left and came back) since they were found are dropped. Every pair found
    // was live then, so the colliders are looked up again only once one has left.
    std::vector<Event> events;
    events.swap(events_);
    std::uint64_t foundAt = eventsFoundAt_;
    for (const Event& ev : events) {
        Delivery d{ev, ev.foundA, ev.foundB, foundAt, true};
        deliverSide(d, true);
        deliverSide(d, false);
    }
    events.clear();
    if (events_.empty()) events_.swap(events);  // keep the capacity
}

void PhysicsState::deliverSide(Delivery& d, bool fromA) {
    if (!stillLive(d)) return;
    // While the event is live both colliders are, and so is the collider's own object. Components are destroyed
    // only at the end of a frame, so those present at the start stay in place; handlers added meanwhile are not
    // called. The body's object (an ancestor) is checked before each handler: only the own object is sure to live.
    Collider& self = fromA ? *d.a : *d.b;
    GameObject* own = &self.gameObject();
    Ref<GameObject> bodyObject;
    if (BodyEntry* body = self.entry_->body)
        if (&body->rigidbody->gameObject() != own) bodyObject = Ref<GameObject>(&body->rigidbody->gameObject());
    static constexpr std::uint8_t hooks[] = {Component::kTriggerExitHook, Component::kTriggerEnterHook,
                                             Component::kTriggerStayHook, Component::kContactHook};
    EventKind kind = d.event.kind;
    std::uint8_t hook = hooks[static_cast<int>(kind)];
    for (int target = 0; target < 2; ++target) {
        GameObject* g = target == 0 ? own : bodyObject.get();
        if (!g) continue;
        for (std::size_t i = 0, n = g->components().size(); i < n; ++i) {
            if (!g->components()[i]->mayHandle(hook)) continue;
            if (!stillLive(d) || (target == 1 && !bodyObject)) return;
            Component* c = g->components()[i].get();
            if (!c->created() || !c->isActiveAndEnabled()) continue;
            Collider& o = fromA ? *d.b : *d.a;
            FrameProfile::Scope handler(FrameProfile::GameHooks);
            switch (kind) {
                case EventKind::Enter: guardedHook(*c, "onTriggerEnter", [&] { c->onTriggerEnter(o); }); break;
                case EventKind::Stay: guardedHook(*c, "onTriggerStay", [&] { c->onTriggerStay(o); }); break;
                case EventKind::Exit: guardedHook(*c, "onTriggerExit", [&] { c->onTriggerExit(o); }); break;
                case EventKind::Contact: guardedHook(*c, "onContact", [&] { c->onContact(o); }); break;
            }
        }
    }
}

// --- queries ---

std::vector<RaycastHit> PhysicsState::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    float len = glm::length(direction);
    // The negated test refuses a NaN distance as well as zero and negative ones. An infinite
    // distance is accepted and cut to kMaxRayLength below.
    if (!finite(origin) || !std::isfinite(len) || len < 1e-12f || !(maxDistance > 0.f)) return hits;
    sync();
    Vec3 dir = direction / len;
    float maxT = std::min(maxDistance, PhysicsWorld::kMaxRayLength);

    auto cb = queryCollector<btBroadphaseRayCallback>(
        mask, triggers, [&](Collider& c, const BuiltShape& shape, const btTransform& tr) {
            Vec3 lo = toVec3(tr.invXform(toBt(origin)));
            // A vector multiplied from the left uses the transposed basis, which for a rotation is
            // its inverse. The pose holds no scale, so t measures the same distance in local and
            // world space.
            Vec3 ld = toVec3(toBt(dir) * tr.getBasis());
            float t;
            Vec3 n;
            if (!rayShape(shape, lo, ld, maxT, t, n)) return;
            hits.push_back(RaycastHit{&c, t, origin + dir * t, toVec3(tr.getBasis() * toBt(n))});
        });
    // The broadphase walk runs a little past the end so a surface exactly at maxDistance is not culled.
    btVector3 from = toBt(origin);
    btVector3 to = toBt(origin + dir * (maxT + 0.05f));
    btVector3 rayDir = toBt(dir);
    for (int i = 0; i < 3; ++i) {
        // A ray along an axis would divide by zero, so a large number is used: direction (0, 0, 1)
        // gives (large, large, 1). m_signs tells Bullet for each axis whether the ray meets a box
        // from its upper side.
        cb.m_rayDirectionInverse[i] = rayDir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / rayDir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.f;
    }
    // dir has length 1, so this is the length of the extended walk: 10.05 for maxT 10. rayShape is
    // still given maxT itself.
    cb.m_lambda_max = rayDir.dot(to - from);
    broadphase_.rayTest(from, to, cb);
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        // Equal distances are ordered by id, so the result does not depend on how the broadphase
        // is walked.
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.collider->physicsId() < y.collider->physicsId();
    });
    return hits;
}

std::vector<Collider*> PhysicsState::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> found;
    // A radius of 0 is allowed and tests a single point.
    if (!finite(center) || !std::isfinite(radius) || radius < 0.f) return found;
    sync();
    auto cb = queryCollector<btBroadphaseAabbCallback>(
        mask, triggers, [&](Collider& c, const BuiltShape& shape, const btTransform& tr) {
            // Only the centre is transformed; the radius stays valid because the pose holds no
            // scale.
            if (sphereTouchesShape(shape, toVec3(tr.invXform(toBt(center))), radius)) found.push_back(&c);
        });
    btVector3 r(radius, radius, radius);
    // This compares bounding boxes and may offer a shape that lies just in a corner of the
    // sphere's box; sphereTouchesShape makes the real decision.
    broadphase_.aabbTest(toBt(center) - r, toBt(center) + r, cb);
    std::sort(found.begin(), found.end(),
              [](const Collider* x, const Collider* y) { return x->physicsId() < y->physicsId(); });
    // Works because sorting by id has put repeated colliders next to each other.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// --- settings ---

void PhysicsState::setGravity(Vec3 g) {
    if (!finite(g)) {
        log::warning("physics: non-finite gravity refused");
        return;
    }
    gravity_ = g;
    dynamics_.setGravity(toBt(g));
    // Each body carries its own gravity, so the new value is handed to those that use it, while
    // the others are kept at zero.
    for (auto& b : bodies_) applyBodySettings(*b);
}

void PhysicsState::setDedicatedSphereBox(bool on) {
    // Pairs that already met keep the routine they started with.
    btCollisionAlgorithmCreateFunc* general = config_.getCollisionAlgorithmCreateFunc(CONVEX_SHAPE_PROXYTYPE,
                                                                                       CONVEX_SHAPE_PROXYTYPE);
    // Bullet looks routines up by the ordered pair of shape types, so both orders are registered.
    // Switching off hands both to the general convex routine fetched above.
    dispatcher_.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, on ? &sphereBox_ : general);
    dispatcher_.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, on ? &boxSphere_ : general);
}

void PhysicsState::setCollisionMatrix(const std::array<std::uint32_t, 32>& rows) {
    // Assigned first, because rebuildBody reads matrix_ to form each body's collidesWith.
    matrix_ = rows;
    // Pairs are filtered when they start; rebuild every proxy so existing ones are judged again.
    for (auto& b : bodies_) rebuildBody(*b);
    // A collider with its own object has no stored union: the filter reads matrix_ for its layer
    // directly, so a fresh proxy is enough.
    for (auto& e : colliders_)
        if (e->object) dynamics_.refreshBroadphaseProxy(e->object.get());
}

}  // namespace engine
