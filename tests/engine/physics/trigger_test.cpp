// Trigger enter / stay / exit for each way an object can move into a trigger, switching off and on,
// exact shapes, delivery to both objects and handlers that change the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/object/game_object.h"
#include "engine/physics/physics.h"
#include "physics_scene.h"

using namespace engine;
using namespace physics_test;

namespace {

enum class Motion { Dynamic, Kinematic, CodeEachFrame };
enum class Toggle { MoverObject, StaticCollider };

/// Moves its object along x the way `motion` says, at `speed` world units per second.
struct Mover : Component {
    Motion motion = Motion::Dynamic;
    float speed = 3.f;
    void onFixedUpdate() override {
        if (motion == Motion::Dynamic) {
            gameObject().getComponent<Rigidbody>()->setVelocity(Vec3(speed, 0.f, 0.f));
        } else if (motion == Motion::Kinematic) {
            transform().setPosition(transform().position() + Vec3(speed * 0.02f, 0.f, 0.f));
        }
    }
    void onUpdate() override {
        if (motion == Motion::CodeEachFrame)
            transform().setPosition(transform().position() + Vec3(speed * Time::deltaTime(), 0.f, 0.f));
    }
};

struct TriggerCase {
    const char* name;
    Motion motion;
    bool moverIsTrigger;  // false: a solid mover enters a static trigger; true: a trigger flies into a solid box
    Toggle toggle;
};
// Failure messages show the case by name, not as raw bytes.
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

class TriggerCases : public ::testing::TestWithParam<TriggerCase> {};

// The steps of `who`'s events of one kind with `other`.
std::vector<int> steps(const Scene& s, const std::string& who, const std::string& kind) {
    std::vector<int> out;
    for (const Heard& h : s.heard(who, kind)) out.push_back(h.step);
    return out;
}

}  // namespace

