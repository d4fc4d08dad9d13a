// Two runs of the same scene in fresh worlds give identical poses and identical event sequences.
#include <gtest/gtest.h>

#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// Moves its object by setting the position in onUpdate, once per frame and outside the physics
// steps. Scene frames last 0.02, so a speed of 1.5 gives 0.03 per frame.
struct Sweep : Component {
    Vec3 velocity{0.f};
    void onUpdate() override { transform().setPosition(transform().position() + velocity * Time::deltaTime()); }
};

// Holds copies, not pointers, so a run can be compared after its world is gone.
struct Outcome {
    std::vector<Heard> journal;
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::vector<int> rayHits;
};

Outcome runScene() {
    Scene s;
    s.box("floor", Vec3(0.f, -0.5f, 0.f), Vec3(30.f, 1.f, 30.f));
    s.box("wall", Vec3(4.f, 1.f, 0.f), Vec3(1.f, 2.f, 8.f));
    std::vector<Transform*> tracked;
    for (int i = 0; i < 12; ++i) {
        // Three layers of four: the remainder picks the column and the integer division the layer.
        // For i = 6, x is -2 + 0.7 = -1.3, y is 1 + 1.1 = 2.1 and z is 1.2.
        Vec3 at(-2.f + 0.35f * static_cast<float>(i % 4), 1.f + 1.1f * static_cast<float>(i / 4), 0.2f * i);
        // Both branches need one pointer type; casting the box to Collider* lets the sphere
        // convert too.
        Collider* c = i % 2 ? static_cast<Collider*>(s.box("box" + std::to_string(i), at, Vec3(0.8f)))
                            : s.sphere("ball" + std::to_string(i), at, 0.4f);
        c->transform().setRotation(eulerDegrees(Vec3(10.f * i, 25.f * i, 5.f)));
        Scene::body(c)->setVelocity(Vec3(1.f, 0.f, 0.3f * static_cast<float>(i % 3)));
        tracked.push_back(&c->transform());
    }
    BoxCollider* pusher = s.box("pusher", Vec3(-6.f, 0.5f, 0.f), Vec3(0.5f, 1.f, 6.f));
    Scene::body(pusher, false, true);
    // Over 300 steps of 0.02 the pusher travels 9 units, from x = -6 to 3, driving bodies towards
    // the wall.
    pusher->gameObject().addComponent<Sweep>()->velocity = Vec3(1.5f, 0.f, 0.f);
    // A trigger without a body, so the journal also gets trigger events and not just contacts.
    SphereCollider* probe = s.sphere("probe", Vec3(-5.f, 0.5f, -3.f), 0.6f, true);
    probe->gameObject().addComponent<Sweep>()->velocity = Vec3(1.f, 0.f, 0.5f);
    Outcome run;
    for (int i = 0; i < 300; ++i) {
        s.step(1);
        // Queried after every step, so a difference in the middle of a run shows even if the final
        // poses agree.
        run.rayHits.push_back(static_cast<int>(Physics::raycastAll(Vec3(-8.f, 0.3f, 0.f), kRight, 16.f).size()));
    }
    for (Transform* t : tracked) {
        run.positions.push_back(t->position());
        run.rotations.push_back(t->rotation());
    }
    run.journal = s.journal;
    return run;
}

}  // namespace

TEST(Determinism, IdenticalRunsGiveIdenticalPosesAndEvents) {
    Outcome a = runScene();
    Outcome b = runScene();
    // Guards the comparisons below, since two empty journals would also be equal.
    ASSERT_GT(a.journal.size(), 50u) << "the scene should be eventful";
    EXPECT_EQ(a.journal, b.journal);
    EXPECT_EQ(a.positions, b.positions) << "bit for bit";
    EXPECT_EQ(a.rotations, b.rotations);
    EXPECT_EQ(a.rayHits, b.rayHits);
}
