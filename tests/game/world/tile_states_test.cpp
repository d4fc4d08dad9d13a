/*
 * Hits single tiles and follows the effect on the tile, its tower's top index, the level's count
 * of destroyed tiles and the saved list. The fixture builds one tower of six tiles and a final
 * tower of two, runs a frame, and keeps pointers to both towers. A break updates the counts inside
 * the hit, while the object leaves the scene at the end of the frame, and several checks look at
 * the time between the two.
 */
#include "game/world/tile_states.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "game/core/data_manager.h"
#include "game/support/game_fixture.h"
#include "game/support/level_builder.h"

namespace game {

namespace {

using game_test::LevelLayout;

class TileStatesTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        {
            // The batch closes at the end of this block, before the step, so the level is complete
            // when its first frame runs.
            engine::World::Batch batch(world());
            game_test::buildLevel(world(), LevelLayout{.towerHeights = {6}, .finalTiles = 2});
        }
        world().step(1 / 60.f);
        tower_ = LevelManager::Instance->_towers->towers().at(0).get();
        finalTower_ = LevelManager::Instance->_finalTower.get();
    }
    TileStates& tile(Tower& t, int i) { return *t.Tiles.at(static_cast<std::size_t>(i)); }
    // Points _animator at the new component by hand. A tile that already had an animator sends its
    // next triggers to the new one, whose count starts at zero.
    engine::Animator& addAnimator(TileStates& tile) {
        auto* animator = tile.gameObject().addComponent<engine::Animator>();
        tile._animator = animator;
        return *animator;
    }

    Tower* tower_ = nullptr;
    Tower* finalTower_ = nullptr;
};

TEST_F(TileStatesTest, AHitLowersTheDurabilityAndBreaksTheTileAtZeroOrLess) {
    struct Case {
        int durability, force, left;
        bool breaks;
    } cases[] = {{3, 3, 0, true}, {3, 2, 1, false}, {3, 7, -4, true}, {1000, 1000, 0, true}, {1001, 1000, 1, false}};
    // The cases share one tower. A tile that survives stays on top and is used again by the next
    // case with a new durability. Three of the five cases break their tile, so the top goes from 5
    // to 2 and the bottom tile is not reached.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.durability << " hit by " << c.force);
        TileStates& top = tile(*tower_, tower_->AmountTile);
        engine::Animator& animator = addAnimator(top);
        top.setDurability(c.durability);
        int before = tower_->AmountTile;
        int counted = LevelManager::Instance->CountDestroyedTiles;
        top.LostDurability(c.force);
        EXPECT_EQ(top.ReturnAtualDurability(), c.left);
        EXPECT_EQ(animator.triggerCount("hit"), 1u);
        EXPECT_EQ(top.broken(), c.breaks);
        EXPECT_EQ(tower_->AmountTile, before - (c.breaks ? 1 : 0));
        EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, counted + (c.breaks ? 1 : 0));
        EXPECT_EQ(top.gameObject().destroyRequested(), c.breaks);
        world().step(1 / 60.f);
    }
}

TEST_F(TileStatesTest, AFinalBlockIgnoresHitsUntilTheFinalTowerOpens) {
    TileStates& block = tile(*finalTower_, 1);
    engine::Animator& animator = addAnimator(block);
    block.setDurability(2);
    block.LostDurability(5);
    EXPECT_EQ(block.ReturnAtualDurability(), 2);
    EXPECT_EQ(animator.triggerCount("hit"), 0u) << "no animation either";
    EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, 0);

    finalTower_->SetTilesToBeDestroyable();
    block.LostDurability(5);
    EXPECT_TRUE(block.broken());
    EXPECT_EQ(finalTower_->AmountTile, 0);
    EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, 1) << "it counts toward the level";
}

// The first hit lowers the top from 5 to 4 and counts one tile. Counting the second hit as well
// would put the top at 3 and save a tower one tile shorter than the one in the scene.
TEST_F(TileStatesTest, ATileHitAgainInTheFrameItBrokeCountsOnce) {
    TileStates& top = tile(*tower_, 5);
    top.LostDurability(1);
    top.LostDurability(1);  // a second bomb reaching it before it leaves the scene
    EXPECT_EQ(tower_->AmountTile, 4);
    EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, 1);
    EXPECT_EQ(Orvel::Utilities::DataManager::LoadData<std::vector<int>>("Level0Towers"), std::vector<int>{4});
    world().step(1 / 60.f);
    EXPECT_FALSE(tower_->Tiles[5]) << "gone at the end of the frame";
}

}  // namespace

}  // namespace game
