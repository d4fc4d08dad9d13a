// Cost of the physics world against bare Bullet doing the same work in the same run:
//   - the physics scene: 500 static boxes in 50 towers, 50 sphere triggers moved by code through them, one steered
//     capsule body on the ground, and per step two rays (along a row of towers, down a tower) and a sphere query;
//     also at 4 and 16 times the towers and triggers, to see that the step grows no faster than Bullet's.
//     Ours: PhysicsWorld::physicsStep with events delivered to components, then the queries. Bare: the same objects
//     in a Bullet world, moved, stepped, its manifolds read for trigger pairs (stale trigger points cleared before
//     each step, as Bullet needs for exact exits), btCollisionWorld::rayTest with all hits and contactTest with a
//     sphere; "plain" is Bullet as it comes, "tuned" adds the dedicated sphere–box routine and leaves the static
//     boxes' bounding boxes alone, "matched" also keeps the tree of fixed boxes as ours does (rebuilt top down once
//     the boxes have settled, never reworked box by box). All four must count the same trigger pairs, ray hits and
//     overlaps, step by step: the ours benchmark checks that first and fails if they differ;
//   - ray cast all against 2,000 static boxes, a long ray crossing 50 of them and a short one meeting 2
//     (bare: btCollisionWorld::rayTest with AllHitsRayResultCallback, hits sorted by distance).
#include <benchmark/benchmark.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Vec3;

// --- the physics scene ---

constexpr int kTowerHeight = 10;  // towers of 10 boxes of 0.9 stacked 1 unit apart, 2 units apart
constexpr int kCheckSteps = 400;  // steps compared for equal counts before timing
constexpr float kStep = 0.02f;
constexpr float kTriggerRadius = 0.3f;
constexpr float kQueryRadius = 0.7f;
const Vec3 kCapsuleStart(9.f, 0.9f, -4.f);  // in a lane in front of the towers, clear of rays and triggers

/// The scene at `scale` (1, 4, 16): scale × 50 towers (10 × 5 at 1, twice as many each way at 4) and scale × 50
/// triggers, so boxes, triggers and their pairs all grow by the scale.
struct Layout {
    int towersX, towersZ, triggers;
    explicit Layout(int scale) {
        int side = scale >= 16 ? 4 : scale >= 4 ? 2 : 1;
        towersX = 10 * side;
        towersZ = 5 * side;
        triggers = 50 * side * side;
    }
    int towers() const { return towersX * towersZ; }
    int boxes() const { return towers() * kTowerHeight; }

    Vec3 boxAt(int i) const {
        int tower = i / kTowerHeight;
        return Vec3(2.f * static_cast<float>(tower % towersX), 0.5f + static_cast<float>(i % kTowerHeight),
                    2.f * static_cast<float>(tower / towersX));
    }
    Vec3 groundCenter() const { return Vec3(static_cast<float>(towersX - 1), -0.5f, static_cast<float>(towersZ - 3)); }
    Vec3 groundHalf() const { return Vec3(2.f * static_cast<float>(towersX), 0.5f, static_cast<float>(towersZ + 7)); }

    // Trigger i runs along a lane (a row of towers at one box height) at the lane's speed, wrapping around.
    // Triggers sharing a lane keep their distance, so triggers never meet each other.
    Vec3 triggerAt(int i, int step) const {
        int lane = i % (kTowerHeight * towersZ);
        float speed = 1.f + 0.37f * static_cast<float>(lane % 7);
        float wrap = 2.f * static_cast<float>(towersX) + 2.f;
        float x = std::fmod(1.3f * static_cast<float>(i) + speed * kStep * static_cast<float>(step), wrap);
        return Vec3(x - 1.5f, 0.5f + static_cast<float>(lane % kTowerHeight),
                    2.f * static_cast<float>(lane / kTowerHeight));
    }

