// Deferred destruction, handles going null, and the hierarchy searches.
#include <gtest/gtest.h>

#include "engine/object/world.h"

using namespace engine;

namespace {
// Builds small worlds in code and checks deferred destruction, Ref handles, searches through the
// hierarchy and transform poses under a parent. A call to world.destroy leaves its target
// reachable for the rest of the frame, and world.step removes it at the end, so the tests step
// once before they expect it gone. Marker carries a number that tells search results apart, and
// DestroysOnUpdate looks at its victim from inside a running frame.
struct Marker : Component {
    int value = 0;
};
struct Other : Component {};
struct DestroysOnUpdate : Component {
    Ref<GameObject> victim;
    bool sawVictim = false;
    void onUpdate() override {
        // Once the victim is gone the Ref is null. Returning here avoids dereferencing it and
        // keeps the result recorded earlier.
        if (!victim) return;
        world().destroy(*victim);
        // True only if both the handle and a search by name still reach the victim right after
        // destroy.
        sawVictim = static_cast<bool>(victim) && world().findObject("victim") != nullptr;
    }
};
}  // namespace

TEST(Destruction, ObjectStaysFoundUntilEndOfFrameThenRefsGoNull) {
    World world;
    GameObject* victim = world.createObject("victim");
    GameObject* child = world.createObject("child", &victim->transform());
    // Held as a Ref because a raw pointer could not be tested once the component is destroyed.
    Ref<Marker> childMarker = child->addComponent<Marker>();
    auto* killer = world.createObject("killer")->addComponent<DestroysOnUpdate>();
    killer->victim = victim;
    Ref<GameObject> victimRef = victim;

    world.step(1.f / 60);
    EXPECT_TRUE(killer->sawVictim);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(childMarker) << "children die with their parent";
    EXPECT_EQ(world.findObject("child"), nullptr);
    // Of the three objects, victim and child are gone and killer remains.
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST(Destruction, DestroyingAComponentLeavesItsObject) {
    World world;
    GameObject* g = world.createObject("g");
    Ref<Marker> m = g->addComponent<Marker>();
    world.destroy(*m);
    world.step(1.f / 60);
    EXPECT_FALSE(m);
    EXPECT_EQ(g->getComponent<Marker>(), nullptr);
    EXPECT_NE(world.findObject("g"), nullptr);
}

TEST(Destruction, RefsCompareTargetsAndNeverReachAReusedSlot) {
    World world;
    GameObject* a = world.createObject("a");
    Ref<GameObject> r1 = a, r2 = a;
    EXPECT_TRUE(r1 == r2);
    world.destroy(*a);
    world.step(1.f / 60);
    GameObject* b = world.createObject("b");  // may reuse a's slot
    EXPECT_FALSE(r1);
    // If b did take a's old slot, a comparison by slot alone would call these two equal.
    EXPECT_FALSE(r1 == Ref<GameObject>(b));
}

TEST(Searches, FollowHierarchyOrderAndSkipInactiveUnlessAsked) {
    World world;
    GameObject* root = world.createObject("root");
    GameObject* a = world.createObject("a", &root->transform());
    GameObject* a1 = world.createObject("a1", &a->transform());
    GameObject* b = world.createObject("b", &root->transform());
    // The values follow depth-first order: root 0, a 1, a's child 2, then b 3. A breadth-first
    // search would give 0, 1, 3, 2.
    for (auto [g, v] : {std::pair{root, 0}, {a, 1}, {a1, 2}, {b, 3}}) g->addComponent<Marker>()->value = v;
    a1->addComponent<Other>();

    auto values = [](const std::vector<Marker*>& ms) {
        std::vector<int> out;
        for (auto* m : ms) out.push_back(m->value);
        return out;
    };
    EXPECT_EQ(values(root->getComponentsInChildren<Marker>()), (std::vector<int>{0, 1, 2, 3}));
    // The search starts at the object itself, so a1 finds its own Marker before its parent's.
    EXPECT_EQ(a1->getComponentInParent<Marker>()->value, 2);
    EXPECT_EQ(a1->getComponent<Other>()->gameObject().name(), "a1");

    a->setActive(false);
    EXPECT_EQ(values(root->getComponentsInChildren<Marker>()), (std::vector<int>{0, 3}));
    EXPECT_EQ(values(root->getComponentsInChildren<Marker>(true)), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(world.findAll<Other>().size(), 0u);
    EXPECT_EQ(world.findAll<Other>(true).size(), 1u);
    // Only a was switched off, but a1 below it counts as inactive too, so its own Marker is passed
    // over and the search ends at root.
    EXPECT_EQ(a1->getComponentInParent<Marker>()->value, 0) << "inactive ancestors are skipped";
}

TEST(TransformHierarchy, WorldPoseFollowsParentAndReparentingKeepsIt) {
    World world;
    GameObject* parent = world.createObject("parent");
    parent->transform().setPosition({10.f, 0.f, 0.f});
    parent->transform().setRotation(eulerDegrees({0.f, 90.f, 0.f}));
    GameObject* child = world.createObject("child", &parent->transform());
    // The parent's yaw turns the child's local +z into world +x, so the child ends up at x = 10 +
    // 1 = 11 and z = 0.
    child->transform().setLocalPosition({0.f, 0.f, 1.f});
    // Positive yaw turns forward (+z) toward +x.
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 11.f, 1e-5f);
    EXPECT_NEAR(p.z, 0.f, 1e-5f);
    EXPECT_NEAR(child->transform().forward().x, 1.f, 1e-5f);

    child->transform().setParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 11.f, 1e-5f);
    EXPECT_NEAR(child->transform().forward().x, 1.f, 1e-5f);
    // Passing false keeps the local numbers, so the world pose changes: local (11, 0, 0) under the
    // turned parent lands at world (10, 0, -11).
    child->transform().setParent(&parent->transform(), false);
    EXPECT_NEAR(child->transform().localPosition().x, 11.f, 1e-5f) << "local values kept as they were";
}

TEST(TransformHierarchy, LookRotationPointsForwardAlongDirection) {
    // The directions need not have unit length; (-3, 0, 4) has length 5.
    const Vec3 dirs[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0, 4}};
    for (Vec3 d : dirs) {
        Vec3 f = lookRotation(d) * kForward;
        Vec3 n = glm::normalize(d);
        // Both vectors have length 1, so their dot product reaches 1 only when they point the same
        // way.
        EXPECT_NEAR(glm::dot(f, n), 1.f, 1e-5f);
        EXPECT_NEAR((lookRotation(d) * kRight).y, 0.f, 1e-5f) << "right stays horizontal";
    }
}
