// A level as a scene file configures it: towers, tiles, final tower, gate, fade and the managers, with the rules
// of level data reported as load errors at their JSON path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/data/project.h"
#include "engine/data/scene_file.h"
#include "engine/ui/image.h"
#include "game/core/game_manager.h"
#include "game/support/game_fixture.h"
#include "game/world/change_level.h"
#include "game/world/check_up_tiles.h"
#include "game/world/fade_in_out.h"
#include "game/world/get_towers.h"
#include "game/world/level_manager.h"
#include "game/world/level_system.h"
#include "game/world/tower.h"
#include "game/world/tile_states.h"
#include "game/economy/upgrade_manager.h"

namespace game {

namespace {

using nlohmann::json;

// Objects are addressed by position: 0 persistent, 1 towers, 2 final, 3 gate, 4 fade, 5 managers.
// levelWith and the expected error paths use these numbers, so an object or component inserted in
// the middle shifts them. A reference such as @towers/GetTowers names an object id and a component
// on it, while @gate names the object itself. The fragment drop is given once by name and once as
// a number, which covers both forms.
const char* kLevel = R"({"objects": [
  {"id": "persistent", "name": "Persistent", "components": [
    {"type": "GameManager", "CurrentGameState": "Game"},
    {"type": "LevelSystem", "_levelName": ["Level1", "Level2"]}]},
  {"id": "towers", "name": "Towers", "components": [{"type": "GetTowers", "_saveName": "Level1Towers"}],
   "children": [
     {"id": "tower0", "name": "Tower0", "components": [{"type": "Tower"}], "children": [
       {"name": "T0", "layer": "Tile", "transform": {"position": [0, 0.5, 0]}, "components": [
         {"type": "TileStates", "durability": 2, "SelectTheFragmentDrop": "Orange"}, {"type": "BoxCollider"},
         {"type": "CheckUpTiles", "raycastDistance": 5, "_layer": ["Tile"]}]},
       {"name": "T1", "layer": "Tile", "transform": {"position": [0, 1.5, 0]}, "components": [
         {"type": "TileStates", "durability": 3, "canSpawnGem": true, "SelectTheGemToDrop": "Rubi",
          "SelectTheFragmentDrop": 12}, {"type": "BoxCollider"}, {"type": "CheckUpTiles", "_layer": ["Tile"]}]}]}]},
  {"id": "final", "name": "Final", "components": [{"type": "Tower"}], "children": [
    {"name": "F0", "components": [{"type": "TileStates", "durability": 1, "IsFinalBlock": true}]}]},
  {"id": "gate", "name": "Gate", "active": false, "components": [
    {"type": "BoxCollider", "isTrigger": true}, {"type": "ChangeLevel", "_fadeInOut": "@fade/FadeInOut"}]},
  {"id": "fade", "name": "Fade", "components": [{"type": "FadeInOut", "_fadeSpeed": 20}],
   "children": [{"name": "Overlay", "components": [{"type": "Image", "color": [0, 0, 0, 1]}]}]},
  {"id": "managers", "name": "Managers", "components": [
    {"type": "EconomyManager"},
    {"type": "UpgradeManager", "_pumpPowerLevel": [1, 2], "_bagSpaceLevel": [4, 5, 6], "_BeltLength": [1],
     "_upgradesPrices": [10, 20, 30]},
    {"type": "LevelManager", "_towers": "@towers/GetTowers", "_finalTower": "@final/Tower", "ChangeLevel": "@gate"}]}
]})";

class LevelSceneFileTest : public game_test::GameFixture {
protected:
    // The project settings are global and level names are checked against their scene list. Level1
    // and Level2 are therefore set in a copy, and the earlier settings are put back in TearDown so
    // that other tests do not see the change.
    void SetUp() override {
        GameFixture::SetUp();
        saved_ = engine::project();
        engine::ProjectSettings project = saved_;
        project.scenes = {"Level1", "Level2"};
        engine::setProject(project);
    }
    void TearDown() override {
        engine::setProject(saved_);
        GameFixture::TearDown();
    }
    // The level with one component entry replaced (object index, component index, JSON).
    static json levelWith(int object, int component, const char* replacement) {
        // Parsed anew on each call, so one case cannot change the scene of another.
        json level = json::parse(kLevel);
        // The entry is replaced as a whole and not merged. A field left out of the replacement is
        // missing from the scene, which is how the cases for required fields work.
        level["objects"][object]["components"][component] = json::parse(replacement);
        return level;
    }
    engine::ProjectSettings saved_;
};