    // One ray along a row of towers at some height, one down a tower from above, a sphere around one tower's box.
    Vec3 rowRayOrigin(int step) const {
        return Vec3(-2.f, 0.5f + static_cast<float>(step % kTowerHeight), 2.f * static_cast<float>(step % towersZ));
    }
    float rowRayLength() const { return 2.f * static_cast<float>(towersX) + 4.f; }
    int queriedTower(int step) const { return (step * 7) % towers(); }
    Vec3 downRayOrigin(int step) const {
        Vec3 top = boxAt(queriedTower(step) * kTowerHeight + kTowerHeight - 1);
        return Vec3(top.x + 0.1f, 12.f, top.z - 0.1f);
    }
    Vec3 sphereCenter(int step) const { return boxAt(queriedTower(step) * kTowerHeight + step % kTowerHeight); }
};
constexpr float kDownRayLength = 11.5f;  // stops short of the ground

// The capsule walks to and fro along its lane.
Vec3 capsuleVelocity(int step) { return Vec3((step / 150) % 2 ? -3.f : 3.f, 0.f, 0.f); }

/// What a step found: pairs with a trigger overlapping after it, ray hits and sphere overlaps.
struct Counts {
    long triggerPairs = 0, rayHits = 0, overlaps = 0;
    bool operator==(const Counts&) const = default;
    Counts& operator+=(const Counts& o) {
        triggerPairs += o.triggerPairs;
        rayHits += o.rayHits;
        overlaps += o.overlaps;
        return *this;
    }
};

void report(benchmark::State& state, const Counts& total, int steps) {
    state.counters["trigger_pairs"] = static_cast<double>(total.triggerPairs) / steps;
    state.counters["ray_hits"] = static_cast<double>(total.rayHits) / steps;
    state.counters["overlaps"] = static_cast<double>(total.overlaps) / steps;
}

// Counts pairs on the box's side (every box pair has a trigger); triggers hear everything, as game code would.
struct BoxHits : engine::Component {
    long* pairs = nullptr;
    void onTriggerEnter(engine::Collider&) override { ++*pairs; }
    void onTriggerStay(engine::Collider&) override { ++*pairs; }
};
struct TriggerEvents : engine::Component {
    long heard = 0;
    void onTriggerEnter(engine::Collider&) override { ++heard; }
    void onTriggerStay(engine::Collider&) override { ++heard; }
    void onTriggerExit(engine::Collider&) override { ++heard; }
};

struct OurScene {
    Layout layout;
    engine::World world;
    engine::PhysicsWorld& physics = world.service<engine::PhysicsWorld>();
    std::vector<engine::Transform*> triggers;
    engine::Rigidbody* capsule = nullptr;
    long pairs = 0;
    int step = 0;

    explicit OurScene(int scale) : layout(scale) {
        engine::GameObject* ground = world.createObject("ground");
        ground->transform().setPosition(layout.groundCenter());
        ground->addComponent<engine::BoxCollider>()->setSize(2.f * layout.groundHalf());
        for (int i = 0; i < layout.boxes(); ++i) {
            engine::GameObject* g = world.createObject("box");
            g->transform().setPosition(layout.boxAt(i));
            g->addComponent<engine::BoxCollider>()->setSize(Vec3(0.9f));
            g->addComponent<BoxHits>()->pairs = &pairs;
        }
        for (int i = 0; i < layout.triggers; ++i) {
            engine::GameObject* g = world.createObject("trigger");
            g->transform().setPosition(layout.triggerAt(i, 0));
            auto* c = g->addComponent<engine::SphereCollider>();
            c->setRadius(kTriggerRadius);
            c->setIsTrigger(true);
            g->addComponent<TriggerEvents>();
            triggers.push_back(&g->transform());
        }
        engine::GameObject* walker = world.createObject("walker");
        walker->transform().setPosition(kCapsuleStart - Vec3(0.f, 0.9f, 0.f));
        auto* shape = walker->addComponent<engine::CapsuleCollider>();
        shape->setCenter(Vec3(0.f, 0.85f, 0.f));
        shape->setRadius(0.4f);
        shape->setHeight(1.7f);
        capsule = walker->addComponent<engine::Rigidbody>();
        capsule->setFreezeRotation(true);
        physics.syncTransforms();
    }

