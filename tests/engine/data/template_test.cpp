// Template copies: built, wired inside the copy, created and enabled at once, started before their first frame;
// template instances inside scene files; broken templates create nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data_fixture.h"
#include "engine/data/scene_file.h"
#include "engine/data/template.h"
#include "engine/object/world.h"

namespace datatest {
namespace {

using engine::GameObject;
using engine::TemplateRef;
using engine::Vec3;

// Checks copies made from template files, first through engine::instantiate and then as entries of
// scenes given as inline JSON. Instantiate takes no world argument, yet its copies are expected in
// the fixture's world, which the tests step and count. The Probes in a copy write to the journal,
// which is read right after the copy is made and cleared before the next step, so each check sees
// one phase. The scene tests pass their JSON to loadSceneJson and pick objects from the roots it
// returns, which follow the order of the entries.
class Templates : public FixtureContent {
protected:
    engine::World world;
};

TEST_F(Templates, EachCopyIsWiredInsideItselfAndPlacedWhereAsked) {
    GameObject* parent = world.createObject("Parent");
    parent->transform().setPosition(Vec3(10, 0, 0));
    GameObject* first = engine::instantiate(TemplateRef("probe_pair"), Vec3(1, 2, 3), engine::eulerDegrees({0, 90, 0}));
    // The position is in world space: with the parent at x = 10, a world x of 5 means a local x of
    // -5.
    GameObject* second = engine::instantiate(TemplateRef("probe_pair"), Vec3(5, 0, 0), engine::identityQuat(),
                                             &parent->transform());
    ASSERT_TRUE(first && second);
    // Both copies go through the same checks, and each reference is compared with that copy's own
    // child, so a reference leading into the other copy would fail.
    for (GameObject* copy : {first, second}) {
        Probe* root = copy->getComponent<Probe>();
        GameObject* child = &copy->transform().child(0)->gameObject();
        Probe* inner = child->getComponent<Probe>();
        EXPECT_EQ(root->other.get(), inner);
        EXPECT_EQ(root->obj.get(), child);
        EXPECT_EQ(inner->other.get(), root);
        EXPECT_EQ(copy->name(), "Pair");
        // Instantiate is given a position and a rotation but no scale, so this value can only come
        // from the template.
        EXPECT_EQ(copy->transform().localScale(), Vec3(3));  // the scale comes from the file
    }
    EXPECT_NE(first->getComponent<Probe>()->other.get(), second->getComponent<Probe>()->other.get());
    EXPECT_EQ(first->transform().position(), Vec3(1, 2, 3));
    // The rotation is computed in floating point, so the test measures the distance to the right
    // vector instead of asking for equality.
    EXPECT_NEAR(glm::length(first->transform().forward() - engine::kRight), 0.f, 1e-5);
    EXPECT_EQ(second->transform().parent(), &parent->transform());
    EXPECT_EQ(second->transform().position(), Vec3(5, 0, 0));  // world position, whatever the parent
}

TEST_F(Templates, CopyIsCreatedAndEnabledAtOnceAndStartsBeforeItsFirstFrame) {
    GameObject* copy = engine::instantiate(TemplateRef("probe_pair"), Vec3(0.f), engine::identityQuat());
    Probe* root = copy->getComponent<Probe>();
    // No step has run yet, so create and enable must have happened inside instantiate, while start
    // waits for the next frame.
    EXPECT_TRUE(root->created());
    EXPECT_TRUE(root->isActiveAndEnabled());
    EXPECT_FALSE(root->started());
    EXPECT_EQ(root->otherIAtCreate, 2);  // its reference was set before it was created
    // The parent gets both create and enable before its child gets either; the calls are not
    // grouped by kind as start and update are below.
    EXPECT_EQ(journal(), (std::vector<std::string>{"create Pair", "enable Pair", "create PairChild", "enable PairChild"}));
    journal().clear();
    world.step(1.f / 60.f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"start Pair", "start PairChild", "update Pair", "update PairChild"}));
}

TEST_F(Templates, CopyMadeDuringAFrameStartsBeforeItsOwnFirstUpdate) {
    GameObject* spawner = world.createObject("Spawner");
    auto* s = spawner->addComponent<Spawner>();
    s->spawn = TemplateRef("probe_pair");
    world.step(1.f / 60.f);  // the spawner makes the copy in its update
    // The step that makes the copy creates and enables its Probes but neither starts nor updates
    // them, even though updates were running at the time. Both follow in the next step.
    EXPECT_EQ(journal(), (std::vector<std::string>{"create Pair", "enable Pair", "create PairChild", "enable PairChild"}));
    journal().clear();
    world.step(1.f / 60.f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"start Pair", "start PairChild", "update Pair", "update PairChild"}));
}