// The loader ignores the scene name and uses kLevel for any load. After one frame the test follows
// values from the text to the live components, then plays the level to its gate through the
// references the file set up.
TEST_F(LevelSceneFileTest, TheFileConfiguresTheLevelAndItPlays) {
    world().setSceneLoader([](engine::World& w, const std::string&) {
        engine::loadSceneJson(w, json::parse(kLevel), "Level1.json");
    });
    world().loadSceneNow("Level1");
    world().step(1 / 60.f);

    EXPECT_EQ(GameManager::Instance->CurrentGameState(), GameState::Game);
    EXPECT_EQ(LevelSystem::Instance->levelNames(), (std::vector<std::string>{"Level1", "Level2"}));
    LevelManager& level = *LevelManager::Instance;
    ASSERT_TRUE(level._towers);
    EXPECT_EQ(level._towers->saveName(), "Level1Towers");
    Tower& tower = *level._towers->towers().at(0);
    ASSERT_EQ(tower.TileCount(), 2);
    // Tiles are listed from the bottom up in file order: index 0 is T0 with durability 2, index 1
    // is T1 with durability 3.
    EXPECT_EQ(tower.Tiles[0]->ReturnAtualDurability(), 2);
    EXPECT_EQ(tower.Tiles[0]->SelectTheFragmentDrop, MyFragment::Orange);
    // The file gives this one as the number 12 and not by name.
    EXPECT_EQ(tower.Tiles[1]->SelectTheFragmentDrop, MyFragment::Yellow);
    EXPECT_EQ(tower.Tiles[1]->SelectTheGemToDrop, GemToDrop::Rubi);
    EXPECT_TRUE(tower.Tiles[1]->canSpawnGemDrop());
    auto* stack = tower.Tiles[0]->gameObject().getComponent<CheckUpTiles>();
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->raycastDistance, 5.f);
    // T1 sits one unit above T0, within the ray distance of 5 and on the Tile layer that T0 names
    // in its _layer list.
    EXPECT_EQ(stack->TopOfTiles(), &tower.Tiles[1]->gameObject());
    // The gate starts inactive, so the search for ChangeLevel has to include inactive objects.
    EXPECT_EQ(world().findFirst<ChangeLevel>(true)->_fadeInOut.get(), world().findFirst<FadeInOut>());
    EXPECT_EQ(UpgradeManager::Instance->GetBagSpace(), 4);
    // Argument 0 gives the last of the three prices 10, 20 and 30, not the first.
    EXPECT_EQ(UpgradeManager::Instance->ReturnPrice(0), 30);
    // The overlay starts at alpha 1. With _fadeSpeed 20 the value expected after the first frame
    // is 1 - 1/20 = 0.95, accepted within 0.05.
    EXPECT_NEAR(world().findFirst<engine::Image>()->color.a, 1.f - 1.f / 20.f, 0.05f) << "fading in";

    // Mining the tower down opens the one-tile final tower, and breaking it shows the gate.
    tower.Tiles[1]->LostDurability(3);
    // T0 is left as the bottom tile, so the tower counts as mined down and the final block opens
    // within the same call.
    EXPECT_TRUE(level._finalTower->Tiles[0]->CanBeDestroyed);
    level._finalTower->Tiles[0]->LostDurability(1);
    EXPECT_TRUE(level.ChangeLevel->activeSelf());
}

// Each replacement is expected to give exactly one error, so a rule that reports twice, or a
// second mistake in a case's JSON, fails the test. The path is compared in full, the message by a
// fragment of it.
TEST_F(LevelSceneFileTest, BrokenLevelDataIsALoadErrorAtItsPath) {
    struct Case {
        json scene;
        std::string path;
        std::string message;
    } cases[] = {
        {levelWith(5, 1, R"({"type": "UpgradeManager", "_pumpPowerLevel": [1], "_bagSpaceLevel": [1],
                              "_BeltLength": [1], "_upgradesPrices": []})"),
         "/objects/5/components/1/_upgradesPrices", "at least one price"},
        {levelWith(5, 2, R"({"type": "LevelManager", "_towers": "@towers/GetTowers",
                              "_finalTower": "@tower0/Tower", "ChangeLevel": "@gate"})"),
         "/objects/5/components/2/_finalTower", "must not be among the towers"},
        {levelWith(1, 0, R"({"type": "GetTowers"})"), "/objects/1/components/0/_saveName", "save key"},
        {levelWith(0, 1, R"({"type": "LevelSystem", "_levelName": ["Level1", "Levl2"]})"),
         "/objects/0/components/1/_levelName/1", "not a scene of the project"},
        {levelWith(5, 2, R"({"type": "LevelManager", "_towers": "@towers/GetTowers", "_finalTower": "@final/Tower"})"),
         "/objects/5/components/2/ChangeLevel", "gate"},
        {levelWith(2, 0, R"({"type": "Tower", "extra": 1})"), "/objects/2/components/0/extra", ""},
        {levelWith(3, 1, R"({"type": "ChangeLevel"})"), "/objects/3/components/1/_fadeInOut", "fade"},
        {levelWith(4, 0, R"({"type": "FadeInOut", "_fadeSpeed": -1})"), "/objects/4/components/0/_fadeSpeed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The check takes no world and returns the errors as a list, so a broken scene does not
        // have to be opened to be examined.
        std::vector<engine::LoadError> errors = engine::checkSceneJson(c.scene, "Level1.json");
        // The text is built only when the size differs from 1. A list that is not empty then has
        // at least two entries, so index 1 exists and shows the unexpected one.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[1].text());
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
    // The unchanged level gives no errors, which ties the errors above to the replaced entries.
    EXPECT_TRUE(engine::checkSceneJson(json::parse(kLevel), "Level1.json").empty());
}

}  // namespace

}  // namespace game
