// Cost of the physics world against bare Bullet doing the same work in the same run:
//   - one physics step with event delivery: 500 static boxes, 50 triggers moved by code through them, one dynamic
//     body resting on a box (bare: the same objects in a default Bullet world, moved and stepped, manifolds read);
//   - ray cast all against 2,000 static boxes, a long ray crossing 50 of them and a short one meeting 2
//     (bare: btCollisionWorld::rayTest with AllHitsRayResultCallback, hits sorted by distance).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::Vec3;

constexpr int kBoxes = 500;  // a 25 × 20 grid of 0.9-unit boxes, one unit apart
constexpr int kGridX = 25;
constexpr int kTriggers = 50;
constexpr int kRayBoxesX = 50;  // 50 × 40 = 2,000 boxes
constexpr int kRayBoxesZ = 40;

Vec3 boxAt(int i) { return Vec3(static_cast<float>(i % kGridX), 0.5f, static_cast<float>(i / kGridX)); }

// Trigger i runs along row i % 20 at its own speed, wrapping around the grid.
Vec3 triggerAt(int i, int step) {
    float x = std::fmod(0.37f * static_cast<float>(i) + 0.05f * static_cast<float>(step) * (1.f + 0.02f * i), 25.f);
    return Vec3(x - 0.5f, 0.5f, static_cast<float>(i % 20));
}

struct Counter : engine::Component {
    long* events = nullptr;
    void onTriggerEnter(engine::Collider&) override { ++*events; }
    void onTriggerStay(engine::Collider&) override { ++*events; }
    void onTriggerExit(engine::Collider&) override { ++*events; }
    void onContact(engine::Collider&) override { ++*events; }
};

void PhysicsWorldStep(benchmark::State& state) {
    engine::World world;
    auto& physics = world.service<engine::PhysicsWorld>();
    long events = 0;
    for (int i = 0; i < kBoxes; ++i) {
        engine::GameObject* g = world.createObject("box");
        g->transform().setPosition(boxAt(i));
        g->addComponent<engine::BoxCollider>()->setSize(Vec3(0.9f));
        g->addComponent<Counter>()->events = &events;
    }
    std::vector<engine::Transform*> triggers;
    for (int i = 0; i < kTriggers; ++i) {
        engine::GameObject* g = world.createObject("trigger");
        g->transform().setPosition(triggerAt(i, 0));
        auto* c = g->addComponent<engine::SphereCollider>();
        c->setRadius(0.3f);
        c->setIsTrigger(true);
        g->addComponent<Counter>()->events = &events;
        triggers.push_back(&g->transform());
    }
    engine::GameObject* ball = world.createObject("ball");
    ball->transform().setPosition(Vec3(3.f, 1.4f, 3.f));
    ball->addComponent<engine::SphereCollider>()->setRadius(0.4f);
    ball->addComponent<engine::Rigidbody>();
    int step = 0;
    for (auto _ : state) {
        ++step;
        for (int i = 0; i < kTriggers; ++i) triggers[static_cast<std::size_t>(i)]->setPosition(triggerAt(i, step));
        physics.physicsStep(0.02f);
    }
    state.counters["events/step"] = static_cast<double>(events) / static_cast<double>(step);
}

struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Static boxes do not meet each other; triggers meet everything (Bullet's default filter would put them with
    // the boxes and never test a trigger–box pair).
    btCollisionObject* add(btCollisionShape* shape, Vec3 at, int flags) {
        shapes.emplace_back(shape);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        o->setCollisionFlags(flags);
        if (flags & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
            world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        } else {
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        }
        objects.push_back(std::move(o));
        return objects.back().get();
    }
    ~BareWorld() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
};

void BareBulletStep(benchmark::State& state) {
    BareWorld bare;
    for (int i = 0; i < kBoxes; ++i)
        bare.add(new btBoxShape(btVector3(0.45f, 0.45f, 0.45f)), boxAt(i), btCollisionObject::CF_STATIC_OBJECT);
    std::vector<btCollisionObject*> triggers;
    for (int i = 0; i < kTriggers; ++i)
        triggers.push_back(bare.add(new btSphereShape(0.3f), triggerAt(i, 0),
                                    btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE));
    auto* sphere = new btSphereShape(0.4f);
    bare.shapes.emplace_back(sphere);
    btVector3 inertia;
    sphere->calculateLocalInertia(1.f, inertia);
    btRigidBody ball(1.f, nullptr, sphere, inertia);
    ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(3.f, 1.4f, 3.f)));
    bare.world.addRigidBody(&ball);
    int step = 0;
    long touching = 0;  // pairs with a point at distance <= 0, as a game would read them
    for (auto _ : state) {
        ++step;
        for (int i = 0; i < kTriggers; ++i) {
            Vec3 p = triggerAt(i, step);
            triggers[static_cast<std::size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        bare.world.stepSimulation(0.02f, 0);
        for (int m = 0; m < bare.dispatcher.getNumManifolds(); ++m) {
            btPersistentManifold* manifold = bare.dispatcher.getManifoldByIndexInternal(m);
            for (int j = 0; j < manifold->getNumContacts(); ++j)
                if (manifold->getContactPoint(j).getDistance() <= 0.f) {
                    ++touching;
                    break;
                }
        }
    }
    bare.world.removeRigidBody(&ball);
    state.counters["touching/step"] = static_cast<double>(touching) / static_cast<double>(step);
}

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
    for (int i = 0; i < kRayBoxesX * kRayBoxesZ; ++i)
        bare.add(new btBoxShape(btVector3(0.45f, 0.45f, 0.45f)), rayBoxAt(i), btCollisionObject::CF_STATIC_OBJECT);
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

BENCHMARK(PhysicsWorldStep);
BENCHMARK(BareBulletStep);
BENCHMARK(PhysicsWorldRaycastAll)->Arg(1)->ArgName("long");
BENCHMARK(BareBulletRaycastAll)->Arg(1)->ArgName("long");
BENCHMARK(PhysicsWorldRaycastAll)->Arg(0)->ArgName("long");
BENCHMARK(BareBulletRaycastAll)->Arg(0)->ArgName("long");