TEST_F(Templates, BrokenOrMissingTemplatesThrowAndCreateNothing) {
    // Taken once before all the cases, so an object left behind by any of them shows in the final
    // count.
    std::size_t before = world.objectCount();
    struct Case {
        std::string name;
        std::string message;
    };
    // Messages are matched as fragments. The first one also pins the file and the path inside it:
    // field f of the component at index 1.
    for (const Case& c : {Case{"broken_probe", "fixture/templates/broken_probe.json: /components/1/f: expected a number"},
                          Case{"missing", "fixture/templates/missing.json: no such file"},
                          Case{"self_copy", "contains a copy of itself"}, Case{"", "empty"}}) {
        try {
            engine::instantiate(TemplateRef(c.name), Vec3(0.f), engine::identityQuat());
            // Reached only when nothing was thrown. It is non-fatal, so the remaining cases still
            // run.
            ADD_FAILURE() << c.name << " did not throw";
        } catch (const engine::LoadFailure& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A leftover Probe would start and update in this step and so show up in the journal. Any
    // deferred destruction is also finished before the objects are counted.
    world.step(1.f / 60.f);
    EXPECT_TRUE(journal().empty());  // no Probe of the broken copy ever ran
    EXPECT_EQ(world.objectCount(), before);
}

TEST_F(Templates, SceneEntriesCanBeTemplateCopiesWithOverrides) {
    // The template already has a Probe, so the first entry's Probe block sets fields on it, while
    // Marker is missing there and gets added. The second entry gives no name and keeps the
    // template's. Watcher reaches both copies through the ids of their entries.
    auto scene = nlohmann::json::parse(R"({"objects": [
        {"id": "t1", "template": "template:tower", "name": "West", "transform": {"position": [-4, 0, 0]},
         "components": [{"type": "Probe", "i": 3}, {"type": "Marker"}],
         "children": [{"name": "Flag"}]},
        {"id": "t2", "template": "template:tower", "active": false},
        {"name": "Watcher", "components": [{"type": "Probe", "other": "@t1/Probe", "obj": "@t2"}]}
    ]})");
    auto roots = engine::loadSceneJson(world, scene, "inline.json");
    ASSERT_EQ(roots.size(), 3u);
    GameObject* west = roots[0];
    Probe* p = west->getComponent<Probe>();
    EXPECT_EQ(west->name(), "West");
    EXPECT_EQ(west->transform().position(), Vec3(-4, 0, 0));
    EXPECT_EQ(p->i, 3);                  // overridden
    EXPECT_EQ(p->s, "from template");    // kept
    EXPECT_EQ(west->getComponents<Probe>().size(), 1u);  // the entry set fields on the template's Probe
    EXPECT_NE(west->getComponent<Marker>(), nullptr);    // and added a Marker
    EXPECT_EQ(p->obj->name(), "Top");                    // the template's own reference stays inside the copy
    EXPECT_EQ(&p->obj->transform().parent()->gameObject(), west);
    // The template's own child Top stays first and the entry's Flag is appended after it.
    ASSERT_EQ(west->transform().childCount(), 2u);
    EXPECT_EQ(west->transform().child(1)->gameObject().name(), "Flag");
    EXPECT_FALSE(roots[1]->activeSelf());
    EXPECT_EQ(roots[1]->name(), "Tower");
    Probe* watcher = roots[2]->getComponent<Probe>();
    EXPECT_EQ(watcher->other.get(), p);
    // The target is inactive, which does not stop a reference from resolving to it.
    EXPECT_EQ(watcher->obj.get(), roots[1]);
}

TEST_F(Templates, OverridesReachTheCopysInnerObjectsByTheirTemplateIds) {
    // The key "top" is the child's id inside the template, while "flag" is the id this scene gives
    // it, so Watcher can refer to "@flag". The override's own "@watcher" points at an entry
    // further down the list.
    auto scene = nlohmann::json::parse(R"({"objects": [
        {"template": "template:tower", "overrides": {"top": {
            "id": "flag", "name": "Peak", "transform": {"position": [0, 5, 0]},
            "components": [{"type": "Probe", "i": 8, "other": "@watcher/Probe"}, {"type": "Spawner"}],
            "children": [{"name": "Pennant"}]}}},
        {"template": "template:tower"},
        {"id": "watcher", "name": "Watcher", "components": [{"type": "Probe", "obj": "@flag"}]}
    ]})");
    auto roots = engine::loadSceneJson(world, scene, "inline.json");
    ASSERT_EQ(roots.size(), 3u);
    GameObject& top = roots[0]->transform().child(0)->gameObject();
    Probe* probe = top.getComponent<Probe>();
    Probe* watcher = roots[2]->getComponent<Probe>();
    EXPECT_EQ(top.name(), "Peak");
    // Local, because an override places the child relative to the root of its copy.
    EXPECT_EQ(top.transform().localPosition(), Vec3(0, 5, 0));
    EXPECT_EQ(probe->i, 8);                               // overridden
    EXPECT_EQ(probe->s, "top");                           // kept from the template
    EXPECT_EQ(probe->other.get(), watcher);               // references in an override are the scene's
    EXPECT_EQ(top.getComponents<Probe>().size(), 1u);     // set on the child's own Probe
    EXPECT_NE(top.getComponent<datatest::Spawner>(), nullptr);  // and a Spawner added
    ASSERT_EQ(top.transform().childCount(), 1u);
    EXPECT_EQ(top.transform().child(0)->gameObject().name(), "Pennant");
    EXPECT_EQ(watcher->obj.get(), &top);                  // the override's id names the child in the scene
    // Giving the child a new id in the scene must not break references that the template made to
    // it by its old one.
    EXPECT_EQ(roots[0]->getComponent<Probe>()->obj.get(), &top);  // the copy's own reference is untouched
    // The second entry has no overrides. Its Probe still has i = 7, so the 8 above went into one
    // copy and not into the template both are made from.
    GameObject& plain = roots[1]->transform().child(0)->gameObject();
    EXPECT_EQ(plain.name(), "Top");                       // another copy keeps the template's values
    EXPECT_EQ(plain.getComponent<Probe>()->i, 7);
}

}  // namespace
}  // namespace datatest
