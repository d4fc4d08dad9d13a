// Ray casts returning every hit and sphere overlaps: distances, masks, triggers, the length limit, switched-off
// colliders and positions set by code earlier in the same frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Keeps the order of the hits, so one comparison checks both which colliders were found and their
// sequence. Every hit is dereferenced without a null check, so each must carry a collider.
std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.collider->gameObject().name());
    return out;
}

// The same for sphere overlaps. The order is kept here too, so the expected lists below fix the
// order of the result as well as its content.
std::vector<std::string> names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (const Collider* c : found) out.push_back(c->gameObject().name());
    return out;
}

// Unit boxes along +z at 2, 4 and 6 on layer 8 and one at 5 on layer 9: faces at 1.5, 3.5, 4.5, 5.5.
class RayScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The first element spells out std::tuple because the type of the whole list is deduced
        // from it; the bare braces after it are converted to that type. The boxes are created out
        // of distance order (2, 6, 4, 5), so a result that merely followed creation order would
        // fail the nearest-first test.
        for (auto [name, z, layer] : {std::tuple{"b2", 2.f, 8}, {"b6", 6.f, 8}, {"b4", 4.f, 8}, {"b5", 5.f, 9}})
            s.box(name, Vec3(0.f, 0.f, z), Vec3(1.f))->gameObject().setLayer(layer);
    }
    Scene s;
};

}  // namespace

TEST_F(RayScene, ReturnsEveryHitNearestFirstWithDistancesAndPoints) {
    auto hits = Physics::raycastAll(Vec3(0.f), Vec3(0.f, 0.f, 2.f), 10.f);  // the direction need not be unit
    // An assertion that ends the test, since the loop below indexes the four faces by hit number
    // and a fifth hit would read past the array.
    ASSERT_EQ(names(hits), (std::vector<std::string>{"b2", "b4", "b5", "b6"}));
    const float faces[] = {1.5f, 3.5f, 4.5f, 5.5f};
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // Distances are in world units whatever the direction's length: with a direction of length
        // 2, b2 is still at 1.5, not at 0.75.
        EXPECT_FLOAT_EQ(hits[i].distance, faces[i]);
        EXPECT_EQ(hits[i].point, Vec3(0.f, 0.f, faces[i]));
        EXPECT_EQ(hits[i].normal, Vec3(0.f, 0.f, -1.f));
    }
    // b5 stands between b4 and b6 but is on layer 9, so the mask drops it without ending the ray
    // there.
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 10.f, LayerMask::of(8))),
              (std::vector<std::string>{"b2", "b4", "b6"}));
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 10.f, LayerMask::of(9))), (std::vector<std::string>{"b5"}));
    EXPECT_TRUE(Physics::raycastAll(Vec3(0.f), kForward, 10.f, LayerMask::none()).empty());
    EXPECT_TRUE(Physics::raycastAll(Vec3(0.f), -kForward, 10.f).empty());
}

// The limit is inclusive. b4's near face is at 4 - 0.5 = 3.5: a ray of 3.5 reports it and one of
// 3.4999 does not.
TEST_F(RayScene, AHitExactlyAtTheLengthIsReported) {
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 3.5f)), (std::vector<std::string>{"b2", "b4"}));
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 3.4999f)), (std::vector<std::string>{"b2"}));
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 1.5f)), (std::vector<std::string>{"b2"}));
}

TEST_F(RayScene, SwitchedOffCollidersAndObjectsAreNotHitUntilSwitchedOn) {
    GameObject* b4 = s.world.findObject("b4");
    // Two ways out of the queries: b4 loses only its collider, b5 its whole object. No step runs
    // before the next ray, so both must count at once. b5 is never switched on again and so stays
    // out of the later lists.
    b4->getComponent<BoxCollider>()->setEnabled(false);
    s.world.findObject("b5")->setActive(false);
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 10.f)), (std::vector<std::string>{"b2", "b6"}));
    b4->getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 10.f)), (std::vector<std::string>{"b2", "b4", "b6"}));
    s.world.destroy(*b4);
    // Destruction is carried out at the end of a frame, so a step must pass before the ray can be
    // expected to miss b4.
    s.step(1);
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 10.f)), (std::vector<std::string>{"b2", "b6"}));
}

