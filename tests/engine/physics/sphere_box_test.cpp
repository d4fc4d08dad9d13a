// Sphere–box pairs go through Bullet's dedicated routine; it must find what the general convex routine finds:
// the same events on the same steps, and a body resting where it rested before.
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

/// Moves its object by code every physics step.
struct Drift : Component {
    Vec3 velocity{0.f};
    void onFixedUpdate() override { transform().setPosition(transform().position() + velocity * Time::deltaTime()); }
};

struct SphereBoxOutcome {
    std::vector<Heard> journal;
    std::vector<Vec3> resting;
};

// Spheres pass boxes face on, along an edge, past a corner and straight through the middle, at 0.6 units/s (0.012
// per step, so a step's worth of disagreement would show); balls are dropped on boxes and on a turned box's edge.
// Half the spheres join before the boxes and half after, so both orders of a pair are tried.
SphereBoxOutcome run(bool dedicated) {
    Scene s;
    s.physics.setDedicatedSphereBox(dedicated);
    struct Path {
        Vec3 start;
        Vec3 velocity;
        float radius;
    };
    const Path paths[] = {
        {{-2.f, 0.f, 0.f}, {0.6f, 0.f, 0.f}, 0.3f},         // through the middle: the centre passes inside
        {{-2.f, 0.79f, 0.f}, {0.6f, 0.f, 0.f}, 0.3f},       // grazing the top face
        {{-2.f, 0.6f, 0.6f}, {0.6f, 0.f, 0.f}, 0.3f},       // along the rounded edge
        {{-1.2f, -1.2f, -1.4f}, {0.35f, 0.35f, 0.35f}, 0.25f},  // past the corner, diagonally
        {{-2.f, 0.1f, 0.2f}, {0.6f, 0.f, 0.f}, 0.04f},      // a small sphere
    };
    const Vec3 boxes[] = {{0.f, 0.f, 0.f}, {6.f, 0.f, 0.f}, {12.f, 0.f, 0.f}};
    const Quat turns[] = {identityQuat(), eulerDegrees(Vec3(30.f, 45.f, 10.f)), eulerDegrees(Vec3(0.f, 20.f, 0.f))};
    // A body that joins before the box it lands on, and (below) two that join after theirs.
    Transform* early = &s.sphere("early", Vec3(-0.3f, 1.f, 16.f), 0.4f)->transform();
    Scene::body(s.world.findObject("early")->getComponent<SphereCollider>());
    int n = 0;
    auto addSpheres = [&](std::size_t box, bool firstHalf) {
        for (std::size_t p = 0; p < std::size(paths); ++p) {
            if ((p % 2 == 0) != firstHalf) continue;
            std::string name = "s" + std::to_string(box) + "_" + std::to_string(p);
            SphereCollider* c = s.sphere(name, boxes[box] + paths[p].start, paths[p].radius, ++n % 3 != 0);
            if (!c->isTrigger()) Scene::body(c, false, true);  // a kinematic ball: solid pairs report contacts
            c->gameObject().addComponent<Drift>()->velocity = paths[p].velocity;
        }
    };
    for (std::size_t b = 0; b < std::size(boxes); ++b) addSpheres(b, true);
    for (std::size_t b = 0; b < std::size(boxes); ++b) {
        BoxCollider* box = s.box("box" + std::to_string(b), boxes[b], b == 2 ? Vec3(1.f, 0.1f, 1.f) : Vec3(1.f));
        box->transform().setRotation(turns[b]);
    }
    for (std::size_t b = 0; b < std::size(boxes); ++b) addSpheres(b, false);
    // A box that is part of a kinematic body, met by a trigger.
    BoxCollider* carried = s.box("carried", Vec3(0.f, 0.f, 6.f), Vec3(0.8f));
    Scene::body(carried, false, true)->transform().setRotation(eulerDegrees(Vec3(0.f, 30.f, 0.f)));
    s.sphere("probe", Vec3(-2.f, 0.f, 6.f), 0.3f, true)->gameObject().addComponent<Drift>()->velocity =
        Vec3(0.6f, 0.f, 0.f);
    // Dropped balls: one settles on a flat box, one lands on a turned box's edge and rolls off onto the floor.
    s.box("floor", Vec3(0.f, -3.f, 12.f), Vec3(20.f, 1.f, 20.f));
    s.box("plinth", Vec3(0.f, -1.f, 12.f), Vec3(2.f));
    s.box("plinth2", Vec3(0.f, -1.f, 16.f), Vec3(2.f));
    s.box("ridge", Vec3(4.f, -1.f, 12.f), Vec3(2.f))->transform().setRotation(eulerDegrees(Vec3(0.f, 0.f, 45.f)));
    Transform* settled = &s.sphere("settled", Vec3(0.2f, 1.f, 12.1f), 0.4f)->transform();
    Scene::body(s.world.findObject("settled")->getComponent<SphereCollider>());
    Transform* rolled = &s.sphere("rolled", Vec3(4.1f, 1.5f, 12.f), 0.4f)->transform();
    Scene::body(s.world.findObject("rolled")->getComponent<SphereCollider>());

    s.step(400);
    return SphereBoxOutcome{s.journal, {settled->position(), early->position(), rolled->position()}};
}

}  // namespace

TEST(SphereBox, DedicatedRoutineGivesTheEventsAndRestingPosesOfTheGeneralOne) {
    SphereBoxOutcome general = run(false);
    SphereBoxOutcome dedicated = run(true);
    ASSERT_GT(general.journal.size(), 200u) << "the scene should be eventful";
    EXPECT_EQ(dedicated.journal, general.journal);
    for (std::size_t i = 0; i < general.resting.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dedicated.resting[i].x, general.resting[i].x, 2e-3f);
        EXPECT_NEAR(dedicated.resting[i].y, general.resting[i].y, 2e-3f);
        EXPECT_NEAR(dedicated.resting[i].z, general.resting[i].z, 2e-3f);
    }
    EXPECT_NEAR(dedicated.resting[0].y, 0.4f, 2e-3f) << "settled on a plinth";
    EXPECT_NEAR(dedicated.resting[1].y, 0.4f, 2e-3f) << "settled on a plinth that joined after it";
    EXPECT_LT(dedicated.resting[2].y, -2.f) << "rolled off the ridge onto the floor";
}
