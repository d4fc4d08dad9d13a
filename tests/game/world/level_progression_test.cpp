/*
 * Plays whole levels built in code and checks the road from the first broken tile to the next
 * level: when the final tower opens, when the gate appears, what is saved and what survives a
 * scene change. Tests register layouts with addLevel, then start loads the first one and runs a
 * frame, so layouts and prepared saves have to be in place before start. Later loads build their
 * scenes from the same layouts, while progress travels between scenes through DataManager. Tower
 * values are top indexes counted from 0, so a tower of three tiles starts at 2.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/save_keys.h"
#include "game/support/game_fixture.h"
#include "game/support/level_builder.h"
#include "game/world/level_system.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;
using game_test::breakTop;
using game_test::LevelLayout;

// Level scenes built in code; the first level also holds the persistent managers, as the first scene does.
class LevelProgressionTest : public game_test::GameFixture {
protected:
    // The lambda reads levels_ and layouts_ at load time, so levels added after SetUp are found.
    // The first level's scene gets a new Persistent object on every load, which is how a return to
    // it brings duplicate managers. A name that was not registered gives a scene with nothing
    // built in it.
    void SetUp() override {
        GameFixture::SetUp();
        world().setSceneLoader([this](engine::World& w, const std::string& scene) {
            if (scene == levels_.front()) {
                engine::GameObject* persistent = w.createObject("Persistent");
                persistent->addComponent<GameManager>();
                persistent->addComponent<LevelSystem>()->setLevelNames(levels_);
            }
            auto it = layouts_.find(scene);
            if (it != layouts_.end()) game_test::buildLevel(w, it->second);
        });
    }
    // The save key is derived from the name, L0 giving L0Towers, so that levels keep separate
    // tower progress. The order of calls is the level order, and the first one added is the scene
    // that start opens.
    void addLevel(const std::string& name, LevelLayout layout) {
        layout.saveName = name + "Towers";
        layouts_[name] = layout;
        levels_.push_back(name);
    }
    // Needs at least one addLevel before it, since front() on an empty vector is undefined. The
    // single step runs the first frame of the loaded scene.
    void start() {
        world().loadSceneNow(levels_.front());
        world().step(1 / 60.f);
    }
    void frames(int n = 1) { world().run(n); }

    LevelManager& level() { return *LevelManager::Instance; }
    Tower& tower(std::size_t i) { return *level()._towers->towers().at(i); }
    Tower& finalTower() { return *level()._finalTower; }
    // Tiles that have left the scene read as null and are skipped, so a final tower with no tiles
    // left counts as open.
    bool finalOpen() {
        for (auto& tile : finalTower().Tiles)
            if (tile && !tile->CanBeDestroyed) return false;
        return true;
    }
    bool gateShown() { return level().ChangeLevel->activeSelf(); }
    int savedInt(std::string_view key) { return DataManager::LoadData<int>(key); }

    std::vector<std::string> levels_;
    std::map<std::string, LevelLayout> layouts_;
};

// The tops start at 2 and 1. The check runs once at start and once per break, so two breaks on the
// first tower make three False lines. The third break brings the second tower to 0, and the final
// tower opens within that call, with no frame in between.
TEST_F(LevelProgressionTest, TheFinalTowerOpensWhenEveryTowerIsDownToItsBottomTile) {
    addLevel("L0", {.towerHeights = {3, 2}, .finalTiles = 2});
    start();
    EXPECT_EQ(log_.count("Next Level Check: False"), 1) << "checked once at start";
    EXPECT_FALSE(finalOpen());

    ASSERT_TRUE(breakTop(tower(0)));
    ASSERT_TRUE(breakTop(tower(0)));
    frames();
    EXPECT_FALSE(finalOpen()) << "the second tower still has two tiles";
    EXPECT_EQ(log_.count("Next Level Check: False"), 3);

    ASSERT_TRUE(breakTop(tower(1)));  // the second-to-last tile of the last tower to be mined
    EXPECT_EQ(log_.lines().back(), "Next Level Check: True");
    EXPECT_TRUE(finalOpen());
    EXPECT_FALSE(gateShown());
    EXPECT_EQ(level().CountDestroyedTiles, 3);
    EXPECT_EQ(savedInt(SaveKeys::DestroyedTiles), 3);
}

// One tower tile and two final blocks make the count 3. The reload keeps that count and the mined
// tower, which is why the final tower opens at once, while its own two blocks come back with the
// top at 1.
TEST_F(LevelProgressionTest, TheGateIsShownByTheLastFinalBlockAndAReloadReopensTheFinalTower) {
    addLevel("L0", {.towerHeights = {2}, .finalTiles = 2});
    start();
    ASSERT_TRUE(breakTop(tower(0)));
    frames();
    ASSERT_TRUE(finalOpen());

    ASSERT_TRUE(breakTop(finalTower()));
    EXPECT_FALSE(gateShown()) << "one final block is still standing";
    frames();
    ASSERT_TRUE(breakTop(finalTower()));
    EXPECT_TRUE(gateShown()) << "the breaking block still counts, so the gate shows at once";

    // Reload: the final tower is back whole and open at once; the gate is hidden again.
    world().loadScene("L0");
    // The load was only queued: one frame carries it out and the second runs the new scene.
    frames(2);
    EXPECT_EQ(finalTower().AmountTile, 1);
    EXPECT_TRUE(finalOpen());
    EXPECT_FALSE(gateShown());
    EXPECT_EQ(level().CountDestroyedTiles, 3);
    ASSERT_TRUE(breakTop(finalTower()));
    frames();
    ASSERT_TRUE(breakTop(finalTower()));
    EXPECT_TRUE(gateShown());
}

// No frame runs between the two hits, so the first block is still in Tiles when the second one
// breaks. The gate must not depend on the earlier block having been removed.
TEST_F(LevelProgressionTest, TwoFinalBlocksBrokenInOneFrameStillShowTheGate) {
    addLevel("L0", {.towerHeights = {2}, .finalTiles = 2});
    start();
    ASSERT_TRUE(breakTop(tower(0)));
    frames();
    // A blast breaks both blocks before either leaves the scene at the end of the frame.
    for (auto& tile : finalTower().Tiles) tile->LostDurability(1000);
    EXPECT_TRUE(gateShown());
}

// The tower still has two tiles and the final block is untouched when the gate appears. A final
// tower with a single tile already meets the gate's condition, so the first break is enough.
TEST_F(LevelProgressionTest, AFinalTowerOfOneTileShowsTheGateAtTheFirstBrokenTile) {
    addLevel("L0", {.towerHeights = {3}, .finalTiles = 1});
    start();
    ASSERT_TRUE(breakTop(tower(0)));
    EXPECT_TRUE(gateShown());
}

TEST_F(LevelProgressionTest, NextLevelResetsTheLevelsKeysAdvancesAndWrapsKeepingTheMoney) {
    addLevel("L0", {.towerHeights = {3}});
    addLevel("L1", {.towerHeights = {2, 2}});
    start();
    // Kept so that the managers running now can be compared with those found after the wrap back
    // to L0.
    engine::Ref<LevelSystem> system = LevelSystem::Instance;
    engine::Ref<GameManager> gameManager = GameManager::Instance;
    EconomyManager::Instance->_money = 50;
    EconomyManager::Instance->ruby = 3;
    UpgradeManager::Instance->UpgradeBomb();
    UpgradeManager::Instance->UpgradeBeltLenght();
    // Three tiles have their top at 2, so this break saves 1. Leaving the level has to write 2
    // back.
    ASSERT_TRUE(breakTop(tower(0)));
    frames();
    ASSERT_EQ(DataManager::LoadData<std::vector<int>>("L0Towers"), std::vector<int>{1});

    // The saving is done inside this call. The keys below are read while L0 is still open and the
    // load of L1 is only queued.
    level().NextLevel();
    EXPECT_EQ(savedInt(SaveKeys::DestroyedTiles), 0);
    EXPECT_TRUE(DataManager::LoadData<bool>(SaveKeys::AnimalIsHired));
    EXPECT_EQ(savedInt(SaveKeys::LevelIndex), 1);
    EXPECT_EQ(savedInt(SaveKeys::Money), 50);
    EXPECT_EQ(savedInt(SaveKeys::Rubi), 0) << "gems belong to one level";
    EXPECT_EQ(savedInt(SaveKeys::UpgradeBomb), 0);
    EXPECT_EQ(savedInt(SaveKeys::UpgradeBag), 0) << "the index of the level just finished";
    EXPECT_EQ(savedInt(SaveKeys::UpgradeBelt), 0);
    EXPECT_EQ(DataManager::LoadData<std::vector<int>>("L0Towers"), std::vector<int>{2}) << "left with full towers";
    EXPECT_TRUE(world().sceneLoadPending());

    frames();
    EXPECT_EQ(world().sceneName(), "L1");
    frames();
    EXPECT_EQ(EconomyManager::Instance->_money, 50) << "the new scene starts from the saved values";
    EXPECT_EQ(level().CountDestroyedTiles, 0);

    // The last level: the next one is the first again.
    EconomyManager::Instance->_money = 80;
    // Changes the bag level first, so that the zero saved after the wrap is a real reset.
    UpgradeManager::Instance->UpgradeBagSpace();
    // Brings the saved list of L1 to {1, 0}, so the {1, 1} expected below shows a reset and not an
    // untouched level.
    ASSERT_TRUE(breakTop(tower(1)));
    frames();
    level().NextLevel();
    EXPECT_EQ(system->_levelIndex, 0);
    EXPECT_EQ(savedInt(SaveKeys::LevelIndex), 0);
    EXPECT_EQ(savedInt(SaveKeys::DestroyedTiles), 0);
    EXPECT_EQ(savedInt(SaveKeys::UpgradeBomb), 0);
    EXPECT_EQ(savedInt(SaveKeys::UpgradeBag), 0);
    EXPECT_EQ(savedInt(SaveKeys::UpgradeBelt), 0);
    EXPECT_EQ(savedInt(SaveKeys::Money), 80);
    EXPECT_EQ(DataManager::LoadData<std::vector<int>>("L1Towers"), (std::vector<int>{1, 1}));

    frames(2);
    EXPECT_EQ(world().sceneName(), "L0");
    // The first scene's own copies of the persistent managers give way to the ones already running.
    EXPECT_EQ(LevelSystem::Instance.get(), system.get());
    EXPECT_EQ(GameManager::Instance.get(), gameManager.get());
    // Inactive objects are counted as well, so a duplicate that was merely switched off would fail
    // here.
    EXPECT_EQ(world().findAll<LevelSystem>(true).size(), 1u);
    EXPECT_EQ(EconomyManager::Instance->_money, 80);
    // L0 comes back whole, with the top of its three tiles at 2, because its list was reset on
    // leaving.
    EXPECT_EQ(tower(0).AmountTile, 2);
}

// A save folder that cannot be written (a full or read-only disk) must not stop the game at a gate: the level
// system keeps the level it is on, it does not read back a level index the store never took.
TEST_F(LevelProgressionTest, WithoutAWritableSaveTheGatesStillLeadThroughEveryLevel) {
    // A regular file stands where a parent folder is needed, so the save folder cannot be created,
    // whatever rights the test runs with.
    std::filesystem::path blocker = folder_ / "not_a_folder";
    std::ofstream(blocker) << "x";
    engine::SaveStore::setDefaultFolder(blocker / "save");
    addLevel("L0", {});
    addLevel("L1", {});
    addLevel("L2", {});
    start();
    // Three gates visit L1 and L2 and then wrap to L0. With no working store, the step to the next
    // level has to come from the index held in memory.
    for (const char* next : {"L1", "L2", "L0"}) {
        level().NextLevel();
        frames(2);
        EXPECT_EQ(world().sceneName(), next);
    }
}

// Two levels with one bag space entry leave the second level without a value of its own, and that
// is logged once at start.
TEST_F(LevelProgressionTest, ABagSpaceListShorterThanTheLevelListIsReported) {
    addLevel("L0", {.bagSpace = {5}});
    addLevel("L1", {.bagSpace = {5}});
    start();
    EXPECT_EQ(log_.countContaining("_bagSpaceLevel has 1 entries for 2 levels"), 1);
}

// The values are changed in memory and no frame is run afterwards, so what the store holds at the
// end was written by quit.
TEST_F(LevelProgressionTest, QuittingSavesTheCarriedOverValues) {
    addLevel("L0", {});
    start();
    EconomyManager::Instance->_money = 33;
    EconomyManager::Instance->diamond = 2;
    LevelSystem::Instance->_saleGemUnlock = true;
    world().quit();
    EXPECT_EQ(savedInt(SaveKeys::Money), 33);
    EXPECT_EQ(savedInt(SaveKeys::Diamante), 2);
    EXPECT_TRUE(DataManager::LoadData<bool>(SaveKeys::SaleGemDesbloqueada));
    EXPECT_EQ(savedInt(SaveKeys::LevelIndex), 0);
}

// Hand-edited values the level cannot use are brought into range with one log line each, before play counts on.
TEST_F(LevelProgressionTest, SavedCountsOutsideWhatTheLevelHoldsAreClampedWhenLoaded) {
    addLevel("L0", {.towerHeights = {3, 2}, .finalTiles = 1});
    // The largest int would overflow at the next counted tile if it were taken as it is. The level
    // holds 3 + 2 + 1 = 6 tiles, so loading lowers the count to 6.
    DataManager::SaveData(SaveKeys::DestroyedTiles, std::numeric_limits<int>::max());
    DataManager::SaveData(SaveKeys::Money, -5);
    DataManager::SaveData(SaveKeys::Rubi, -1);
    start();
    EXPECT_EQ(level().CountDestroyedTiles, 6) << "no more than the level's tiles";
    EXPECT_EQ(EconomyManager::Instance->_money, 0);
    EXPECT_EQ(EconomyManager::Instance->ruby, 0);
    EXPECT_EQ(log_.countContaining("saved \"DestroyedTiles\" 2147483647 is outside 0..6; using 6"), 1);
    EXPECT_EQ(log_.countContaining("saved \"Money\" -5 is outside"), 1);
    ASSERT_TRUE(game_test::breakTop(tower(0)));  // counting on from the clamped value
    frames();
    EXPECT_EQ(savedInt(SaveKeys::DestroyedTiles), 6) << "never more than the level holds";
}

TEST_F(LevelProgressionTest, StartingWithASavedLevelWhoseSceneIsNotOpenLoadsItAtOnce) {
    addLevel("L0", {});
    addLevel("L1", {});
    addLevel("L2", {});
    // Index 2 stands for L2 while start opens L0. The switch to the saved level is complete within
    // the single step that start runs.
    DataManager::SaveData(SaveKeys::LevelIndex, 2);
    DataManager::SaveData(SaveKeys::Money, 7);
    start();
    EXPECT_EQ(world().sceneName(), "L2");
    frames();
    EXPECT_EQ(LevelSystem::Instance->_levelIndex, 2);
    EXPECT_EQ(EconomyManager::Instance->_money, 7);
}

TEST_F(LevelProgressionTest, ASavedLevelIndexOutsideTheListStartsTheFirstLevel) {
    addLevel("L0", {});
    addLevel("L1", {});
    // With two levels the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int bad : {2, 9, -1}) {
        SCOPED_TRACE(bad);
        DataManager::SaveData(SaveKeys::LevelIndex, bad);
        log_.clear();
        start();
        frames();
        EXPECT_EQ(world().sceneName(), "L0");
        EXPECT_EQ(LevelSystem::Instance->_levelIndex, 0);
        EXPECT_EQ(savedInt(SaveKeys::LevelIndex), 0);
        EXPECT_GE(log_.countContaining("saved LevelIndex " + std::to_string(bad) + " is outside"), 1);
        world().loadScene("none");  // the persistent managers stay; the next start brings duplicates
        frames();
        // GameManager and LevelSystem share this object, so destroying it removes both. The next
        // pass then starts with new managers that read the new bad index, and the frame below
        // completes the removal.
        world().destroy(LevelSystem::Instance->gameObject());
        frames();
    }
}

}  // namespace

}  // namespace game