TEST_F(RayScene, SeesPositionsSetEarlierInTheFrameAndTheOriginsOwnShapeIsSkipped) {
    // A step first, so that the move below changes a box that has already been through the
    // simulation, not one still waiting to join it.
    s.step(1);
    GameObject* b6 = s.world.findObject("b6");
    b6->transform().setPosition(Vec3(0.f, 0.f, 1.f));  // now overlapping b2, nearer
    auto hits = Physics::raycastAll(Vec3(0.f), kForward, 10.f);
    ASSERT_EQ(names(hits), (std::vector<std::string>{"b6", "b2", "b4", "b5"}));
    // b6 is now centred at 1, so its near face is at 1 - 0.5 = 0.5. In the next ray, from z = 2,
    // b6 lies behind the origin and is missing for that reason, not because the origin is inside
    // it.
    EXPECT_FLOAT_EQ(hits[0].distance, 0.5f);
    // From inside b2 (as a tile looks up its stack from its centre): b2 itself is not reported.
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f, 0.f, 2.f), kForward, 10.f)), (std::vector<std::string>{"b4", "b5"}));
    // A layer changed in the same frame counts at once.
    s.world.findObject("b4")->setLayer(9);
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 10.f, LayerMask::of(9))),
              (std::vector<std::string>{"b4", "b5"}));
}

TEST(Raycast, TriggersAreHitUnlessTheQuerySaysSo) {
    Scene s;
    s.box("zone", Vec3(0.f, 0.f, 3.f), Vec3(1.f), true);
    s.box("wall", Vec3(0.f, 0.f, 5.f), Vec3(1.f));
    // Without an explicit choice a query reports triggers, and a trigger does not hide the solid
    // wall behind it.
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 10.f)), (std::vector<std::string>{"zone", "wall"}));
    EXPECT_EQ(names(Physics::raycastAll(Vec3(0.f), kForward, 10.f, LayerMask::all(), QueryTriggers::Ignore)),
              (std::vector<std::string>{"wall"}));
}

TEST(Raycast, ExactDistancesOnRoundAndTurnedShapes) {
    Scene s;
    s.sphere("ball", Vec3(0.f, 0.f, 5.5f), 0.5f);
    GameObject* pill = s.object("pill", Vec3(3.f, 0.f, 5.5f));
    auto* capsule = pill->addComponent<CapsuleCollider>();
    capsule->setRadius(0.4f);
    capsule->setHeight(2.f);
    BoxCollider* turned = s.box("turned", Vec3(6.f, 0.f, 5.f), Vec3(1.f));
    // A 45 degree turn about y points a vertical edge at the ray. The edge is half a diagonal from
    // the centre, sqrt(0.5) = 0.707, so the hit is at about 4.293 instead of 4.5.
    turned->transform().setRotation(eulerDegrees(Vec3(0.f, 45.f, 0.f)));
    GameObject* scaled = s.object("scaled", Vec3(9.f, 0.f, 5.f));
    scaled->transform().setLocalScale(Vec3(2.f));
    scaled->addComponent<SphereCollider>()->setRadius(0.5f);  // radius 1 once scaled

    // Gives -1 for a miss, so a lost hit fails the comparison instead of indexing an empty list.
    // The shapes stand 3 apart on x, so each ray meets only its own.
    auto first = [](Vec3 origin) {
        auto hits = Physics::raycastAll(origin, kForward, 20.f);
        return hits.empty() ? -1.f : hits[0].distance;
    };
    // The ray passes off centre by 0.1 and 0.05, so the surface is sqrt(0.25 - 0.0125) = 0.487
    // before the centre, at about 5.013.
    EXPECT_NEAR(first(Vec3(0.1f, 0.05f, 0.f)), 5.5f - std::sqrt(0.25f - 0.01f - 0.0025f), 1e-5f);
    EXPECT_NEAR(first(Vec3(3.1f, 0.05f, 0.f)), 5.5f - std::sqrt(0.16f - 0.01f), 1e-5f) << "the capsule's side";
    // Height 2 and radius 0.4 put the upper cap's centre at y = 0.6. The ray at 0.9 passes 0.3
    // above it, which gives the 0.09 under the root.
    EXPECT_NEAR(first(Vec3(3.f, 0.9f, 0.f)), 5.5f - std::sqrt(0.16f - 0.09f), 1e-5f) << "a cap";
    EXPECT_NEAR(first(Vec3(6.f, 0.f, 0.f)), 5.f - std::sqrt(0.5f), 1e-5f) << "the turned box's edge";
    EXPECT_NEAR(first(Vec3(9.f, 0.f, 0.f)), 4.f, 1e-5f);
}

