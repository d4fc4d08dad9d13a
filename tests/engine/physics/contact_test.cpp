// First contact between solid colliders: once per touch, to both objects, for each kind of pair.
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

enum class Pair { DynamicStatic, DynamicDynamic, KinematicByCodeDynamic };

struct ContactCase {
    const char* name;
    Pair pair;
};
// Failure messages show the case by name, not as raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

/// Moves a kinematic body along x by code every physics step.
struct Pusher : Component {
    float speed = 0.f;
    void onFixedUpdate() override {
        transform().setPosition(transform().position() + Vec3(speed * Time::deltaTime(), 0.f, 0.f));
    }
};

class ContactCases : public ::testing::TestWithParam<ContactCase> {
protected:
    Scene s;
    Rigidbody* moverBody = nullptr;
    Rigidbody* otherBody = nullptr;
    Pusher* pusher = nullptr;

    // Puts the pair apart and sets them moving towards each other.
    void approach() {
        switch (GetParam().pair) {
            case Pair::DynamicStatic:  // a ball dropped on a floor
                moverBody->transform().setPosition(Vec3(0.f, 1.5f, 0.f));
                moverBody->setVelocity(Vec3(0.f));
                break;
            case Pair::DynamicDynamic:  // two balls floating into each other
                moverBody->transform().setPosition(Vec3(-2.f, 0.f, 0.f));
                otherBody->transform().setPosition(Vec3(2.f, 0.f, 0.f));
                moverBody->setVelocity(Vec3(2.f, 0.f, 0.f));
                otherBody->setVelocity(Vec3(-2.f, 0.f, 0.f));
                break;
            case Pair::KinematicByCodeDynamic:  // a wall moved by code into a floating ball
                pusher->transform().setPosition(Vec3(-2.f, 0.f, 0.f));
                pusher->speed = 2.f;
                otherBody->transform().setPosition(Vec3(1.f, 0.f, 0.f));
                otherBody->setVelocity(Vec3(0.f));
                break;
        }
    }
    // Stops every motion.
    void halt() {
        if (pusher) pusher->speed = 0.f;
        for (Rigidbody* r : {moverBody, otherBody})
            if (r && !r->isKinematic()) r->setVelocity(Vec3(0.f));
    }
};

}  // namespace

TEST_P(ContactCases, FirstContactOncePerTouchToBothObjects) {
    switch (GetParam().pair) {
        case Pair::DynamicStatic:
            s.box("other", Vec3(0.f, -0.5f, 0.f), Vec3(10.f, 1.f, 10.f));
            moverBody = Scene::body(s.sphere("mover", Vec3(0.f), 0.5f));
            break;
        case Pair::DynamicDynamic:
            moverBody = Scene::body(s.sphere("mover", Vec3(0.f), 0.5f), false);
            otherBody = Scene::body(s.sphere("other", Vec3(0.f), 0.5f), false);
            break;
        case Pair::KinematicByCodeDynamic: {
            BoxCollider* wall = s.box("mover", Vec3(0.f), Vec3(1.f, 3.f, 3.f));
            moverBody = Scene::body(wall, false, true);
            pusher = wall->gameObject().addComponent<Pusher>();
            otherBody = Scene::body(s.sphere("other", Vec3(0.f), 0.5f), false);
            break;
        }
    }
    approach();
    s.step(100);  // touch, then rest together (or get pushed along) for the rest of the time
    halt();
    s.step(5);
    for (const char* who : {"mover", "other"}) {
        ASSERT_EQ(s.heard(who, "contact").size(), 1u) << who;
        EXPECT_EQ(s.heard(who, "contact")[0].other, std::string(who) == "mover" ? "other" : "mover");
    }
    EXPECT_LT(s.heard("mover", "contact")[0].step, 60) << "they met while approaching";

    // Apart for a while, then a second touch.
    approach();
    halt();
    s.step(5);
    approach();
    s.step(100);
    EXPECT_EQ(s.heard("mover", "contact").size(), 2u);
    EXPECT_EQ(s.heard("other", "contact").size(), 2u);
    EXPECT_TRUE(s.heard("mover", "enter").empty()) << "solids send no trigger events";
}

INSTANTIATE_TEST_SUITE_P(, ContactCases,
                         ::testing::Values(ContactCase{"DynamicStatic", Pair::DynamicStatic},
                                           ContactCase{"DynamicDynamic", Pair::DynamicDynamic},
                                           ContactCase{"KinematicMovedByCodeDynamic", Pair::KinematicByCodeDynamic}),
                         [](const ::testing::TestParamInfo<ContactCase>& info) { return std::string(info.param.name); });

TEST(Contacts, CollisionMatrixLetsABodyFallThroughAnIgnoredLayer) {
    Scene s;
    std::array<std::uint32_t, 32> rows;
    rows.fill(0xFFFFFFFFu);
    rows[1] &= ~(1u << 2);
    rows[2] &= ~(1u << 1);
    s.physics.setCollisionMatrix(rows);
    s.box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(10.f, 1.f, 10.f))->gameObject().setLayer(1);
    SphereCollider* ghost = s.sphere("ghost", Vec3(-2.f, 1.f, 0.f), 0.5f);
    ghost->gameObject().setLayer(2);
    Scene::body(ghost);
    SphereCollider* ball = s.sphere("ball", Vec3(2.f, 1.f, 0.f), 0.5f);
    ball->gameObject().setLayer(3);
    Scene::body(ball);
    s.step(60);
    EXPECT_LT(ghost->transform().position().y, -2.f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(s.heard("ghost").empty());
    EXPECT_EQ(s.heard("ball", "contact").size(), 1u);
}

TEST(Contacts, RestingAndSlidingBodiesKeepTheirContact) {
    // Bullet alone dropped a resting ball's contact for one step about every 60 steps.
    Scene s;
    s.box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(400.f, 1.f, 400.f));
    Rigidbody* resting = Scene::body(s.sphere("resting", Vec3(0.f, 0.5f, 0.f), 0.5f));
    Rigidbody* sliding = Scene::body(s.sphere("sliding", Vec3(0.f, 0.5f, 5.f), 0.5f));
    sliding->setFreezeRotation(true);
    struct Push : Component {
        Rigidbody* body = nullptr;
        void onFixedUpdate() override { body->setVelocity(Vec3(3.f, body->velocity().y, 0.f)); }
    };
    sliding->gameObject().addComponent<Push>()->body = sliding;
    s.step(1500);
    EXPECT_EQ(s.heard("resting", "contact").size(), 1u);
    EXPECT_EQ(s.heard("sliding", "contact").size(), 1u);
    EXPECT_NEAR(resting->transform().position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(sliding->transform().position().y, 0.5f, 1e-3f);
}
