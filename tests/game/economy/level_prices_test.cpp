// The real levels' upgrade prices under the game's price rule: every price a level lists after entry 0 is charged
// by some purchase the level allows (the rule never charges the entry before the last, so that one must repeat a
// price charged elsewhere), the charges rise with the upgrade level, and the bag list covers the level the bag
// starts at.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/data/scene_file.h"
#include "game/economy/upgrade_manager.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

struct Level {
    const char* scene;
    int index;  // in playing order: the bag starts at the finished level's index
};

class LevelPricesTest : public game_test::GameFixture, public testing::WithParamInterface<Level> {};

TEST_P(LevelPricesTest, EveryListedPriceIsChargedInRisingOrder) {
    engine::loadSceneByName(world(), GetParam().scene);
    UpgradeManager* m = UpgradeManager::Instance.get();
    ASSERT_NE(m, nullptr);
    const auto& prices = m->_upgradesPrices;
    ASSERT_GE(prices.size(), 3u);
    const int firstBag = GetParam().index > 0 ? GetParam().index - 1 : 0;
    ASSERT_LT(firstBag, static_cast<int>(m->bagSpaceLevel().size())) << "the bag list covers the level it starts at";

    // The upgrade levels a purchase can be made at: below the last entry of each value list.
    std::set<int> levels;
    for (int l = 0; l + 1 < static_cast<int>(m->pumpPowerLevel().size()); ++l) levels.insert(l);
    for (int l = 0; l + 1 < static_cast<int>(m->beltLength().size()); ++l) levels.insert(l);
    for (int l = firstBag; l + 1 < static_cast<int>(m->bagSpaceLevel().size()); ++l) levels.insert(l);
    std::set<int> charged;
    int previous = 0;
    for (int l : levels) {
        EXPECT_GE(m->ReturnPrice(l), previous) << "upgrade level " << l;
        previous = m->ReturnPrice(l);
        charged.insert(previous);
    }
    for (std::size_t i = 1; i < prices.size(); ++i)
        EXPECT_TRUE(charged.count(prices[i])) << "entry " << i << " (" << prices[i] << ") is never charged";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPricesTest,
                         testing::Values(Level{"Level1", 0}, Level{"Level2", 1}, Level{"Level3", 2},
                                         Level{"Level4", 3}, Level{"Level5", 4}, Level{"Level6", 5},
                                         Level{"Level7", 6}, Level{"Level8", 7}),
                         [](const testing::TestParamInfo<Level>& info) { return std::string(info.param.scene); });

}  // namespace

}  // namespace game