TEST(Raycast, BadRequestsReturnNothing) {
    Scene s;
    s.box("b", Vec3(0.f, 0.f, 2.f), Vec3(1.f));
    EXPECT_TRUE(Physics::raycastAll(Vec3(0.f), Vec3(0.f), 10.f).empty());
    EXPECT_TRUE(Physics::raycastAll(Vec3(0.f), kForward, 0.f).empty());
    EXPECT_TRUE(Physics::raycastAll(Vec3(0.f), kForward, -1.f).empty());
    EXPECT_TRUE(Physics::raycastAll(Vec3(0.f), kForward, NAN).empty());
    EXPECT_TRUE(Physics::raycastAll(Vec3(NAN), kForward, 10.f).empty());
    // An infinite length is a valid request, unlike NaN, zero or a negative one: it means no
    // limit.
    EXPECT_EQ(Physics::raycastAll(Vec3(0.f), kForward, INFINITY).size(), 1u);
}

TEST(Raycast, HitsTheRightPartOfABodyMadeOfSeveralColliders) {
    Scene s;
    GameObject* cart = s.object("cart", Vec3(0.f, 0.f, 5.f));
    auto* body = cart->addComponent<Rigidbody>();
    // Without this the step below would let the cart start to fall and shift the shapes off the
    // heights the distances assume.
    body->setUseGravity(false);
    cart->addComponent<BoxCollider>();
    // The position is in world space although the parent stands at 5: the sphere is hit at 3 - 0.5
    // = 2.5.
    GameObject* front = s.object("front", Vec3(0.f, 0.f, 3.f), &cart->transform());
    front->addComponent<SphereCollider>()->setRadius(0.5f);
    s.step(1);
    auto hits = Physics::raycastAll(Vec3(0.f), kForward, 10.f);
    ASSERT_EQ(names(hits), (std::vector<std::string>{"front", "cart"}));
    EXPECT_FLOAT_EQ(hits[0].distance, 2.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 4.5f);
    // The sphere sits on a child without a Rigidbody of its own and belongs to the body on its
    // parent.
    EXPECT_EQ(hits[0].collider->attachedRigidbody(), body);
    // Moving the body by code moves both parts for the next query.
    cart->transform().setPosition(Vec3(0.f, 0.f, 6.f));
    hits = Physics::raycastAll(Vec3(0.f), kForward, 10.f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_FLOAT_EQ(hits[0].distance, 3.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 5.5f);
}

TEST(OverlapSphere, FindsExactlyTheCollidersWithinTheRadiusOnTheMask) {
    Scene s;
    s.box("touching", Vec3(1.5f, 0.f, 0.f), Vec3(1.f));              // face at 1.0: just touches
    s.box("corner", Vec3(1.2f, 1.2f, 0.f), Vec3(1.f));               // nearest corner at 0.99
    s.box("cornerMiss", Vec3(-1.3f, 1.3f, 0.f), Vec3(1.f));          // nearest corner at 1.13; its box overlaps
    s.sphere("ball", Vec3(0.f, -1.6f, 0.f), 0.61f);                  // 0.01 inside
    s.sphere("ballMiss", Vec3(0.f, 0.f, -1.6f), 0.59f);              // 0.01 short
    s.box("zone", Vec3(0.f, 0.f, 1.4f), Vec3(1.f), true)->gameObject().setLayer(5);
    s.box("far", Vec3(10.f, 0.f, 0.f), Vec3(1.f));
    s.box("inside", Vec3(0.f), Vec3(0.2f));                          // wholly inside the sphere
    // Results come in the order the colliders were created, not by distance: "inside" surrounds
    // the centre yet is last.
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0.f), 1.f)),
              (std::vector<std::string>{"touching", "corner", "ball", "zone", "inside"}));
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0.f), 1.f, LayerMask::of(5))), (std::vector<std::string>{"zone"}));
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0.f), 1.f, LayerMask::all(), QueryTriggers::Ignore)),
              (std::vector<std::string>{"touching", "corner", "ball", "inside"}));
    s.world.findObject("corner")->getComponent<BoxCollider>()->setEnabled(false);
    // Objects whose layer was never set are on layer 0. The zone is left out by its layer, the
    // corner box by its disabled collider.
    EXPECT_EQ(names(Physics::overlapSphere(Vec3(0.f), 1.f, LayerMask::of(0))),
              (std::vector<std::string>{"touching", "ball", "inside"}));
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0.f), NAN).empty());
    EXPECT_TRUE(Physics::overlapSphere(Vec3(0.f), -1.f).empty());
}