TEST_P(TriggerCases, EnterOnceStayEveryStepExitOnceAndSwitchingOffIsSilent) {
    const TriggerCase& tc = GetParam();
    Scene s;
    // A 2×2×2 box at the origin (a trigger, or a solid tile) and a sphere of radius 0.25 on the x axis.
    BoxCollider* fixed = s.box("fixed", Vec3(0.f), Vec3(2.f), !tc.moverIsTrigger);
    SphereCollider* moverCollider = s.sphere("mover", Vec3(-3.f, 0.f, 0.f), 0.25f, tc.moverIsTrigger);
    GameObject& mover = moverCollider->gameObject();
    if (tc.motion != Motion::CodeEachFrame) Scene::body(moverCollider, false, tc.motion == Motion::Kinematic);
    auto* m = mover.addComponent<Mover>();
    m->motion = tc.motion;

    // Pass through at 3 units/s (0.06 per step): inside while x is in [-1.25, 1.25], about 42 steps.
    s.step(110);
    for (const char* who : {"fixed", "mover"}) {
        SCOPED_TRACE(who);
        std::vector<int> enter = steps(s, who, "enter"), stay = steps(s, who, "stay"), exit = steps(s, who, "exit");
        ASSERT_EQ(enter.size(), 1u);
        ASSERT_EQ(exit.size(), 1u);
        ASSERT_EQ(static_cast<int>(stay.size()), exit[0] - enter[0] - 1) << "a stay on every step in between";
        for (std::size_t i = 0; i < stay.size(); ++i) EXPECT_EQ(stay[i], enter[0] + 1 + static_cast<int>(i));
        EXPECT_NEAR(static_cast<float>(exit[0] - enter[0]), 2.5f / 0.06f, 1.5f);
        for (const Heard& h : s.heard(who)) EXPECT_EQ(h.other, std::string(who) == "fixed" ? "mover" : "fixed");
    }
    // Enter comes on the first step whose start finds the sphere touching the box (x >= -1.25). A kinematic
    // body moves in onFixedUpdate, before its step; the others moved during the frame before.
    int moves = steps(s, "mover", "enter")[0] - (tc.motion == Motion::Kinematic ? 0 : 1);
    float atDetection = -3.f + 0.06f * static_cast<float>(moves);
    EXPECT_GE(atDetection, -1.25f - 1e-4f);
    EXPECT_LT(atDetection - 0.06f, -1.25f);

    // Park the mover inside, then switch one side off and on again.
    m->speed = 0.f;
    mover.transform().setPosition(Vec3(0.5f, 0.f, 0.f));
    s.journal.clear();
    s.step(3);
    EXPECT_EQ(steps(s, "mover", "enter").size(), 1u);
    EXPECT_EQ(steps(s, "mover", "stay").size(), 2u);

    s.journal.clear();
    if (tc.toggle == Toggle::MoverObject) {
        mover.setActive(false);
    } else {
        fixed->setEnabled(false);
    }
    s.step(5);
    EXPECT_TRUE(s.journal.empty()) << "switched off: no exit, nothing at all";

    if (tc.toggle == Toggle::MoverObject) {
        mover.setActive(true);
    } else {
        fixed->setEnabled(true);
    }
    s.step(3);
    for (const char* who : {"fixed", "mover"}) {
        EXPECT_EQ(steps(s, who, "enter"), (std::vector<int>{s.stepIndex - 2})) << who << " enters again";
        EXPECT_EQ(steps(s, who, "stay").size(), 2u) << who;
    }

    s.journal.clear();
    mover.transform().setPosition(Vec3(10.f, 0.f, 0.f));
    s.step(4);
    EXPECT_EQ(steps(s, "mover", "exit").size(), 1u);
    EXPECT_EQ(steps(s, "fixed", "exit").size(), 1u);
    EXPECT_EQ(s.journal.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    , TriggerCases,
    ::testing::Values(TriggerCase{"DynamicBodyIntoStaticTrigger", Motion::Dynamic, false, Toggle::MoverObject},
                      TriggerCase{"KinematicBodyIntoStaticTrigger", Motion::Kinematic, false, Toggle::StaticCollider},
                      TriggerCase{"CodeMovedTriggerIntoStaticBox", Motion::CodeEachFrame, true, Toggle::MoverObject},
                      TriggerCase{"CodeMovedTriggerIntoSwitchedBox", Motion::CodeEachFrame, true,
                                  Toggle::StaticCollider}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

// A trigger moved by code keeps a broadphase box stretched along its recent moves; whatever the moves (steady,
// speeding up, turning back, jumping), it must be in exactly the boxes its sphere touches, step by step. A long
// row of boxes also has the tree of fixed boxes rebuilt under it on the way.
TEST(Triggers, CodeMovedTriggerOverlapsExactlyTheBoxesItReachesWhateverItsMoves) {
    Scene s;
    constexpr int kBoxes = 120;
    constexpr float kHalf = 0.45f, kRadius = 0.3f, kSpacing = 1.5f;
    for (int i = 0; i < kBoxes; ++i) s.box("box" + std::to_string(i), Vec3(kSpacing * i, 0.f, 0.f), Vec3(2 * kHalf));
    SphereCollider* probe = s.sphere("probe", Vec3(-1.f, 0.f, 0.f), kRadius, true);
    std::vector<float> path;
    for (float x = -1.f; x < 12.f; x += 0.05f) path.push_back(x);           // steady
    for (float v = 0.01f, x = path.back(); v < 0.6f; v += 0.02f) path.push_back(x += v);  // speeding up
    for (float x = path.back(); x > 20.f; x -= 0.13f) path.push_back(x);    // turning back
    for (float x = 150.f; x < 160.f; x += 0.07f) path.push_back(x);         // a jump, then on
    for (float x = 40.f; x > 35.f; x -= 0.03f) path.push_back(x);           // a jump back, slowly back
    std::set<std::string> inside;
    for (float x : path) {
        probe->transform().setPosition(Vec3(x, 0.f, 0.f));
        std::size_t before = s.journal.size();
        s.step();
        for (std::size_t i = before; i < s.journal.size(); ++i) {
            const Heard& h = s.journal[i];
            if (h.receiver != "probe") continue;
            if (h.kind == "enter") inside.insert(h.other);
            if (h.kind == "exit") inside.erase(h.other);
        }
        // The box whose side is nearest; skipped within a hair of touching, where rounding decides.
        int nearest = std::clamp(static_cast<int>(std::lround(x / kSpacing)), 0, kBoxes - 1);
        float gap = std::fabs(x - kSpacing * nearest) - kHalf - kRadius;
        if (std::fabs(gap) < 1e-3f) continue;
        std::set<std::string> expected;
        if (gap < 0.f) expected.insert("box" + std::to_string(nearest));
        ASSERT_EQ(inside, expected) << "probe at x = " << x << ", step " << s.stepIndex;
    }
    // Every box is still found through the rebuilt tree.
    EXPECT_EQ(s.physics
                  .raycastAll(Vec3(-2.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), kSpacing * kBoxes + 2.f, LayerMask::all(),
                              QueryTriggers::Ignore)
                  .size(),
              static_cast<std::size_t>(kBoxes));
}

TEST(Triggers, ExactShapesNotBoundingBoxes) {
    Scene s;
    s.box("area", Vec3(0.f), Vec3(2.f), true);
    // The sphere's box overlaps the area's box along the whole pass, but the sphere itself never reaches the
    // box's edge: its centre stays sqrt(0.4² + 0.4²) = 0.57 from it, radius 0.5.
    SphereCollider* near = s.sphere("near", Vec3(-3.f, 1.4f, 1.4f), 0.5f);
    Scene::body(near, false)->setVelocity(Vec3(3.f, 0.f, 0.f));
    // A unit box turned 45° about z near the area's top edge: bounding boxes overlap, the shapes are 0.35 apart.
    BoxCollider* turned = s.box("turned", Vec3(1.6f, 1.6f, 0.f), Vec3(1.f));
    turned->transform().setRotation(eulerDegrees(Vec3(0.f, 0.f, 45.f)));
    s.step(100);
    EXPECT_TRUE(s.heard("area").empty());
    EXPECT_TRUE(s.heard("near").empty());
    EXPECT_TRUE(s.heard("turned").empty());
}

TEST(Triggers, ChildColliderReportsToItsObjectAndToTheBodys) {
    Scene s;
    s.box("area", Vec3(0.f), Vec3(2.f), true);
    GameObject* carrier = s.object("carrier", Vec3(-3.f, 0.f, 0.f));
    auto* body = carrier->addComponent<Rigidbody>();
    body->setUseGravity(false);
    GameObject* part = s.object("part", Vec3(-3.f, 0.f, 0.5f), &carrier->transform());
    auto* partCollider = part->addComponent<SphereCollider>();
    partCollider->setRadius(0.2f);
    body->setVelocity(Vec3(4.f, 0.f, 0.f));
    s.step(60);
    EXPECT_EQ(partCollider->attachedRigidbody(), body);
    EXPECT_EQ(s.heard("part", "enter").size(), 1u);
    EXPECT_EQ(s.heard("carrier", "enter").size(), 1u);
    EXPECT_EQ(s.heard("carrier", "exit").size(), 1u);
    ASSERT_EQ(s.heard("area", "enter").size(), 1u);
    EXPECT_EQ(s.heard("area", "enter")[0].other, "part");
    // Written back: the child moved with its body.
    EXPECT_NEAR(part->transform().position().x, carrier->transform().position().x, 1e-5f);
}

namespace {

// Switches the other side off (or destroys it) as soon as it enters.
struct Grabber : Component {
    bool destroy = false;
    void onTriggerEnter(Collider& other) override {
        if (destroy) {
            world().destroy(other.gameObject());
        } else {
            other.gameObject().setActive(false);
        }
    }
};

}  // namespace

TEST(Triggers, HandlerSwitchingTheOtherSideOffStopsItsEventsAtOnce) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "switched off");
        Scene s;
        // Two grabbers (apart from each other) overlap one coin; "a" has the lower id and hears first.
        BoxCollider* a = s.box("a", Vec3(-0.6f, 0.f, 0.f), Vec3(1.f), true);
        BoxCollider* b = s.box("b", Vec3(0.6f, 0.f, 0.f), Vec3(1.f), true);
        a->gameObject().addComponent<Grabber>()->destroy = destroy;
        b->gameObject().addComponent<Grabber>()->destroy = destroy;
        s.sphere("coin", Vec3(0.f), 0.2f);
        s.step(3);
        EXPECT_EQ(s.heard("a", "enter").size(), 1u);
        if (destroy) {
            // Destruction waits for the end of the frame: the coin is still in the world for "b" this step.
            EXPECT_EQ(s.heard("b", "enter").size(), 1u);
        } else {
            EXPECT_TRUE(s.heard("b").empty()) << "the coin left the world before b's turn";
        }
        EXPECT_EQ(s.heard("a", "stay").size(), 0u);
        EXPECT_EQ(s.heard("coin", "exit").size(), 0u);
    }
}

