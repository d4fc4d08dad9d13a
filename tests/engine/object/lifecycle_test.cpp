// The order in which the world calls component hooks, and the rules around switching on, off and loading.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/object/world.h"

using namespace engine;

namespace {

// Shared by all Recorders in every world, so entries from different components stand in the order
// in which the world called them.
std::vector<std::string> journal;

// Writes one entry per hook call as "tag:hook", so a test can compare a whole run of calls, across
// several components, with one expected list.
struct Recorder : Component {
    std::string tag;
    explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
    void note(const char* what) { journal.push_back(tag + ":" + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFixedUpdate() override { note("fixed"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onQuit() override { note("quit"); }
};

// Keeps the delta time seen inside each physics hook, so a test can tell the fixed step from the
// length of the frame around it.
struct FixedCounter : Component {
    int steps = 0;
    std::vector<float> deltas;
    void onFixedUpdate() override {
        ++steps;
        deltas.push_back(Time::deltaTime());
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    // Each test gets a fresh fixture and so a fresh world, but the journal outlives both and would
    // carry over the entries of the test before.
    void SetUp() override { journal.clear(); }
    World world;
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInFrameOrderFromCreationToDestruction) {
    GameObject* g = world.createObject("a");
    g->addComponent<Recorder>();
    // No frame has run yet: adding a component to an active object creates and enables it at once,
    // while its start waits for the next step.
    EXPECT_EQ(journal, (std::vector<std::string>{"r:create", "r:enable"}));

    journal.clear();
    world.step(0.02f);  // exactly one physics step
    EXPECT_EQ(journal, (std::vector<std::string>{"r:start", "r:fixed", "r:update", "r:late"}));

    journal.clear();
    world.destroy(*g);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    // The step before used up its 0.02 s, so only 0.01 s has accumulated and no "fixed" entry
    // appears. The doomed object still gets its update and late update before it is disabled and
    // destroyed.
    world.step(0.01f);  // no physics step fits
    EXPECT_EQ(journal, (std::vector<std::string>{"r:update", "r:late", "r:disable", "r:destroy"}));
}

TEST_F(LifecycleTest, PhysicsStepsFollowAccumulatedTimeWithFixedDelta) {
    auto* counter = world.createObject("c")->addComponent<FixedCounter>();
    // A frame of zero length starts the component but adds no time, so the sums below begin at 0.
    world.step(0.f);  // start
    // 0.05 s in frames of varying length: steps at 0.02 and 0.04 only.
    const float frames[] = {0.013f, 0.013f, 0.013f, 0.011f};
    // The accumulated time is 0.013, 0.026, 0.039 and 0.050 s, which holds 0, 1, 1 and 2 whole
    // steps of 0.02 s and leaves 0.01 s over.
    int expected[] = {0, 1, 1, 2};
    for (int i = 0; i < 4; ++i) {
        world.step(frames[i]);
        EXPECT_EQ(counter->steps, expected[i]) << "after frame " << i;
    }
    // 0.01 s left over plus 0.1 s makes 0.11 s, which holds five more steps: 2 + 5 = 7.
    world.step(0.1f);  // a long frame catches up with several steps
    EXPECT_EQ(counter->steps, 7);
    // No frame above was 0.02 s long, so a hook that saw the frame's delta would fail here.
    for (float d : counter->deltas) EXPECT_FLOAT_EQ(d, 0.02f);
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilFirstActivation) {
    GameObject* parent = world.createObject("parent");
    parent->setActive(false);
    // The child is not switched off itself; the inactive parent alone holds back its hooks.
    GameObject* child = world.createObject("child", &parent->transform());
    child->addComponent<Recorder>("child");
    EXPECT_TRUE(journal.empty());
    world.step(0.001f);
    EXPECT_TRUE(journal.empty()) << "inactive components neither start nor update";

    parent->setActive(true);
    // Both hooks run inside setActive, before any step.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:create", "child:enable"}));
    journal.clear();
    parent->setActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"child:disable"}));
    journal.clear();
    parent->setActive(true);
    world.step(0.001f);  // too short for a physics step
    // The second activation enables without creating again. The start is still due, because no
    // step ran during the first, short activation.
    EXPECT_EQ(journal, (std::vector<std::string>{"child:enable", "child:start", "child:update", "child:late"}));
}

TEST_F(LifecycleTest, BatchCreatesEverythingBeforeAnyStart) {
    {
        World::Batch batch(world);
        world.createObject("a")->addComponent<Recorder>("a");
        world.createObject("b")->addComponent<Recorder>("b");
        EXPECT_TRUE(journal.empty()) << "a batch defers creation until its end";
    }
    world.step(1.f / 60);
    // Only the first six entries matter here; the updates of the same frame follow them.
    std::vector<std::string> firstSix(journal.begin(), journal.begin() + 6);
    // When the batch ends, each component is created and enabled before the next one's turn, so
    // "a:enable" precedes "b:create". Starts come only once both are through.
    EXPECT_EQ(firstSix, (std::vector<std::string>{"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start"}));
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledOrStarted) {
    GameObject* g = world.createObject("a");
    {
        // Without the batch, addComponent would enable the component at once, before
        // setEnabled(false) could take effect.
        World::Batch batch(world);
        g->addComponent<Recorder>()->setEnabled(false);
    }
    world.step(0.001f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:create"}));
    journal.clear();
    // Switching on calls onEnable, and the start that was held back follows in the next step.
    g->getComponent<Recorder>()->setEnabled(true);
    world.step(0.001f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:enable", "r:start", "r:update", "r:late"}));
}

TEST_F(LifecycleTest, SceneLoadReplacesOpenSceneAndKeepsPersistentObjects) {
    world.setSceneLoader([](World& w, const std::string& name) {
        w.createObject(name + "-object")->addComponent<Recorder>(name);
    });
    world.loadSceneNow("one");
    GameObject* kept = world.createObject("kept");
    kept->addComponent<Recorder>("kept");
    world.keepAcrossLoads(*kept);
    world.step(1.f / 60);

    journal.clear();
    // This only files a request; the step below carries it out after its updates.
    world.loadScene("two");
    EXPECT_NE(world.findObject("one-object"), nullptr) << "the load waits for the end of the frame";
    world.step(1.f / 60);
    EXPECT_EQ(world.findObject("one-object"), nullptr);
    EXPECT_NE(world.findObject("two-object"), nullptr);
    EXPECT_NE(world.findObject("kept"), nullptr);
    EXPECT_EQ(world.sceneName(), "two");
    // The frame's own entries come first, including a physics step, since two frames of 1/60 s
    // exceed 0.02 s. The last four show the old scene torn down before the loader builds the new
    // one, with no entry from the kept object among them.
    auto after = std::vector<std::string>(journal.end() - 4, journal.end());
    EXPECT_EQ(after, (std::vector<std::string>{"one:disable", "one:destroy", "two:create", "two:enable"}));
}

// A boot scene whose start opens the level: the boot builds and starts the level before the first frame.
struct OpensScene : Recorder {
    std::string next;
    OpensScene(std::string tag, std::string scene) : Recorder(std::move(tag)), next(std::move(scene)) {}
    // The base call comes first so that the start is in the journal before the scene is requested.
    void onStart() override {
        Recorder::onStart();
        world().loadScene(next);
    }
};

TEST_F(LifecycleTest, BootOpensTheSceneTheFirstOneAsksForAndStartsItBeforeTheFirstFrame) {
    // One loader serves all three worlds below; the scene name picks what is built.
    const World::SceneLoader loader = [](World& w, const std::string& name) {
        GameObject* g = w.createObject(name + "-object");
        // Thrown after the object was made, so the load fails halfway through.
        if (name == "broken") throw std::runtime_error("no such file");
        if (name == "boot") {
            g->addComponent<OpensScene>("boot", "level");
            // Keeps the boot object alive when "level" replaces its scene, which is why
            // "boot:update" still shows up in the first frame below.
            w.keepAcrossLoads(*g);
        } else if (name.starts_with("loop")) {  // each opens the next, without end
            g->addComponent<OpensScene>(name, name + "+");
        } else if (name == "to-broken") {
            g->addComponent<OpensScene>(name, "broken");
        } else {
            g->addComponent<Recorder>(name);
        }
    };
    world.setSceneLoader(loader);
    world.loadSceneNow("boot");
    // Drops the boot object's create and enable, which loadSceneNow has already caused.
    journal.clear();
    world.bootScene();
    EXPECT_EQ(world.sceneName(), "level");
    EXPECT_EQ(journal, (std::vector<std::string>{"boot:start", "level:create", "level:enable", "level:start"}));
    EXPECT_EQ(world.clock().time(), 0.0) << "the boot is no frame";
    EXPECT_EQ(world.clock().frameCount(), 0);
    journal.clear();
    world.step(1.f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"boot:update", "level:update", "boot:late", "level:late"}))
        << "the first frame is one of play";

    World endless;
    endless.setSceneLoader(loader);
    endless.loadSceneNow("loop");
    endless.bootScene();
    // The request for the next scene in the chain is still open when bootScene returns, so the
    // boot gives up following after a while and does not treat this as a failure.
    EXPECT_TRUE(endless.sceneLoadPending()) << "scenes that each open another do not hold the boot for ever";
    EXPECT_FALSE(endless.quitRequested());

    World failing;
    failing.setSceneLoader(loader);
    failing.loadSceneNow("to-broken");
    failing.bootScene();
    // The loader's exception does not leave bootScene; its text ends up in the failure message
    // together with the scene's name.
    EXPECT_NE(failing.sceneLoadFailure().find("loading scene broken failed: no such file"), std::string::npos)
        << failing.sceneLoadFailure();
    EXPECT_TRUE(failing.quitRequested()) << "a level that cannot open ends the run, as in a frame";
}

TEST_F(LifecycleTest, QuitCallsEveryCreatedComponentThenDestroysAll) {
    world.createObject("a")->addComponent<Recorder>("a");
    world.step(1.f / 60);
    journal.clear();
    world.quit();
    // All of this happens inside quit, with no further step, and the quit hook runs while the
    // component is still enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"a:quit", "a:disable", "a:destroy"}));
    EXPECT_TRUE(world.roots().empty());
}

TEST_F(LifecycleTest, OnlyComponentsWithFrameHooksAreVisited) {
    struct Passive : Component {};
    for (int i = 0; i < 5; ++i) world.createObject("p")->addComponent<Passive>();
    world.createObject("r")->addComponent<Recorder>();
    world.step(1.f / 60);
    world.step(1.f / 60);
    // Six components exist, but the five Passive ones override no hook, so the count is 1.
    EXPECT_EQ(world.updateHookCount(), 1u);
}
