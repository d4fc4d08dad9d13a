// The physics world's Bullet world skips Bullet's passes over every object. On a world kept as the physics world
// keeps it (fixed objects, boxes refreshed by the code that moves things, kinematic switches by taking the body out
// and adding it again), with every trigger and kinematic body moved at each step, it must step exactly as Bullet's
// own world does, bit for bit.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/dynamics_world.h"

namespace {

btTransform at(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }

// Two stacks of boxes and a ball on a floor among fixed boxes; a trigger drifting through a stack and a kinematic box
// pushed into it by code; one body taken out and added again (so the world's order is no longer the order of making), and one
// switched to kinematic, lifted by code, and switched back.
template <class WorldType>
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WorldType world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape cube{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape floor{btVector3(20.f, 0.5f, 20.f)};
    btSphereShape ball{0.3f};
    std::vector<std::unique_ptr<btCollisionObject>> fixed;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btCollisionObject* trigger = nullptr;
    btRigidBody* pusher = nullptr;

    Rig() {
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0.f, -9.81f, 0.f));
        addFixed(&floor, at(0.f, -0.5f, 0.f), 0);
        for (int i = 0; i < 6; ++i) addFixed(&cube, at(-6.f + 2.f * static_cast<float>(i), 0.5f, 6.f), 0);
        trigger = addFixed(&ball, at(4.f, 3.f, 0.f), btCollisionObject::CF_NO_CONTACT_RESPONSE);
        for (float x : {0.f, 4.f})
            for (int level = 0; level < 3; ++level) addBody(&cube, at(x, 0.5f + static_cast<float>(level), 0.f), 1.f);
        pusher = addBody(&cube, at(8.f, 0.6f, 0.f), 0.f);
        switchKind(*pusher, true);
        addBody(&ball, at(0.1f, 5.f, 0.05f), 0.5f);
        addFixed(&cube, at(-8.f, 0.5f, -6.f), 0);  // last in the world's list, so removals reorder it unlike the bodies'
    }
    btCollisionObject* addFixed(btCollisionShape* shape, const btTransform& pose, int flags) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(pose);
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | flags);
        o->forceActivationState(flags ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        fixed.push_back(std::move(o));
        return fixed.back().get();
    }
    btRigidBody* addBody(btCollisionShape* shape, const btTransform& pose, float mass) {
        btVector3 inertia(0.f, 0.f, 0.f);
        if (mass > 0.f) shape->calculateLocalInertia(mass, inertia);
        auto b = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        b->setWorldTransform(pose);
        b->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(b.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        bodies.push_back(std::move(b));
        return bodies.back().get();
    }
    void switchKind(btRigidBody& b, bool kinematic) {
        world.removeRigidBody(&b);
        int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0.f, 0.f, 0.f);
        if (!kinematic) b.getCollisionShape()->calculateLocalInertia(1.f, inertia);
        b.setMassProps(kinematic ? 0.f : 1.f, inertia);
        b.setCollisionFlags(flags | (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
        b.updateInertiaTensor();
        b.forceActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    void step(int n) {
        if (n == 20) {  // out and in again: now last in the world's list
            world.removeRigidBody(bodies[1].get());
            world.addRigidBody(bodies[1].get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        }
        if (n == 40) switchKind(*bodies[4], true);
        if (n == 70) switchKind(*bodies[4], false);
        move(*trigger, btVector3(0.f, -0.02f, 0.f));
        move(*pusher, btVector3(-0.03f, 0.f, 0.f));  // into the second stack's bottom box
        if (n >= 40 && n < 70) move(*bodies[4], btVector3(0.f, 0.002f, 0.f));
        world.stepSimulation(0.02f, 0);
    }
    void move(btCollisionObject& o, const btVector3& by) {
        btTransform pose = o.getWorldTransform();
        pose.getOrigin() += by;
        o.setWorldTransform(pose);
        world.updateSingleAabb(&o);
    }
    ~Rig() {
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
};

}  // namespace

TEST(DynamicsWorld, StepsBitForBitAsBulletsOwnWorld) {
    Rig<btDiscreteDynamicsWorld> bullet;
    Rig<engine::DynamicsWorld> ours;
    for (int n = 0; n < 150; ++n) {
        bullet.step(n);
        ours.step(n);
        for (std::size_t i = 0; i < bullet.bodies.size(); ++i) {
            const btTransform& want = bullet.bodies[i]->getWorldTransform();
            const btTransform& got = ours.bodies[i]->getWorldTransform();
            ASSERT_TRUE(want.getOrigin() == got.getOrigin() && want.getRotation() == got.getRotation())
                << "body " << i << " differs after step " << n << ": y " << got.getOrigin().y() << " instead of "
                << want.getOrigin().y();
        }
    }
    // The scene did what it is for: the ball landed on the first stack, the pusher shoved the second.
    EXPECT_GT(ours.bodies[7]->getWorldTransform().getOrigin().y(), 3.f);
    EXPECT_LT(ours.bodies[3]->getWorldTransform().getOrigin().x(), 3.5f);
}
