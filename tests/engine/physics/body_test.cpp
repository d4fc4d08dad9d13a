// Rigid bodies: a character capsule steered by velocity, kinematic switching, gravity, drag, write-back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/log.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

/// Sets the body's horizontal velocity every step, keeping its vertical one; faces where it goes.
struct Walker : Component {
    Vec3 wanted{0.f};
    Quat facing = identityQuat();
    // The vertical velocity is read back and written unchanged, so gravity and the floor keep
    // control of it. Writing 0 there would cancel the fall at every step.
    void onFixedUpdate() override {
        auto* body = gameObject().getComponent<Rigidbody>();
        body->setVelocity(Vec3(wanted.x, body->velocity().y, wanted.z));
        transform().setRotation(facing);
    }
};

struct Character {
    Rigidbody* body;
    Walker* walker;
};

// Builds a walking capsule whose position is that of its feet, so a character standing on a floor
// with its top at y = 0 has y = 0 itself.
Character character(Scene& s, Vec3 at) {
    GameObject* g = s.object("character", at);
    auto* capsule = g->addComponent<CapsuleCollider>();
    capsule->setRadius(0.4f);
    capsule->setHeight(1.8f);
    // Half the height of 1.8, which puts the capsule's lowest point at the object's origin.
    capsule->setCenter(Vec3(0.f, 0.9f, 0.f));  // origin at the feet
    auto* body = g->addComponent<Rigidbody>();
    // Keeps contacts from tipping the capsule over; its rotation is left to Walker.
    body->setFreezeRotation(true);
    return Character{body, g->addComponent<Walker>()};
}

}  // namespace

TEST(Bodies, SteeredCapsuleTravelsSpeedTimesTimeStandsOnTheFloorAndStopsAtAWall) {
    Scene s;
    // Centred at -0.5 and 1 thick, so the top face lies at y = 0.
    s.box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(40.f, 1.f, 40.f));
    s.box("wall", Vec3(6.f, 1.f, 0.f), Vec3(1.f, 2.f, 4.f));
    Character c = character(s, Vec3(0.f));
    Transform& t = c.body->transform();
    s.step(10);  // settle
    EXPECT_NEAR(t.position().y, 0.f, 0.01f) << "stands on the floor";

    c.walker->wanted = Vec3(3.f, 0.f, 0.f);
    c.walker->facing = eulerDegrees(Vec3(0.f, 90.f, 0.f));
    float x0 = t.position().x;
    s.step(50);  // one second
    // Friction (0.25 combined) takes 0.25 × 9.81 × 0.02 ≈ 0.05 units/s off each step's speed.
    EXPECT_NEAR(t.position().x - x0, 3.f, 0.06f);
    EXPECT_NEAR(t.position().y, 0.f, 0.01f);
    EXPECT_NEAR(t.position().z, 0.f, 1e-4f);
    EXPECT_LT(angleBetween(t.rotation(), c.walker->facing), 0.01f) << "the facing is code's";
    // A loss of about 0.05 leaves some 2.95 units/s, just within the tolerance.
    EXPECT_NEAR(c.body->velocity().x, 3.f, 0.06f);

    s.step(100);  // two more seconds: the wall's face is at x = 5.5, the capsule's radius 0.4
    EXPECT_NEAR(t.position().x, 5.1f, 0.02f);
    EXPECT_NEAR(t.position().y, 0.f, 0.01f);
    // Sliding along the floor and pressing against the wall for many steps must not report the
    // same touch again.
    EXPECT_EQ(s.heard("character", "contact").size(), 2u) << "floor once, wall once";
}

TEST(Bodies, KinematicSwitchHoldsTheBodyAndReleasesItAtRest) {
    Scene s;
    s.box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(40.f, 1.f, 40.f));
    Character c = character(s, Vec3(0.f, 2.f, 0.f));
    Transform& t = c.body->transform();
    s.step(5);
    float y = t.position().y;
    EXPECT_LT(y, 2.f) << "falls";
    // Takes away the speed of the fall before the switch, as the body is expected to be at rest
    // when released.
    c.body->setVelocity(Vec3(0.f));
    c.body->setIsKinematic(true);
    c.walker->wanted = Vec3(5.f, 0.f, 0.f);  // velocity writes are ignored while kinematic
    s.step(20);
    // Compared exactly: a held body must not move at all, although Walker goes on writing a
    // velocity of 5 at each step.
    EXPECT_EQ(t.position().y, y);
    EXPECT_EQ(t.position().x, 0.f);
    // Cleared before the release, or Walker would send the body off along x in the next step.
    c.walker->wanted = Vec3(0.f);
    c.body->setIsKinematic(false);
    EXPECT_EQ(c.body->velocity(), Vec3(0.f));
    // 60 steps are 1.2 s, and falling 2 units takes about 0.64 s, so there is time to land and
    // settle.
    s.step(60);
    EXPECT_NEAR(t.position().y, 0.f, 0.01f) << "falls again once released";
    EXPECT_NEAR(t.position().x, 0.f, 1e-4f);
}

