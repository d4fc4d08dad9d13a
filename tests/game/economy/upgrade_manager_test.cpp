/*
 * Checks how the bomb, bag and belt upgrades are priced, raised, saved, loaded and reset. The
 * create helper builds a manager from three value lists and one price list, and the levels it
 * keeps are indexes into the value lists. Saved levels are read during creation, so a test that
 * starts from a level writes the save before it calls create. The reset is driven by the
 * level-changed event, with a LevelSystem holding the index of the level.
 */
#include "game/economy/upgrade_manager.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/support/game_fixture.h"
#include "game/world/level_manager.h"
#include "game/world/level_system.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;

class UpgradeManagerTest : public game_test::GameFixture {
protected:
    // The lists go in while the batch is open, and it closes when create returns. Loading limits a
    // saved bag level by the list's length, so the lists have to be there by then.
    UpgradeManager* create(std::vector<int> power = {10, 20, 30}, std::vector<int> bag = {4, 6},
                           std::vector<int> belt = {1, 2, 3, 4}, std::vector<int> prices = {5, 50, 500}) {
        engine::World::Batch batch(world());
        auto* m = make<UpgradeManager>("UpgradeManager");
        m->setValueLists(std::move(power), std::move(bag), std::move(belt));
        m->_upgradesPrices = std::move(prices);
        return m;
    }
};

TEST_F(UpgradeManagerTest, ThePriceOfTheNextUpgradeFollowsTheSharedList) {
    struct Case {
        std::vector<int> prices;
        // A short list charges its last entry from the start: with three prices, level 0 pays 102,
        // not 101.
        std::vector<int> expectedForLevels0To6;
    } cases[] = {
        // P0..P6: levels 0-3 pay P1-P4, from level 4 on the last; P0 and P5 are never charged.
        {{100, 101, 102, 103, 104, 105, 106}, {101, 102, 103, 104, 106, 106, 106}},
        {{100, 101, 102}, {102, 102, 102, 102, 102, 102, 102}},
        {{100}, {100, 100, 100, 100, 100, 100, 100}},
    };
    UpgradeManager* m = create();
    for (const Case& c : cases) {
        m->_upgradesPrices = c.prices;
        std::vector<int> got;
        for (int level = 0; level <= 6; ++level) got.push_back(m->ReturnPrice(level));
        EXPECT_EQ(got, c.expectedForLevels0To6) << c.prices.size() << " prices";
    }
    m->_upgradesPrices.clear();
    EXPECT_EQ(m->ReturnPrice(0), 0) << "no price list reads nothing";
    EXPECT_EQ(m->ReturnPrice(-3), 0);
    // Level + 1 would overflow int32 at the level asked for next, so the level has to be limited
    // before it becomes an index.
    m->_upgradesPrices = {100, 101, 102, 103};
    EXPECT_EQ(m->ReturnPrice(std::numeric_limits<std::int32_t>::max()), 103) << "the highest level, no overflow";
}

TEST_F(UpgradeManagerTest, EachUpgradeStopsAtTheLastIndexOfItsListAndSavesEveryRaise) {
    UpgradeManager* m = create({10, 20, 30}, {4, 6}, {1, 2, 3, 4});
    EXPECT_EQ(m->GetBombPower(), 10) << "no saved levels: entry 0 of each list";
    EXPECT_EQ(m->GetBagSpace(), 4);
    EXPECT_EQ(m->ReturnSpacesInBag(), 4);
    EXPECT_EQ(m->GetBeltLenght(), 1);

    // Pointers to members let one loop test the three upgrades alike. The cap is the last index of
    // the list given to create: 3, 2 and 4 entries give 2, 1 and 3.
    struct Upgrade {
        void (UpgradeManager::*raise)();
        bool (UpgradeManager::*check)() const;
        int UpgradeManager::*level;
        std::string_view key;
        int cap;
    } upgrades[] = {
        {&UpgradeManager::UpgradeBomb, &UpgradeManager::CheckBombUpgrade, &UpgradeManager::_levelBomb,
         SaveKeys::UpgradeBomb, 2},
        {&UpgradeManager::UpgradeBagSpace, &UpgradeManager::CheckBagUpgrade, &UpgradeManager::_levelBag,
         SaveKeys::UpgradeBag, 1},
        {&UpgradeManager::UpgradeBeltLenght, &UpgradeManager::CheckLengthUpgrade, &UpgradeManager::_levelBelt,
         SaveKeys::UpgradeBelt, 3},
    };
    for (const Upgrade& u : upgrades) {
        SCOPED_TRACE(u.key);
        for (int expected = 1; expected <= u.cap; ++expected) {
            EXPECT_TRUE((m->*u.check)());
            (m->*u.raise)();
            EXPECT_EQ(m->*u.level, expected);
            EXPECT_EQ(DataManager::LoadData<int>(u.key), expected);
        }
        EXPECT_FALSE((m->*u.check)());
        // With the key gone, a write by the raise at the cap would bring it back, even one that
        // stored the same level.
        DataManager::DeleteSave(u.key);
        (m->*u.raise)();
        EXPECT_EQ(m->*u.level, u.cap) << "a raise at the cap changes nothing";
        EXPECT_FALSE(DataManager::HasData(u.key)) << "and saves nothing";
    }
    EXPECT_EQ(m->GetBombPower(), 30);
    EXPECT_EQ(m->GetBombPower(0), 10);
    EXPECT_EQ(m->GetBagSpace(), 6);
    EXPECT_EQ(m->GetBeltLenght(), 4);
}

