// Only what changed is pushed into the simulation, so every way of changing a collider must reach the next query
// and the next step: moves of the object or of an ancestor, scale, parent, switching on and off, bodies leaving.
#include <gtest/gtest.h>

#include <functional>

#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

// A 1-unit wall at x = 5 under a holder object, and a ray along +x from the origin.
struct Wall {
    Scene s;
    GameObject* holder = s.object("holder", Vec3(0.f));
    GameObject* wall = s.object("wall", Vec3(5.f, 0.f, 0.f), &holder->transform());
    BoxCollider* box = wall->addComponent<BoxCollider>();

    float hitDistance() {
        auto hits = s.physics.raycastAll(Vec3(0.f), kRight, 50.f, LayerMask::all(), QueryTriggers::Ignore);
        return hits.empty() ? -1.f : hits[0].distance;
    }
};

struct SyncCase {
    const char* name;
    std::function<void(Wall&)> change;  // made after a step, between frames
    float face;                         // where the wall's near face is after the change
    bool present = true;                // false: the wall has left the world
};
void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class SyncCases : public ::testing::TestWithParam<SyncCase> {};

}  // namespace

TEST_P(SyncCases, TheNextQueryAndStepSeeTheChange) {
    const SyncCase& tc = GetParam();
    // Seen once through a query, once through a small trigger placed on the near face's new place.
    for (bool throughStep : {false, true}) {
        SCOPED_TRACE(throughStep ? "step" : "query");
        Wall w;
        w.s.sphere("probe", Vec3(tc.face, 0.f, 0.f), 0.05f, true);
        w.s.step(2);
        ASSERT_FLOAT_EQ(w.hitDistance(), 4.5f);
        ASSERT_TRUE(w.s.heard("probe").empty()) << "the probe is clear of the wall where it starts";
        tc.change(w);
        if (!throughStep) {
            EXPECT_NEAR(w.hitDistance(), tc.present ? tc.face : -1.f, 1e-4f);
            continue;
        }
        w.s.step(1);
        EXPECT_EQ(w.s.heard("probe", "enter").size(), tc.present ? 1u : 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SyncCases,
    ::testing::Values(
        SyncCase{"ObjectMoved", [](Wall& w) { w.wall->transform().setPosition(Vec3(7.f, 0.f, 0.f)); }, 6.5f},
        SyncCase{"AncestorMoved", [](Wall& w) { w.holder->transform().setPosition(Vec3(-2.f, 0.f, 0.f)); }, 2.5f},
        SyncCase{"AncestorScaled", [](Wall& w) { w.holder->transform().setLocalScale(Vec3(2.f)); }, 9.f},
        SyncCase{"Reparented",
                 [](Wall& w) {
                     GameObject* other = w.s.world.createObject("other");
                     other->transform().setPosition(Vec3(3.f, 0.f, 0.f));
                     w.wall->transform().setParent(&other->transform(), false);
                 },
                 7.5f},
        SyncCase{"MovedWhileSwitchedOff",
                 [](Wall& w) {
                     w.wall->setActive(false);
                     w.wall->transform().setPosition(Vec3(3.f, 0.f, 0.f));
                     w.wall->setActive(true);
                 },
                 2.5f},
        SyncCase{"MovedThenSwitchedOff",
                 [](Wall& w) {
                     w.wall->transform().setPosition(Vec3(3.f, 0.f, 0.f));
                     w.box->setEnabled(false);
                 },
                 2.5f, false},
        SyncCase{"MovedThenDestroyed",
                 [](Wall& w) {
                     w.wall->transform().setPosition(Vec3(3.f, 0.f, 0.f));
                     w.s.world.destroy(*w.wall);
                     w.s.world.step(0.f);  // a frame without a physics step carries the destruction out
                 },
                 2.5f, false},
        SyncCase{"ItsBodyLeftAfterMovingIt",
                 [](Wall& w) {
                     // The wall rides a kinematic body on its holder; the body moves it, then is switched off:
                     // the wall stays where the body left it, now static.
                     Rigidbody* r = w.holder->addComponent<Rigidbody>();
                     r->setIsKinematic(true);
                     w.s.physics.syncTransforms();
                     w.holder->transform().setPosition(Vec3(2.f, 0.f, 0.f));
                     w.s.physics.syncTransforms();
                     r->setEnabled(false);
                 },
                 6.5f}),
    [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });
