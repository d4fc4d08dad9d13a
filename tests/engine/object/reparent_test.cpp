// Moving an object between an active and an inactive parent switches its components on or off, as setActive does.
#include <gtest/gtest.h>

#include "engine/object/world.h"

namespace {

struct Counter : engine::Component {
    int creates = 0, enables = 0, disables = 0;
    void onCreate() override { ++creates; }
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
};

TEST(Reparent, MovingUnderAnActiveParentActivatesAndUnderAnInactiveOneDeactivates) {
    engine::World world;
    engine::GameObject* off = world.createObject("off");
    off->setActive(false);
    engine::GameObject* on = world.createObject("on");
    engine::GameObject* child = world.createObject("child", &off->transform());
    auto* c = child->addComponent<Counter>();
    EXPECT_EQ(c->creates, 0);

    child->transform().setParent(&on->transform());
    EXPECT_EQ(c->creates, 1);
    EXPECT_EQ(c->enables, 1);

    child->transform().setParent(&off->transform());
    EXPECT_EQ(c->disables, 1);
    EXPECT_FALSE(c->isActiveAndEnabled());

    child->transform().setParent(nullptr);  // a root is active when it is itself
    EXPECT_EQ(c->enables, 2);
    EXPECT_EQ(c->creates, 1);
}

}  // namespace
