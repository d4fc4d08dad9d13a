// ObjectPool: reuse of the newest idle object, the bounded idle store, and idle objects destroyed from outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/log.h"
#include "engine/object/object_pool.h"
#include "engine/object/world.h"

using namespace engine;

namespace {

// Supplies the pool's four actions: create, take, return and discard. The last three log the
// object's name, so a test can check which ran and in what order. The actions hold this and the
// world by reference, so the helper must stay where it was built and the world must outlive it.
struct PoolOfObjects {
    explicit PoolOfObjects(World& world, std::size_t max = 10, bool check = false)
        : pool({[this, &world] { return world.createObject("pooled" + std::to_string(pool.CountCreated())); },
                [this](GameObject& g) { g.setActive(true); log.push_back("take " + g.name()); },
                [this](GameObject& g) { g.setActive(false); log.push_back("return " + g.name()); },
                [this, &world](GameObject& g) { world.destroy(g); log.push_back("discard " + g.name()); }},
               check, max, max) {}
    std::vector<std::string> log;
    // Declared after log, so it is destroyed first and its actions can still write to the log
    // until then.
    ObjectPool<GameObject> pool;
};

}  // namespace

TEST(ObjectPool, TakeReusesTheMostRecentlyReturnedObject) {
    World world;
    PoolOfObjects p(world);
    GameObject* a = p.pool.Take();
    GameObject* b = p.pool.Take();
    ASSERT_NE(a, b);
    p.pool.Return(*a);
    p.pool.Return(*b);
    EXPECT_FALSE(b->activeSelf());
    // The idle store works as a stack: a went in first and b second, so b comes out first. The
    // created count stays at two.
    EXPECT_EQ(p.pool.Take(), b) << "last in, first out";
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(p.pool.Take(), a);
    EXPECT_EQ(p.pool.CountCreated(), 2u);
    EXPECT_EQ(p.log, (std::vector<std::string>{"take pooled0", "take pooled1", "return pooled0", "return pooled1",
                                               "take pooled1", "take pooled0"}));
}

TEST(ObjectPool, ReturnsBeyondTheMaximumAreDiscarded) {
    World world;
    PoolOfObjects p(world, 10);
    std::vector<GameObject*> out;
    // All eleven are taken before any is returned, so each take has to create: pooled0 to
    // pooled10.
    for (int i = 0; i < 11; ++i) out.push_back(p.pool.Take());
    for (GameObject* g : out) p.pool.Return(*g);
    EXPECT_EQ(p.pool.CountInactive(), 10u);
    EXPECT_EQ(p.log.back(), "discard pooled10") << "the eleventh return runs the discard action";
    // Discarding calls world.destroy, which waits for the end of the frame. The Ref is made while
    // the object still exists and then reports its death, which the raw pointer in out cannot do.
    Ref<GameObject> eleventh(out.back());
    world.step(1.f / 60);
    EXPECT_FALSE(eleventh);
    for (int i = 0; i < 10; ++i) p.pool.Take();
    EXPECT_EQ(p.pool.CountCreated(), 11u) << "ten takes are served from the idle store";
}

TEST(ObjectPool, IdleObjectsDestroyedFromOutsideAreSkipped) {
    World world;
    PoolOfObjects p(world);
    GameObject* a = p.pool.Take();
    GameObject* b = p.pool.Take();
    p.pool.Return(*a);
    p.pool.Return(*b);
    // b is the newest idle object and would be next out. With b dead, the take must pass over it
    // and give a; the following take finds nothing idle and creates the third object.
    world.destroy(*b);
    world.step(1.f / 60);
    EXPECT_EQ(p.pool.Take(), a);
    EXPECT_NE(p.pool.Take(), nullptr) << "an empty store creates again";
    EXPECT_EQ(p.pool.CountCreated(), 3u);
}

TEST(ObjectPool, DoubleReturnIsRefusedOnlyWhenChecked) {
    World world;
    LogCapture capture;
    // This setting is not tied to the capture or the pools, so it is switched back on after the
    // loop.
    log::setStderrEnabled(false);
    PoolOfObjects unchecked(world), checked(world, 10, true);
    for (auto* p : {&unchecked, &checked}) {
        GameObject* g = p->pool.Take();
        p->pool.Return(*g);
        // The object is already idle here. The unchecked pool stores the same pointer again and
        // counts two; the checked one stays at one.
        p->pool.Return(*g);
    }
    log::setStderrEnabled(true);
    EXPECT_EQ(unchecked.pool.CountInactive(), 2u) << "not detected: stored twice";
    EXPECT_EQ(checked.pool.CountInactive(), 1u);
}
