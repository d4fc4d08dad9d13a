// The rules scene data must keep, checked when a scene is loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/project.h"
#include "engine/data/registry.h"
#include "engine/ui/image.h"
#include "game/economy/upgrade_manager.h"
#include "game/support/game_fixture.h"
#include "game/support/level_builder.h"
#include "game/world/fade_in_out.h"
#include "game/world/level_system.h"

namespace game {

namespace {

// Records "field: message" for each error the rules report.
class RecordingValidation : public engine::ValidationContext {
public:
    // The field comes first and is closed by a colon, the form that mentions relies on.
    void error(std::string_view field, std::string message) override {
        errors.push_back(std::string(field) + ": " + message);
    }
    // The object is dropped, so an error raised for another object is recorded like one on the
    // component itself.
    void errorAt(const engine::Object&, std::string_view field, std::string message) override {
        error(field, std::move(message));
    }
    std::string locationOf(const engine::Object&) const override { return {}; }
    const std::string& file() const override { return file_; }
    bool isTemplate() const override { return false; }
    const std::vector<engine::GameObject*>& roots() const override { return roots_; }

    std::vector<std::string> errors;

private:
    std::string file_ = "test";
    std::vector<engine::GameObject*> roots_;
};

// Runs the registered rules of this one component without loading a scene. ASSERT macros cannot be
// used in a function that returns a value, so after the EXPECT a null type is guarded by hand and
// gives an empty list next to the recorded failure.
std::vector<std::string> check(const engine::Component& c) {
    const engine::ComponentTypeInfo* type = engine::registry::typeOf(c);
    EXPECT_NE(type, nullptr) << engine::typeNameOf(c) << " is not registered";
    RecordingValidation v;
    if (type) type->validate(c, v);
    return v.errors;
}

// The colon is part of the prefix, so asking for _levelName does not match an error at
// _levelName/1.
bool mentions(const std::vector<std::string>& errors, std::string_view field) {
    for (auto& e : errors)
        if (e.rfind(std::string(field) + ":", 0) == 0) return true;
    return false;
}

class SceneRulesTest : public game_test::GameFixture {
protected:
    // Objects are built in a batch that is never closed before the check, as a loader checks before creating.
    void SetUp() override {
        GameFixture::SetUp();
        world().beginBatch();
    }
    void TearDown() override {
        // Pairs the beginBatch in SetUp and comes before the base fixture is taken down.
        world().endBatch();
        GameFixture::TearDown();
    }
};

// A new component has its four lists empty and reports each of them by name. A single entry per
// list is enough to satisfy the rules.
TEST_F(SceneRulesTest, UpgradeListsMustNotBeEmpty) {
    auto* m = make<UpgradeManager>("m");
    auto errors = check(*m);
    for (auto field : {"_upgradesPrices", "_pumpPowerLevel", "_bagSpaceLevel", "_BeltLength"})
        EXPECT_TRUE(mentions(errors, field)) << field;
    m->_upgradesPrices = {5};
    m->setValueLists({1}, {2}, {3});
    EXPECT_TRUE(check(*m).empty());
}

TEST_F(SceneRulesTest, TheFinalTowerMayBeARegisteredTowerOnlyWithASingleTile) {
    game_test::buildLevel(world(), {.towerHeights = {2}, .finalTiles = 3});
    LevelManager* level = world().findFirst<LevelManager>();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(check(*level).empty());

    GetTowers& registry = *level->_towers;
    // Placed under the registry's transform, the tower counts as one of its towers. With three
    // final blocks it would wait on itself, because final blocks ignore hits until the towers are
    // down to their bottom tiles.
    Tower* inside = game_test::buildTower(world(), "inside", &registry.transform(), 3, true);
    level->_finalTower = inside;
    EXPECT_TRUE(mentions(check(*level), "_finalTower"));
    // A tower of one tile is at its bottom tile from the start, so it does not hold up the
    // opening.
    Tower* single = game_test::buildTower(world(), "single", &registry.transform(), 1, true);
    level->_finalTower = single;
    EXPECT_TRUE(check(*level).empty()) << "a single tile is mined down with the others";

    level->ChangeLevel = nullptr;
    level->_towers = nullptr;
    // Both missing references are expected from a single check, so the first error must not end
    // the rules.
    auto errors = check(*level);
    EXPECT_TRUE(mentions(errors, "ChangeLevel"));
    EXPECT_TRUE(mentions(errors, "_towers"));
}

TEST_F(SceneRulesTest, LevelListTowerKeyAndFadeOverlayAreRequired) {
    auto* system = make<LevelSystem>("system");
    EXPECT_TRUE(mentions(check(*system), "_levelName"));

    auto* registry = make<GetTowers>("towers");
    EXPECT_TRUE(mentions(check(*registry), "_saveName"));
    registry->setSaveName("Level1Towers");
    EXPECT_TRUE(check(*registry).empty());

    auto* fade = make<FadeInOut>("fade");
    EXPECT_TRUE(mentions(check(*fade), "_fadeImage"));
    // An Image on a child object satisfies the rule; the test does not assign _fadeImage itself.
    world().createObject("overlay", &fade->transform())->addComponent<engine::Image>();
    EXPECT_TRUE(check(*fade).empty());
}

TEST_F(SceneRulesTest, EveryLevelNameMustBeASceneOfTheProject) {
    // The settings are global and are restored by hand on the last line. The checks in between are
    // EXPECTs, which do not leave the test when they fail, so the restore is reached.
    engine::ProjectSettings settings = engine::project();
    engine::ProjectSettings project = settings;
    project.scenes = {"Level1", "Level2"};
    engine::setProject(project);
    auto* system = make<LevelSystem>("system");
    system->setLevelNames({"Level1", "Level2"});
    EXPECT_TRUE(check(*system).empty());
    // The bad name comes second, so the path ends in index 1, and the valid first name adds no
    // error of its own.
    system->setLevelNames({"Level1", "Leve2"});
    auto errors = check(*system);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(mentions(errors, "_levelName/1"));
    engine::setProject(settings);
}

}  // namespace

}  // namespace game
