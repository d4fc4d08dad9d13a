// A scene staged a piece at a time while another one runs: unseen and inert until it is loaded, then the same
// objects, fields and lifecycle order as a direct load of the file; its errors fail the load as a direct load's do,
// and a staged scene dropped or failed leaves nothing behind.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "data_fixture.h"
#include "engine/data/load_error.h"
#include "engine/data/scene_file.h"
#include "engine/object/world.h"

namespace datatest {
namespace {

using engine::GameObject;
using nlohmann::json;

// The fixture scene (references forwards and backwards, nesting, inactive objects, a disabled component) and a
// template copy as a root with children of its own and an override of its inner object: every way a root's
// children are built.
json stagedFixture() {
    json scene = json::parse(std::ifstream(std::string(STACKMINE_FIXTURES) + "/data/content/scenes/Fixture.json"));
    scene["objects"].push_back(json::parse(R"({
        "template": "template:tower", "name": "TowerCopy",
        "children": [{"name": "Extra", "components": [{"type": "Probe", "i": 9, "other": "@a/Probe"}]},
                     {"template": "template:probe_pair", "name": "PairInside"}],
        "overrides": {"top": {"name": "TopRenamed", "active": false}}})"));
    return scene;
}

// The tree as a player and the game would find it: names, active flags, components, fields and references.
std::string dump(const engine::World& world) {
    std::string out;
    std::function<void(const GameObject&, int)> visit = [&](const GameObject& g, int depth) {
        out += std::string(std::size_t(depth) * 2, ' ') + g.name() + (g.activeSelf() ? "" : " (off)");
        for (auto& c : g.components())
            if (auto* p = dynamic_cast<const Probe*>(c.get()))
                out += " Probe{i " + std::to_string(p->i) + " " + p->s + " other " +
                       (p->other ? p->other->gameObject().name() : "-") + " obj " + (p->obj ? p->obj->name() : "-") +
                       (p->enabled() ? "" : " disabled") + "}";
        out += "\n";
        for (auto* child : g.transform().children()) visit(child->gameObject(), depth + 1);
    };
    for (const GameObject* root : world.roots()) visit(*root, 0);
    return out;
}

class SceneStaging : public FixtureContent {
protected:
    void SetUp() override {
        FixtureContent::SetUp();
        journal().clear();
    }
};

TEST_F(SceneStaging, AStagedSceneIsUnseenUntilLoadedThenLoadsAsADirectLoadDoes) {
    engine::World direct;
    direct.setSceneLoader([](engine::World& w, const std::string&) { engine::loadSceneJson(w, stagedFixture(), "f"); });
    direct.loadSceneNow("f");
    direct.step(1.f / 60);
    const std::string directTree = dump(direct);
    const std::vector<std::string> directJournal = journal();
    ASSERT_NE(directTree.find("TopRenamed (off)"), std::string::npos) << directTree;
    ASSERT_NE(directTree.find("Extra Probe{i 9  other Alpha"), std::string::npos) << directTree;

    journal().clear();
    engine::World world;
    auto staged = std::make_unique<engine::StagedScene>(world, stagedFixture(), "f");
    world.setSceneLoader([&](engine::World&, const std::string&) { staged->load(); });
    GameObject* running = world.createObject("Running");
    int pieces = 0;
    while (staged->buildNext()) {
        ++pieces;
        // The open scene plays on between pieces and makes objects of its own.
        world.createObject("MadeMeanwhile" + std::to_string(pieces));
        world.step(1.f / 60);
        ASSERT_EQ(world.findObject("Alpha", true), nullptr) << "no search finds a staged object";
        ASSERT_EQ(world.findObject("Extra", true), nullptr);
    }
    EXPECT_GT(pieces, 6) << "the roots and the children of the big ones are pieces of their own";
    EXPECT_TRUE(journal().empty()) << "nothing staged ran: " << journal().front();
    ASSERT_EQ(world.roots().size(), std::size_t(pieces) + 1);
    EXPECT_EQ(world.roots().front(), running);

    world.loadSceneNow("f");  // unloads the open scene, then switches the staged one on
    world.step(1.f / 60);
    EXPECT_EQ(dump(world), directTree);
    EXPECT_EQ(journal(), directJournal) << "created, enabled and started in the order of a direct load";
}

TEST_F(SceneStaging, AStagedSceneWithErrorsFailsItsLoadAsADirectLoadDoesAndLeavesNothing) {
    json broken = stagedFixture();
    broken["objects"][1]["children"][0]["components"].push_back(json::parse(R"({"type": "Probe", "nope": 1})"));
    broken["objects"].push_back(
        json::parse(R"({"name": "Dangling", "components": [{"type": "Probe", "obj": "@gone"}]})"));
    std::string directError;
    {
        engine::World direct;
        try {
            engine::loadSceneJson(direct, broken, "broken.json");
        } catch (const engine::LoadFailure& e) {
            directError = e.what();
        }
    }
    ASSERT_NE(directError.find("nope"), std::string::npos) << directError;

    engine::World world;
    world.createObject("Running");
    std::string stagedError;
    {
        engine::StagedScene staged(world, broken, "broken.json");
        while (staged.buildNext()) {
        }
        engine::World::Batch batch(world);
        try {
            staged.load();
        } catch (const engine::LoadFailure& e) {
            stagedError = e.what();
        }
    }
    EXPECT_EQ(stagedError, directError);
    world.step(1.f / 60);
    EXPECT_EQ(dump(world), "Running\n") << "a failed staged scene is destroyed whole";
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_TRUE(journal().empty()) << "nothing of it ran: " << journal().front();

    // Dropped half built (another scene was asked for): its objects go at the end of the frame, having never run.
    {
        engine::StagedScene dropped(world, stagedFixture(), "f");
        for (int i = 0; i < 5; ++i) dropped.buildNext();
    }
    world.step(1.f / 60);
    EXPECT_EQ(world.objectCount(), 1u);
    EXPECT_TRUE(journal().empty());
}

}  // namespace
}  // namespace datatest
