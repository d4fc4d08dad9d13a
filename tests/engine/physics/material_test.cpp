// Physics materials: a touching pair slides and bounces by the two colliders' materials, combined by the rule of
// higher rank (Maximum over Multiply over Minimum over Average).
#include <gtest/gtest.h>

#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// One pairing of block and floor, with the friction expected from it.
struct SlideCase {
    const char* what;
    PhysicsMaterial block, floor;
    float friction;  // what the pair should use
};

// Bounciness keeps its default, so only friction and its rule vary.
PhysicsMaterial surface(float friction, PhysicsCombine rule) {
    PhysicsMaterial m;
    m.friction = friction;
    m.frictionCombine = rule;
    return m;
}

TEST(PhysicsMaterials, ABlockSlidingOnAFloorSlowsByTheCombinedFriction) {
    using enum PhysicsCombine;
    // Empty braces mean the default material. Where the rules differ, the higher one decides:
    // Maximum beats Minimum in the third case, giving max(0, 0.5) = 0.5. Average gives (0.4 + 0.8)
    // / 2 = 0.6.
    const SlideCase cases[] = {
        {"default pair: 0.5 x 0.5", {}, {}, 0.25f},
        {"frictionless Minimum against the default Multiply", surface(0.f, Minimum), {}, 0.f},
        {"a Maximum floor keeps its grip on a frictionless block", surface(0.f, Minimum), surface(0.5f, Maximum), 0.5f},
        {"Average of 0.4 and 0.8", surface(0.4f, Average), surface(0.8f, Average), 0.6f},
        {"Minimum over Average", surface(0.2f, Minimum), surface(0.6f, Average), 0.2f},
    };
    for (const SlideCase& c : cases) {
        Scene s;
        s.box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(100.f, 1.f, 10.f))->setMaterial(c.floor);
        BoxCollider* block = s.box("block", Vec3(0.f, 0.5f, 0.f), Vec3(1.f));
        block->setMaterial(c.block);
        Rigidbody* body = Scene::body(block);
        // The block must slide rather than tip, or the speed would not follow from friction alone.
        body->setFreezeRotation(true);
        // Contact has to be established first, so that friction acts through all of the timed
        // slide.
        s.step(5);  // resting on the floor
        body->setVelocity(Vec3(5.f, 0.f, 0.f));
        s.step(20);
        // 20 steps of 0.02 are 0.4 seconds, and friction slows the block by friction × 9.81 per
        // second. For 0.25 that leaves 5 - 0.98 = 4.02. Even 0.6 leaves about 2.65, so the block
        // is still moving; the formula would fail once it stopped.
        const float expected = 5.f - c.friction * 9.81f * 0.4f;
        EXPECT_NEAR(body->velocity().x, expected, 0.05f) << c.what;
    }
}

TEST(PhysicsMaterials, ABouncyFloorThrowsABallBackUpAndADefaultOneStopsIt) {
    for (bool bouncy : {false, true}) {
        Scene s;
        BoxCollider* floor = s.box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(10.f, 1.f, 10.f));
        if (bouncy) {
            PhysicsMaterial m;
            m.bounciness = 0.8f;
            // Maximum makes the floor's 0.8 count even though the ball keeps its default material.
            m.bounceCombine = PhysicsCombine::Maximum;
            floor->setMaterial(m);
        }
        SphereCollider* ball = s.sphere("ball", Vec3(0.f, 2.f, 0.f), 0.25f);
        Scene::body(ball);
        float highestAfterLanding = 0.f;
        bool landed = false;
        // Two seconds: the fall takes about 0.6 and the rise after the bounce about 0.5, so the
        // peak is within the loop.
        for (int i = 0; i < 100; ++i) {
            s.step();
            float y = ball->transform().position().y;
            // A resting ball has its centre at its radius, 0.25, so below 0.3 it is practically on
            // the floor. Heights count only from then on; otherwise the drop height of 2 would be
            // the maximum.
            if (y < 0.3f) landed = true;
            if (landed) highestAfterLanding = std::max(highestAfterLanding, y);
        }
        ASSERT_TRUE(landed);
        // Dropped 1.75 onto the floor: 0.8 of the speed back is 0.64 of the height, about 1.1 above it.
        if (bouncy)
            EXPECT_GT(highestAfterLanding, 1.f) << "bounces back up";
        else
            EXPECT_LT(highestAfterLanding, 0.3f) << "stays down";
    }
}

TEST(PhysicsMaterials, AnUnusableMaterialIsRefusedAndTheOldOneKept) {
    Scene s;
    BoxCollider* box = s.box("box", Vec3(0.f), Vec3(1.f));
    // Differs from the default material, so the checks can tell a kept material from one reset to
    // the default.
    PhysicsMaterial slippery = surface(0.f, PhysicsCombine::Minimum);
    box->setMaterial(slippery);
    for (PhysicsMaterial bad : {surface(-1.f, PhysicsCombine::Average), surface(NAN, PhysicsCombine::Average)}) {
        box->setMaterial(bad);
        EXPECT_EQ(box->material(), slippery);
    }
    PhysicsMaterial tooBouncy;
    // Friction is left at its default here, so the refusal rests on the bounciness above 1 alone.
    tooBouncy.bounciness = 1.5f;
    box->setMaterial(tooBouncy);
    EXPECT_EQ(box->material(), slippery);
}

}  // namespace
