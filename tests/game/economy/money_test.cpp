// The money's one door: Earn and Spend check every change, save it and announce its amount, the new total and
// where it came from; a sum near the int32 limit stops there instead of wrapping.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/economy_manager.h"
#include "game/support/game_fixture.h"
#include "game/world/level_system.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;
// The largest int32, where Earn is expected to stop. The cases build their edges from it: at
// kMoneyLimit - 5, a sale of 10 finds room for 5.
constexpr std::int32_t kMoneyLimit = std::numeric_limits<std::int32_t>::max();

class MoneyTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        economy_ = make<EconomyManager>("Economy");
        token_ = EconomyManager::OnMoneyChanged.subscribe([this](const MoneyChange& c) { heard_.push_back(c); });
    }
    // OnMoneyChanged is static and outlives the test, while the lambda holds this fixture. Without
    // the unsubscribe, a later announcement would push into a heard_ that no longer exists.
    void TearDown() override {
        EconomyManager::OnMoneyChanged.unsubscribe(token_);
        GameFixture::TearDown();
    }
    EconomyManager* economy_ = nullptr;
    engine::Event<const MoneyChange&>::Token token_ = 0;
    std::vector<MoneyChange> heard_;
};

TEST_F(MoneyTest, EarnAndSpendCheckSaveAndAnnounceEveryChangeAndNeverWrap) {
    struct Case {
        const char* name;
        std::int32_t money;
        bool earn;  // else spend
        std::int32_t amount;
        std::int32_t after;
        // Decides three checks below: what Spend returns, whether the save is rewritten, and
        // whether one announcement or none is heard.
        bool changes;
    } cases[] = {
        {"a sale", 5, true, 10, 15, true},
        {"a sale at the limit stops there", kMoneyLimit - 5, true, 10, kMoneyLimit, true},
        {"a sale onto money at the limit changes nothing", kMoneyLimit, true, kMoneyLimit, kMoneyLimit, false},
        {"earning nothing", 5, true, 0, 5, false},
        {"earning a negative amount", 5, true, -3, 5, false},
        {"a purchase", 15, false, 5, 10, true},
        {"a purchase of all there is", 15, false, 15, 0, true},
        {"a purchase not covered", 15, false, 16, 15, false},
        {"a negative price", 15, false, -1, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard_.clear();
        // Set directly, past Earn, so the starting sum is neither saved nor announced. Both fields
        // start at the same number, which lets one after value serve for the two of them.
        economy_->_money = c.money;
        economy_->_allMoneyGet = c.money;
        // No case ends at -1, so finding it again proves that a refused change wrote nothing.
        DataManager::SaveData(SaveKeys::Money, -1);
        const MoneySource source = c.earn ? MoneySource::FragmentSale : MoneySource::Upgrade;
        if (c.earn) {
            economy_->Earn(c.amount, source);
        } else {
            EXPECT_EQ(economy_->Spend(c.amount, source), c.changes);
        }
        EXPECT_EQ(economy_->_money, c.after);
        if (c.earn) {
            EXPECT_EQ(economy_->_allMoneyGet, c.after) << "what the scene earned stops at the limit too";
        }
        EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), c.changes ? c.after : -1) << "saved with the change";
        ASSERT_EQ(heard_.size(), c.changes ? 1u : 0u);
        if (!c.changes) continue;
        // The amount is the signed change really made, not the one asked for: the sale of 10 at
        // kMoneyLimit - 5 is announced as 5, the purchase of 5 as -5.
        EXPECT_EQ(heard_[0].amount, c.after - c.money);
        EXPECT_EQ(heard_[0].total, c.after);
        EXPECT_EQ(heard_[0].source, source);
    }
}

TEST_F(MoneyTest, TheMoneyReadFromTheSaveIsAnnouncedAsLoaded) {
    DataManager::SaveData(SaveKeys::Money, 250);
    economy_->_money = 40;
    // The announcement makes the economy read the save: 250 replaces the 40 it held, and the
    // amount heard is the difference, 250 - 40 = 210.
    LevelSystem::OnLoadData.announce();
    EXPECT_EQ(economy_->_money, 250);
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_EQ(heard_[0].amount, 210);
    EXPECT_EQ(heard_[0].total, 250);
    EXPECT_EQ(heard_[0].source, MoneySource::Load);
}

}  // namespace

}  // namespace game