TEST_F(UpgradeManagerTest, SavedLevelsAreLoadedWhenCreatedAndALevelPastItsListGivesTheLastEntry) {
    DataManager::SaveData(SaveKeys::UpgradeBomb, 1);
    DataManager::SaveData(SaveKeys::UpgradeBag, 7);  // past a two-entry list (the bag follows the level index)
    DataManager::SaveData(SaveKeys::UpgradeBelt, -2);
    UpgradeManager* m = create({10, 20, 30}, {4, 6}, {1, 2, 3, 4});
    EXPECT_EQ(m->_levelBomb, 1);
    // Without a LevelSystem the loaded 7 stays as it is, and reading the space falls back to the
    // last entry, 6.
    EXPECT_EQ(m->_levelBag, 7);
    EXPECT_EQ(m->_levelBelt, 0) << "a negative level would charge for raises that change nothing";
    EXPECT_EQ(m->GetBombPower(), 20);
    EXPECT_EQ(m->GetBagSpace(), 6);
    EXPECT_EQ(m->GetBeltLenght(), 1);
    EXPECT_EQ(m->GetBombPower(99), 30);
    EXPECT_FALSE(m->CheckBagUpgrade());

    // A second manager does not take over Instance, and with empty lists its power reads 0.
    UpgradeManager* empty = create({}, {}, {}, {});
    EXPECT_EQ(UpgradeManager::Instance.get(), m);
    EXPECT_EQ(empty->GetBombPower(), 0);
    EXPECT_FALSE(empty->CheckBombUpgrade());
}

TEST_F(UpgradeManagerTest, ASavedBagLevelPastTheLastLevelIsTheLastLevel) {
    // Three names make 2 the last level index. The limit is the larger of that and the bag list's
    // last index: max(2, 1) = 2 here, max(2, 5) = 5 for the list of six below.
    make<LevelSystem>("LevelSystem")->setLevelNames({"A", "B", "C"});
    DataManager::SaveData(SaveKeys::UpgradeBag, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(create({10}, {4, 6}, {1})->_levelBag, 2);
    DataManager::SaveData(SaveKeys::UpgradeBag, 7);
    EXPECT_EQ(create({10}, {4, 5, 6, 7, 8, 9}, {1})->_levelBag, 5) << "a longer bag list covers more";
}

TEST_F(UpgradeManagerTest, FinishingTheLevelWithIndex2ResetsBombAndBeltAndSetsTheBagTo2) {
    LevelSystem* system = make<LevelSystem>("LevelSystem");
    system->setLevelNames({"L0", "L1", "L2", "L3"});
    system->_levelIndex = 2;
    UpgradeManager* m = create();
    // Bomb and belt are raised first so that the zeros below prove a reset. The bag's 2 lies past
    // the last index of the default two-entry list, so the reset is not held to that list.
    m->UpgradeBomb();
    m->UpgradeBomb();
    m->UpgradeBeltLenght();
    LevelManager::OnLevelChanged.announce();
    EXPECT_EQ(m->_levelBomb, 0);
    EXPECT_EQ(m->_levelBag, 2);
    EXPECT_EQ(m->_levelBelt, 0);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::UpgradeBomb), 0);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::UpgradeBag), 2);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::UpgradeBelt), 0);

    // A switched-off manager no longer listens.
    m->UpgradeBomb();
    m->setEnabled(false);
    LevelManager::OnLevelChanged.announce();
    // The raise above took the bomb from 0 to 1; a manager still listening would have put it back
    // to 0.
    EXPECT_EQ(m->_levelBomb, 1);
}

}  // namespace

}  // namespace game