    Counts advance() {
        ++step;
        for (int i = 0; i < layout.triggers; ++i)
            triggers[static_cast<std::size_t>(i)]->setPosition(layout.triggerAt(i, step));
        Vec3 v = capsuleVelocity(step);
        capsule->setVelocity(Vec3(v.x, capsule->velocity().y, v.z));
        long before = pairs;
        physics.physicsStep(kStep);
        Counts c;
        c.triggerPairs = pairs - before;
        c.rayHits = static_cast<long>(
            physics.raycastAll(layout.rowRayOrigin(step), engine::kRight, layout.rowRayLength()).size() +
            physics.raycastAll(layout.downRayOrigin(step), -engine::kUp, kDownRayLength).size());
        c.overlaps = static_cast<long>(physics.overlapSphere(layout.sphereCenter(step), kQueryRadius).size());
        return c;
    }
};

// Plain: Bullet as it comes. Tuned: what a careful user sets through Bullet's API. Matched: tuned, with the tree
// of fixed boxes kept as ours keeps it. Matched is the fairer measure of what our layer adds around Bullet (both
// walk the same tree, and neither uses Bullet's velocity prediction); tuned shows what the whole package gains.
enum class Setup { Plain, Tuned, Matched };

struct BareScene {
    Layout layout;
    Setup setup;
    btDefaultCollisionConfiguration config;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> triggers;
    btCompoundShape capsuleShape;
    btCapsuleShape capsulePart{0.4f, 0.9f};
    std::unique_ptr<btRigidBody> capsule;
    btSphereShape queryShape{kQueryRadius};
    btCollisionObject query;
    int fixedBalanced = 0;  // boxes in the fixed tree at its last rebuild (matched)
    int step = 0;

