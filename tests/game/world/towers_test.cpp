/*
 * Checks how towers track their tiles and how the registry saves and restores them. AmountTile is
 * the index of the top standing tile, so a full tower of five has 4 and a mined-out one has -1,
 * and the registry stores these indexes as one list under the layout's save key. A break rewrites
 * the list, a reload applies it by switching tiles off, and a level change replaces it with full
 * heights. The fixture keeps the layout so that a reload builds the same level again.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/core/data_manager.h"
#include "game/support/game_fixture.h"
#include "game/support/level_builder.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;
using game_test::breakTop;
using game_test::LevelLayout;
using game_test::tilesOn;

class TowersTest : public game_test::GameFixture {
protected:
    // Opens the level as a scene, so a second open is a real reload from the save store.
    void open(const LevelLayout& layout) {
        // Copied into the fixture because the loader runs again on a reload, when the layout
        // passed to open may be gone.
        layout_ = layout;
        world().setSceneLoader([this](engine::World& w, const std::string&) { game_test::buildLevel(w, layout_); });
        world().loadSceneNow("Level0");
        world().step(1 / 60.f);
    }
    void reload() {
        // The load is queued here. The first step carries it out and the second runs the reloaded
        // scene.
        world().loadScene("Level0");
        world().step(1 / 60.f);
        world().step(1 / 60.f);
    }
    GetTowers& registry() { return *LevelManager::Instance->_towers; }
    Tower& tower(std::size_t i) { return *registry().towers().at(i); }
    std::optional<std::vector<int>> saved() { return DataManager::LoadData<std::vector<int>>(layout_.saveName); }

    LevelLayout layout_;
};

TEST_F(TowersTest, AFiveTileTowerSavesItsTopAfterEachBreakAndReloadSwitchesTheTilesAboveOff) {
    open({.towerHeights = {5}});
    EXPECT_EQ(tower(0).AmountTile, 4);
    EXPECT_EQ(tower(0).TileCount(), 5);
    EXPECT_FALSE(DataManager::HasData(layout_.saveName)) << "nothing is written on a fresh level";

    // Three breaks take the top index from 4 to 1, which leaves tiles 0 and 1 standing.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(breakTop(tower(0)));
    world().step(1 / 60.f);
    EXPECT_EQ(tower(0).AmountTile, 1);
    EXPECT_EQ(saved(), std::vector<int>{1});
    EXPECT_EQ(registry().GetMaxTiles(), 5) << "the broken tiles still count as built";

    reload();
    EXPECT_EQ(tower(0).AmountTile, 1);
    EXPECT_EQ(tilesOn(tower(0)), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_EQ(registry().TilesRemaining, std::vector<int>{1});
    // Standing tiles are the top index plus one, here 1 + 1, while the built total stays at 5.
    EXPECT_EQ(registry().GetAmountTiles(), 2);
    EXPECT_EQ(registry().GetMaxTiles(), 5);
    EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, 3);

    // Mined out: saves −1 and comes back with every tile off.
    ASSERT_TRUE(breakTop(tower(0)));
    ASSERT_TRUE(breakTop(tower(0)));
    world().step(1 / 60.f);
    EXPECT_EQ(saved(), std::vector<int>{-1});
    reload();
    EXPECT_EQ(tower(0).AmountTile, -1);
    EXPECT_EQ(tilesOn(tower(0)), std::vector<bool>(5, false));
    EXPECT_EQ(registry().GetAmountTiles(), 0);
}

TEST_F(TowersTest, ThreeTowersCountStandingTilesAndAreMinedDownAtTheirBottomTile) {
    open({.towerHeights = {5, 5, 5}});
    // An ASSERT inside the lambda leaves just the lambda, so after a failed break the test itself
    // goes on.
    auto mine = [&](std::size_t t, int tiles) {
        for (int i = 0; i < tiles; ++i) ASSERT_TRUE(breakTop(tower(t)));
        world().step(1 / 60.f);
    };
    mine(1, 4);
    mine(2, 5);
    EXPECT_EQ(saved(), (std::vector<int>{4, 0, -1})) << "the whole list is written at every break";
    // The tops 4, 0 and -1 stand for 5 + 1 + 0 tiles.
    EXPECT_EQ(registry().GetAmountTiles(), 6);
    EXPECT_FALSE(registry().CheckDestroyLastTile());
    // Four breaks bring the first tower from 4 to 0. A tower at 0 or at -1 counts as mined down,
    // so the last tile check now passes.
    mine(0, 4);
    EXPECT_EQ(saved(), (std::vector<int>{0, 0, -1}));
    EXPECT_TRUE(registry().CheckDestroyLastTile());
    EXPECT_EQ(registry().GetAmountTiles(), 2);
    EXPECT_EQ(registry().GetMaxTiles(), 15);
}

TEST_F(TowersTest, ResetSaveWritesFullTowersWhileTheSceneStaysMined) {
    open({.towerHeights = {5, 3}});
    ASSERT_TRUE(breakTop(tower(0)));
    ASSERT_TRUE(breakTop(tower(0)));
    ASSERT_TRUE(breakTop(tower(1)));
    world().step(1 / 60.f);
    ASSERT_EQ(saved(), (std::vector<int>{2, 1}));

    // The new list comes from the built heights, 5 - 1 and 3 - 1, and not from the current tops 2
    // and 1.
    LevelManager::OnLevelChanged.announce();  // the registry listens to the level change
    EXPECT_EQ(saved(), (std::vector<int>{4, 2}));
    EXPECT_EQ(registry().TilesRemaining, (std::vector<int>{4, 2}));
    EXPECT_EQ(tower(0).AmountTile, 2) << "the towers in the scene are not changed";
    EXPECT_EQ(tower(1).AmountTile, 1);
    EXPECT_EQ(tilesOn(tower(0)), (std::vector<bool>{true, true, true, false, false}));

    // A switched-off registry no longer hears it, and switching it on again does not renew the subscription.
    registry().setEnabled(false);
    // A disabled registry still saves breaks. The list is taken from the towers' real tops, 1 and
    // 1, and so replaces the full heights written above; the announcement that follows must leave
    // it alone.
    ASSERT_TRUE(breakTop(tower(0)));
    LevelManager::OnLevelChanged.announce();
    EXPECT_EQ(saved(), (std::vector<int>{1, 1}));
    registry().setEnabled(true);
    LevelManager::OnLevelChanged.announce();
    EXPECT_EQ(saved(), (std::vector<int>{1, 1}));
}

TEST_F(TowersTest, ASavedListOfTheWrongLengthIsIgnoredAndTheNextBreakWritesTheRightOne) {
    // Three towers need three entries; the lists tried here have one, four and none.
    for (std::vector<int> bad : {std::vector<int>{0}, std::vector<int>{0, 0, 0, 0}, std::vector<int>{}}) {
        SCOPED_TRACE(testing::PrintToString(bad));
        // Saved before open, because the list is read when the level loads.
        DataManager::SaveData("Level0Towers", bad);
        log_.clear();
        open({.towerHeights = {3, 2, 4}});
        EXPECT_EQ(log_.countContaining("tower progress \"Level0Towers\" has"), 1);
        EXPECT_EQ(tower(0).AmountTile, 2);
        EXPECT_EQ(tower(2).AmountTile, 3);
        EXPECT_EQ(tilesOn(tower(2)), std::vector<bool>(4, true));
        EXPECT_EQ(registry().TilesRemaining, (std::vector<int>{2, 1, 3}));
        EXPECT_EQ(saved(), bad) << "ignoring it writes nothing";
        ASSERT_TRUE(breakTop(tower(1)));
        // The break writes the whole list from the current tops, with the second tower going from
        // 1 to 0, and so replaces the bad list with one of the right length.
        EXPECT_EQ(saved(), (std::vector<int>{2, 0, 3}));
        world().loadScene("none");
        world().step(1 / 60.f);
    }
}

TEST_F(TowersTest, ASavedEntryOutsideItsTowerIsClampedToTheTower) {
    // Entries may run from -1 to the height minus one. Here 9 becomes 2 and -5 becomes -1, which
    // leaves 3 + 0 tiles standing and logs one line for each entry.
    DataManager::SaveData("Level0Towers", std::vector<int>{9, -5});
    open({.towerHeights = {3, 2}});
    EXPECT_EQ(tower(0).AmountTile, 2);
    EXPECT_EQ(tower(1).AmountTile, -1);
    EXPECT_EQ(registry().GetAmountTiles(), 3);
    EXPECT_EQ(log_.countContaining("is outside the tower"), 2);
}

TEST_F(TowersTest, TheFinalTowerCountsItsSwitchedOnTilesAndOpensOnlyItsFinalBlocks) {
    Tower *tower, *single, *empty;
    {
        // The three towers are built without a level around them, so the results below come from
        // the towers alone.
        engine::World::Batch batch(world());
        tower = game_test::buildTower(world(), "t", nullptr, 2, false);
        single = game_test::buildTower(world(), "s", nullptr, 1, false);
        empty = game_test::buildTower(world(), "e", nullptr, 0, false);
    }

    // Despite its name, the check says yes for exactly one switched-on tile and no for two or
    // none. Switching off one of two tiles therefore turns the answer to yes.
    EXPECT_FALSE(tower->CheckAllTilesActive());
    EXPECT_TRUE(single->CheckAllTilesActive());
    EXPECT_FALSE(empty->CheckAllTilesActive());
    tower->Tiles[1]->gameObject().setActive(false);
    EXPECT_TRUE(tower->CheckAllTilesActive());

    tower->Tiles[0]->IsFinalBlock = true;
    tower->SetTilesToBeDestroyable();
    EXPECT_TRUE(tower->Tiles[0]->CanBeDestroyed);
    EXPECT_FALSE(tower->Tiles[1]->CanBeDestroyed) << "only final blocks are opened";
    // A tower without tiles starts at 0 - 1 = -1, the same value as a mined-out one, and so counts
    // as destroyed.
    EXPECT_EQ(empty->AmountTile, -1);
    EXPECT_TRUE(empty->CheckAllTilesDestroy());
}

}  // namespace

}  // namespace game