TEST(Triggers, SolidPairsWithoutBodiesNeverReportButTriggersDo) {
    Scene s;
    s.box("tile", Vec3(0.f), Vec3(1.f));
    s.box("tileBeside", Vec3(0.9f, 0.f, 0.f), Vec3(1.f));
    s.box("zone", Vec3(0.f, 0.6f, 0.f), Vec3(1.f), true);
    s.step(2);
    for (const Heard& h : s.heard("tile")) EXPECT_EQ(h.other, "zone") << "touching tiles say nothing";
    EXPECT_EQ(s.heard("zone", "enter").size(), 2u) << "a static trigger reports static solids it overlaps";
}

TEST(Triggers, CollisionMatrixFiltersTriggerPairs) {
    Scene s;
    std::array<std::uint32_t, 32> rows;
    rows.fill(0xFFFFFFFFu);
    rows[3] &= ~(1u << 4);
    rows[4] &= ~(1u << 3);
    s.physics.setCollisionMatrix(rows);
    BoxCollider* zone = s.box("zone", Vec3(0.f), Vec3(2.f), true);
    zone->gameObject().setLayer(3);
    SphereCollider* ghost = s.sphere("ghost", Vec3(0.f), 0.3f);
    ghost->gameObject().setLayer(4);
    SphereCollider* seen = s.sphere("seen", Vec3(0.2f, 0.f, 0.f), 0.3f);
    seen->gameObject().setLayer(5);
    s.step(2);
    ASSERT_EQ(s.heard("zone", "enter").size(), 1u);
    EXPECT_EQ(s.heard("zone", "enter")[0].other, "seen");
    // A layer change at run time is picked up by the next step.
    ghost->gameObject().setLayer(6);
    s.step(1);
    EXPECT_EQ(s.heard("ghost", "enter").size(), 1u);
}

namespace {

struct EffectService : Service {
    explicit EffectService(World&) {}
    int bursts = 0;
};

// Spawns an effect object with its own trigger (and the service effects use) when something enters.
struct Spawner : Component {
    Scene* scene = nullptr;
    void onTriggerEnter(Collider&) override {
        world().service<EffectService>().bursts++;
        if (!world().findObject("effect")) scene->sphere("effect", transform().position(), 0.3f, true);
    }
};

}  // namespace

TEST(Triggers, HandlersMayCreateServicesAndCollidersThatJoinTheNextStep) {
    Scene s;
    BoxCollider* zone = s.box("zone", Vec3(0.f), Vec3(2.f), true);
    zone->gameObject().addComponent<Spawner>()->scene = &s;
    // Services created before and during the step: the world's list of services grows while it is walked.
    s.world.service<PhysicsWorld>();
    s.sphere("visitor", Vec3(0.f), 0.2f);
    s.step(1);
    EXPECT_EQ(s.world.service<EffectService>().bursts, 1);
    EXPECT_TRUE(s.heard("effect").empty()) << "the effect joins the world, but its pairs start next step";
    s.step(1);
    EXPECT_EQ(s.heard("effect", "enter").size(), 2u) << "the zone and the visitor";
}