    BareScene(int scale, Setup setup) : layout(scale), setup(setup) {
        bool tuned = setup != Setup::Plain;
        if (tuned) {
            boxSphere.m_swapped = true;
            dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
            dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
            world.setForceUpdateAllAabbs(false);
        }
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        // Bullet keeps stale points on trigger manifolds; clear them so each step measures afresh.
        world.setInternalTickCallback(
            [](btDynamicsWorld* w, btScalar) {
                btDispatcher* d = w->getDispatcher();
                for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
                    btPersistentManifold* m = d->getManifoldByIndexInternal(i);
                    if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()) m->clearManifold();
                }
            },
            nullptr, true);
        auto addStatic = [&](btCollisionShape* shape, Vec3 at) {
            btCollisionObject* o = add(shape, at, btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(o, btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            // Tuned: statics sleep, so only code that moves them refreshes their bounding boxes.
            if (tuned) o->forceActivationState(ISLAND_SLEEPING);
        };
        Vec3 half = layout.groundHalf();
        addStatic(new btBoxShape(btVector3(half.x, half.y, half.z)), layout.groundCenter());
        for (int i = 0; i < layout.boxes(); ++i)
            addStatic(new btBoxShape(btVector3(0.45f, 0.45f, 0.45f)), layout.boxAt(i));
        for (int i = 0; i < layout.triggers; ++i) {
            btCollisionObject* o = add(new btSphereShape(kTriggerRadius), layout.triggerAt(i, 0),
                                       btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            o->forceActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            triggers.push_back(o);
        }
        capsuleShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.f, 0.85f, 0.f)), &capsulePart);
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &capsuleShape, btVector3(0.f, 0.f, 0.f));
        info.m_friction = 0.5f;
        capsule = std::make_unique<btRigidBody>(info);
        Vec3 at = kCapsuleStart - Vec3(0.f, 0.9f, 0.f);
        capsule->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        capsule->setAngularFactor(0.f);
        capsule->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(capsule.get());
        query.setCollisionShape(&queryShape);
    }
    btCollisionObject* add(btCollisionShape* shape, Vec3 at, int flags) {
        shapes.emplace_back(shape);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        o->setCollisionFlags(flags);
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    ~BareScene() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }

    long rayHits(Vec3 origin, Vec3 direction, float length) {
        btVector3 from(origin.x, origin.y, origin.z);
        btVector3 to = from + btVector3(direction.x, direction.y, direction.z) * length;
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        cb.m_collisionFilterGroup = -1;
        world.rayTest(from, to, cb);
        return cb.m_collisionObjects.size();
    }
    long overlaps(Vec3 center) {
        struct Collect : btCollisionWorld::ContactResultCallback {
            std::vector<const btCollisionObject*> found;
            btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* a, int, int,
                                     const btCollisionObjectWrapper* b, int, int) override {
                if (p.getDistance() <= 0.f) found.push_back(b->getCollisionObject());
                return 0.f;
            }
        } cb;
        query.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(center.x, center.y, center.z)));
        world.contactTest(&query, cb);
        std::sort(cb.found.begin(), cb.found.end());
        return std::unique(cb.found.begin(), cb.found.end()) - cb.found.begin();
    }

    // As ours: the tree is rebuilt top down once it has grown by a quarter (here once, when the statics settle two
    // steps in), and Bullet's box-by-box reinsertion after boxes settle is switched off.
    void keepFixedTree() {
        btDbvt& fixed = broadphase.m_sets[1];
        broadphase.m_fixedleft = 0;
        if (fixed.m_leaves <= fixedBalanced + fixedBalanced / 4 + 64) return;
        fixed.optimizeTopDown(8);
        fixedBalanced = fixed.m_leaves;
    }

    Counts advance() {
        ++step;
        for (int i = 0; i < layout.triggers; ++i) {
            Vec3 p = layout.triggerAt(i, step);
            triggers[static_cast<std::size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        Vec3 v = capsuleVelocity(step);
        capsule->setLinearVelocity(btVector3(v.x, capsule->getLinearVelocity().y(), v.z));
        world.stepSimulation(kStep, 0);
        if (setup == Setup::Matched) keepFixedTree();
        Counts c;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            if (manifold->getBody0()->hasContactResponse() && manifold->getBody1()->hasContactResponse()) continue;
            for (int j = 0; j < manifold->getNumContacts(); ++j)
                if (manifold->getContactPoint(j).getDistance() <= 0.f) {
                    ++c.triggerPairs;
                    break;
                }
        }
        c.rayHits = rayHits(layout.rowRayOrigin(step), engine::kRight, layout.rowRayLength()) +
                    rayHits(layout.downRayOrigin(step), -engine::kUp, kDownRayLength);
        c.overlaps = overlaps(layout.sphereCenter(step));
        return c;
    }
};

// The step-by-step counts of a fresh scene.
template <class Scene, class... Args>
std::vector<Counts> countSteps(Args... args) {
    Scene scene(args...);
    std::vector<Counts> out;
    for (int i = 0; i < kCheckSteps; ++i) out.push_back(scene.advance());
    return out;
}

template <class Scene, class... Args>
void timeSteps(benchmark::State& state, Args... args) {
    Scene scene(args...);
    Counts total;
    for (auto _ : state) total += scene.advance();
    report(state, total, scene.step);
}

void PhysicsSceneStep(benchmark::State& state) {
    int scale = static_cast<int>(state.range(0));
    std::vector<Counts> ours = countSteps<OurScene>(scale);
    if (ours != countSteps<BareScene>(scale, Setup::Plain) || ours != countSteps<BareScene>(scale, Setup::Tuned) ||
        ours != countSteps<BareScene>(scale, Setup::Matched)) {
        state.SkipWithError("our counts differ from bare Bullet's");
        return;
    }
    timeSteps<OurScene>(state, scale);
}

void BareBulletPlainStep(benchmark::State& state) {
    timeSteps<BareScene>(state, static_cast<int>(state.range(0)), Setup::Plain);
}

void BareBulletTunedStep(benchmark::State& state) {
    timeSteps<BareScene>(state, static_cast<int>(state.range(0)), Setup::Tuned);
}