// A kinematic body gets its velocity from how far code moved it in the step; without it a hit ball would only be
// shoved aside. Both ways of becoming kinematic: from the start, and switched from dynamic after a few steps.
TEST(Bodies, KinematicBodyMovedByCodeHandsItsSpeedToABallItHits) {
    for (bool switchedLater : {false, true}) {
        SCOPED_TRACE(switchedLater ? "switched to kinematic later" : "kinematic from the start");
        Scene s;
        // The wall's right face starts at -1.5 and the ball's left side at -0.5, so the wall
        // travels 1 unit before they touch.
        BoxCollider* wall = s.box("wall", Vec3(-2.f, 0.f, 0.f), Vec3(1.f, 3.f, 3.f));
        Rigidbody* wallBody = Scene::body(wall, false, !switchedLater);
        Rigidbody* ball = Scene::body(s.sphere("ball", Vec3(0.f), 0.5f), false);
        if (switchedLater) {
            // Without gravity the wall stays where it is during these dynamic steps, so both cases
            // start from the same place.
            s.step(3);
            wallBody->setIsKinematic(true);
        }
        for (int i = 0; i < 60; ++i) {  // 3 units/s to the right, past where the ball was
            // 0.06 units per step of 0.02 s gives the 3 units/s. After 60 steps the wall has moved
            // 3.6 units and its face is at 2.1.
            wall->transform().setPosition(wall->transform().position() + Vec3(0.06f, 0.f, 0.f));
            s.step();
        }
        // The speed is the telling check: a ball merely shoved ahead of the wall would also end up
        // past x = 1.
        EXPECT_GT(ball->velocity().x, 2.5f);
        EXPECT_GT(ball->transform().position().x, 1.f);
    }
}

TEST(Bodies, GravityIsGlobalAndPerBody) {
    Scene s;
    EXPECT_EQ(Physics::gravity(), Vec3(0.f, -9.81f, 0.f));
    Rigidbody* falling = Scene::body(s.sphere("falling", Vec3(0.f, 10.f, 0.f), 0.5f));
    Rigidbody* floating = Scene::body(s.sphere("floating", Vec3(5.f, 10.f, 0.f), 0.5f), false);
    s.step(50);
    // 50 steps make one second, so the speed equals the gravity.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    EXPECT_EQ(floating->transform().position().y, 10.f);
    Physics::setGravity(Vec3(0.f, 9.81f, 0.f));
    s.step(100);
    // Two seconds of reversed gravity add 19.62 to -9.81, which gives 9.81.
    EXPECT_NEAR(falling->velocity().y, 9.81f, 0.05f);
    EXPECT_EQ(floating->velocity(), Vec3(0.f));
}

TEST(Bodies, DragSlowsByOneOverOnePlusDragTimesStep) {
    Scene s;
    Rigidbody* r = Scene::body(s.sphere("ball", Vec3(0.f), 0.5f), false);
    r->setDrag(2.f);
    r->setVelocity(Vec3(10.f, 0.f, 0.f));
    s.step(50);
    // Drag 2 times 0.02 s is 0.04, so each step divides the speed by 1.04 and 50 steps leave about
    // 1.41. Exact exponential decay would give about 1.35, outside the tolerance, so this fixes
    // the formula as well as the slowing.
    EXPECT_NEAR(r->velocity().x, 10.f * std::pow(1.f / 1.04f, 50.f), 0.01f);
}

TEST(Bodies, DisablingTheBodyLeavesItsCollidersStaticAndReEnablingRestoresIt) {
    Scene s;
    SphereCollider* ball = s.sphere("ball", Vec3(0.f, 5.f, 0.f), 0.5f);
    Rigidbody* r = Scene::body(ball);
    s.step(10);
    EXPECT_EQ(ball->attachedRigidbody(), r);
    r->setEnabled(false);
    float y = ball->transform().position().y;
    s.step(10);
    // Without its body the collider must not move at all, so the height is compared exactly.
    EXPECT_EQ(ball->transform().position().y, y);
    EXPECT_EQ(ball->attachedRigidbody(), nullptr);
    // The ray passes through the ball's centre at the height where it stopped.
    EXPECT_EQ(Physics::raycastAll(Vec3(0.f, y, -5.f), kForward, 10.f).size(), 1u) << "still in the world";
    r->setEnabled(true);
    s.step(10);
    // Falling below the height noted while disabled shows that the same body drives the collider
    // again.
    EXPECT_LT(ball->transform().position().y, y);
}

TEST(Bodies, BadValuesAreRefusedWithAWarning) {
    Scene s;
    LogCapture captured;
    Rigidbody* r = Scene::body(s.sphere("ball", Vec3(0.f), 0.5f));
    r->setMass(0.f);
    r->setMass(NAN);
    r->setDrag(-1.f);
    r->setVelocity(Vec3(NAN));
    // A refused value leaves the earlier one in place, here the defaults of 1 and 0.
    EXPECT_EQ(r->mass(), 1.f);
    EXPECT_EQ(r->drag(), 0.f);
    // One warning for each of the four calls above.
    EXPECT_EQ(captured.countContaining("refused"), 4);
    // Had the NaN velocity been taken, these steps would have carried it into the position.
    s.step(5);
    EXPECT_TRUE(std::isfinite(r->transform().position().y));
}
