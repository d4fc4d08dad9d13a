// Loading a scene file: every field type, references across the file, hierarchy and order, lifecycle of a load,
// and button bindings.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "engine/data/project.h"
#include "engine/data/scene_file.h"
#include "engine/object/world.h"

namespace datatest {
namespace {

using engine::GameObject;
using engine::Vec3;

// Loads the scene Fixture into a new world before each test and checks what the load produced.
// SetUp connects the world to scene files, loads at once and keeps raw pointers to Alpha, Beta and
// their Probes, which the tests compare with expected values and use to follow references. Probes
// write their lifecycle calls to a shared journal that already holds the calls made by the load,
// so it is cleared before a later frame is checked. The pointers are good only until a step
// destroys their objects.
class SceneLoad : public FixtureContent {
protected:
    void SetUp() override {
        FixtureContent::SetUp();
        engine::useSceneFiles(world);
        // Loads immediately, unlike loadScene, which takes effect in the next step, so the objects
        // can be looked up on the following lines.
        world.loadSceneNow("Fixture");
        alpha = world.findObject("Alpha", true);
        beta = world.findObject("Beta", true);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(alpha && beta);
        pa = alpha->getComponent<Probe>();
        pb = beta->getComponent<Probe>();
        ASSERT_TRUE(pa && pb);
    }
    engine::World world;
    GameObject* alpha = nullptr;
    GameObject* beta = nullptr;
    Probe* pa = nullptr;
    Probe* pb = nullptr;
};

TEST_F(SceneLoad, EveryFieldTypeIsDecoded) {
    EXPECT_TRUE(pa->b);
    EXPECT_EQ(pa->i, 7);
    EXPECT_FLOAT_EQ(pa->f, 2.5f);
    EXPECT_DOUBLE_EQ(pa->d, 0.125);
    EXPECT_EQ(pa->s, "hello");
    EXPECT_EQ(pa->v2, engine::Vec2(1, 2));
    EXPECT_EQ(pa->v3, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(pa->color.r, 1.f);
    EXPECT_FLOAT_EQ(pa->color.g, 0.f);
    // The alpha comes from an 8-bit value scaled to 0..1: 128 / 255 is about 0.502, hence the
    // tolerance.
    EXPECT_NEAR(pa->color.a, 128.f / 255.f, 1e-6);
    EXPECT_EQ(pa->tint, engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    // 90 degrees of yaw turns forward (+z) to the right (+x).
    Vec3 turned = pa->q * engine::kForward;
    EXPECT_NEAR(turned.x, 1.f, 1e-5);
    EXPECT_NEAR(turned.z, 0.f, 1e-5);
    EXPECT_EQ(pa->mood, Mood::Angry);
    EXPECT_EQ(pa->moodByNumber, Mood::Calm);
    const auto& p = engine::project();
    EXPECT_EQ(pa->mask, engine::LayerMask::of(p.layerIndex("Ground")) | engine::LayerMask::of(p.layerIndex("Tile")));
    // 5 is binary 101, so the bits of layers 0 and 2 are set.
    EXPECT_EQ(pa->maskBits.value, 5u);
    EXPECT_EQ(pa->ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pa->tmpl.name(), "probe_pair");
    ASSERT_TRUE(pa->note);
    EXPECT_EQ(pa->note->text, "hi there");
    // Fields left out keep the component's defaults.
    EXPECT_EQ(pb->s, "");
    EXPECT_EQ(pb->moodByNumber, Mood::Angry);
}

TEST_F(SceneLoad, ReferencesResolveToObjectsAndComponentsAnywhereInTheFile) {
    GameObject* gamma = world.findObject("Gamma", true);
    ASSERT_TRUE(gamma);
    EXPECT_EQ(pa->obj.get(), gamma);                     // a later object, nested two levels down
    EXPECT_EQ(pa->tr.get(), &beta->transform());
    EXPECT_EQ(pa->other.get(), pb);                      // "@b/Probe"
    EXPECT_EQ(pa->firstOther.get(), pb);                 // "@b": the first Probe there
    EXPECT_EQ(pa->any.get(), gamma->getComponent<Marker>());
    EXPECT_EQ(pb->other.get(), pa);                      // a reference back to an earlier object
    ASSERT_EQ(pa->objs.size(), 3u);
    EXPECT_EQ(pa->objs[0].get(), beta);
    EXPECT_EQ(pa->objs[1].get(), gamma);
    // An entry that refers to nothing keeps its place in the list, which is why the size is 3 and
    // not 2.
    EXPECT_FALSE(pa->objs[2]);
}

TEST_F(SceneLoad, ObjectSettingsHierarchyAndOrderFollowTheFile) {
    EXPECT_EQ(alpha->layer(), engine::project().layerIndex("Player"));
    EXPECT_EQ(alpha->tag(), "Player");
    EXPECT_EQ(beta->tag(), "Untagged");
    EXPECT_EQ(alpha->transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(alpha->transform().localScale(), Vec3(2));

    std::vector<std::string> roots;
    for (GameObject* r : world.roots()) roots.push_back(r->name());
    EXPECT_EQ(roots, (std::vector<std::string>{"Alpha", "Beta", "Epsilon"}));
    ASSERT_EQ(beta->transform().childCount(), 2u);
    EXPECT_EQ(beta->transform().child(0)->gameObject().name(), "Gamma");
    EXPECT_EQ(beta->transform().child(1)->gameObject().name(), "Panel");

    std::vector<int> order;
    for (Probe* p : world.findAll<Probe>(true)) order.push_back(p->i);
    // The 7 and 42 are Alpha's and Beta's values. Passing true includes Probes on inactive
    // objects, which a plain search would leave out.
    EXPECT_EQ(order, (std::vector<int>{7, 42, 4, 0, 5}));  // hierarchy order: parents before children

    GameObject* delta = world.findObject("Delta", true);
    GameObject* epsilon = world.findObject("Epsilon", true);
    EXPECT_FALSE(delta->activeSelf());
    EXPECT_FALSE(epsilon->activeSelf());
    // Panel is found without asking for inactive objects, so the object itself is active and only
    // its Probe is switched off.
    EXPECT_FALSE(world.findObject("Panel")->getComponent<Probe>()->enabled());
}

TEST_F(SceneLoad, ComponentsAreCreatedTogetherAfterEveryFieldIsSetAndStartBeforeTheFirstFrame) {
    // Alpha is created first, yet its reference to Beta already carries Beta's field value.
    EXPECT_EQ(pa->otherIAtCreate, 42);
    EXPECT_EQ(pb->otherIAtCreate, 7);
    // Inactive objects and disabled components wait for their activation.
    EXPECT_FALSE(world.findObject("Delta", true)->getComponent<Probe>()->created());
    // A disabled component on an active object is still created, just not enabled: the journal has
    // "create Panel" but no "enable Panel".
    EXPECT_TRUE(world.findObject("Panel")->getComponent<Probe>()->created());
    EXPECT_EQ(journal(), (std::vector<std::string>{"create Alpha", "enable Alpha", "create Beta", "enable Beta",
                                                   "create Panel"}));
    journal().clear();
    world.step(1.f / 60.f);
    // Both starts come before the first update, not start and update object by object. Panel's
    // disabled Probe gets neither call.
    EXPECT_EQ(journal(), (std::vector<std::string>{"start Alpha", "start Beta", "update Alpha", "update Beta"}));
}

TEST_F(SceneLoad, ButtonBindingsCallTheirMethodsAndSurviveTheirTargetsDeath) {
    GameObject* panel = world.findObject("Panel");
    ASSERT_EQ(pa->onClick.size(), 3u);
    // The first two bindings take pressed from 0 to 1 and then to 11; the remaining one switches
    // Panel off.
    for (auto& binding : pa->onClick) binding.invoke();
    EXPECT_EQ(pb->pressed, 11);  // Press, then Add(10)
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(pa->onClick[1].methodName(), "Add");

    // Destruction is deferred, so the binding loses its target only once the step has run. From
    // then on beta and pb dangle and must not be used.
    world.destroy(*beta);
    world.step(1.f / 60.f);
    EXPECT_FALSE(pa->onClick[0].valid());
    pa->onClick[0].invoke();  // the target is gone: nothing happens
}

TEST_F(SceneLoad, LoadingAnotherSceneReplacesTheOpenOne) {
    // The load happens inside the step and destroys the old objects, so the checks below search by
    // name and leave the fixture's pointers alone.
    world.loadScene("Second");
    world.step(1.f / 60.f);
    EXPECT_EQ(world.sceneName(), "Second");
    EXPECT_EQ(world.findObject("Alpha", true), nullptr);
    EXPECT_NE(world.findObject("OnlyInSecond"), nullptr);
}

}  // namespace
}  // namespace datatest