void BareBulletMatchedStep(benchmark::State& state) {
    timeSteps<BareScene>(state, static_cast<int>(state.range(0)), Setup::Matched);
}

// --- ray casts against many boxes ---

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    void addBox(Vec3 at) {
        shapes.emplace_back(new btBoxShape(btVector3(0.45f, 0.45f, 0.45f)));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        objects.push_back(std::move(o));
    }
    ~BareWorld() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
};

constexpr int kRayBoxesX = 50;  // 50 × 40 = 2,000 boxes
constexpr int kRayBoxesZ = 40;

Vec3 rayBoxAt(int i) { return Vec3(static_cast<float>(i % kRayBoxesX), 0.5f, static_cast<float>(i / kRayBoxesX)); }

// Long: along a whole row (50 hits). Short: 2.6 units from a box's face, meeting that box and the next.
void rayFor(int n, bool longRay, Vec3& origin, Vec3& direction, float& length) {
    int row = n % kRayBoxesZ;
    int column = (n * 7) % (kRayBoxesX - 3);
    origin = longRay ? Vec3(-1.f, 0.5f, static_cast<float>(row)) : Vec3(static_cast<float>(column) - 0.6f, 0.5f, row);
    direction = Vec3(1.f, 0.f, 0.f);
    length = longRay ? 60.f : 1.6f;
}

void PhysicsWorldRaycastAll(benchmark::State& state) {
    bool longRay = state.range(0) != 0;
    engine::World world;
    auto& physics = world.service<engine::PhysicsWorld>();
    for (int i = 0; i < kRayBoxesX * kRayBoxesZ; ++i) {
        engine::GameObject* g = world.createObject("box");
        g->transform().setPosition(rayBoxAt(i));
        g->addComponent<engine::BoxCollider>()->setSize(Vec3(0.9f));
    }
    physics.syncTransforms();
    int n = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        Vec3 origin, direction;
        float length;
        rayFor(n++, longRay, origin, direction, length);
        auto result = physics.raycastAll(origin, direction, length);
        hits += result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["hits/ray"] = static_cast<double>(hits) / static_cast<double>(n);
}

void BareBulletRaycastAll(benchmark::State& state) {
    bool longRay = state.range(0) != 0;
    BareWorld bare;
    for (int i = 0; i < kRayBoxesX * kRayBoxesZ; ++i) bare.addBox(rayBoxAt(i));
    bare.world.updateAabbs();
    int n = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        Vec3 origin, direction;
        float length;
        rayFor(n++, longRay, origin, direction, length);
        btVector3 from(origin.x, origin.y, origin.z);
        btVector3 to = from + btVector3(direction.x, direction.y, direction.z) * length;
        btCollisionWorld::AllHitsRayResultCallback cb(from, to);
        cb.m_collisionFilterGroup = -1;
        bare.world.rayTest(from, to, cb);
        std::vector<float> distances(cb.m_hitFractions.size());
        for (int i = 0; i < cb.m_hitFractions.size(); ++i) distances[static_cast<std::size_t>(i)] = cb.m_hitFractions[i] * length;
        std::sort(distances.begin(), distances.end());
        hits += distances.size();
        benchmark::DoNotOptimize(distances.data());
    }
    state.counters["hits/ray"] = static_cast<double>(hits) / static_cast<double>(n);
}

}  // namespace

// Each size beside bare Bullet's: the step should grow as Bullet's does.
BENCHMARK(PhysicsSceneStep)->ArgName("scale")->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BareBulletPlainStep)->ArgName("scale")->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BareBulletTunedStep)->ArgName("scale")->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(BareBulletMatchedStep)->ArgName("scale")->Arg(1)->Arg(4)->Arg(16);
BENCHMARK(PhysicsWorldRaycastAll)->Arg(1)->ArgName("long");
BENCHMARK(BareBulletRaycastAll)->Arg(1)->ArgName("long");
BENCHMARK(PhysicsWorldRaycastAll)->Arg(0)->ArgName("long");
BENCHMARK(BareBulletRaycastAll)->Arg(0)->ArgName("long");
