// The gem trade point: money paid in portions while the shop is locked (and saved with each portion), the missing
// amount and the bar, the unlock, the deposits shown again after a restart, and, once unlocked, the gem tokens
// sent one per interval to the gem sale point, where each is credited and saved at once.
#include <gtest/gtest.h>

#include "engine/data/project.h"
#include "engine/data/template.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem_trade.h"
#include "game/economy/type_gem.h"
#include "game/player/player.h"
#include "game/resources/fragment_sell.h"
#include "game/resources/gem_bag.h"
#include "game/support/game_fixture.h"
#include "game/world/level_system.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;

// Away from the world origin, as in the levels: tokens glide along arcs about it.
const engine::Vec3 kTrade{8.f, 0.f, -8.f};
const engine::Vec3 kOnPad = kTrade + engine::Vec3(0.f, 0.f, -0.4f);
const engine::Vec3 kAwayFromTheTrade{-20.f, 0.f, 20.f};
constexpr float kGemTradeStep = 0.02f;  // one physics step per frame

class GemTradeTest : public game_test::GameFixture {
protected:
    /// The level system, the economy, the content's gem trade point at kTrade and a miner with a gem bag, away.
    void build(std::int32_t price = 50, std::int32_t portion = 10) {
        engine::project();
        {
            engine::World::Batch batch(world());
            make<LevelSystem>("LevelSystem")->setLevelNames({world().sceneName()});
            economy_ = make<EconomyManager>("Economy");
            character_ = world().createObject("Player");
            character_->setLayer(engine::project().layerIndex("Player"));
            character_->transform().setPosition(kAwayFromTheTrade);
            character_->addComponent<engine::CapsuleCollider>();
            auto* body = character_->addComponent<engine::Rigidbody>();
            body->setUseGravity(false);
            body->setFreezeRotation(true);
            character_->addComponent<Player>();
            bag_ = character_->addComponent<GemBag>();
            trade_ = engine::instantiate(engine::TemplateRef("gem_trade"), kTrade, engine::identityQuat())
                         ->getComponent<GemTrade>();
            trade_->_myPriceToUnlock = price;
            trade_->_coinPerTime = portion;
            trade_->_timeBetweenDiscount = 1.f;
            trade_->TimeRate = 0.5f;
        }
        run(1);
    }
    void run(int frames) { world().run(frames, kGemTradeStep); }
    void moveTo(engine::Vec3 p) {
        character_->transform().setPosition(p);
        character_->getComponent<engine::Rigidbody>()->setVelocity({});
    }
    void giveTokens(int n, std::int32_t price) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject* token =
                engine::instantiate(engine::TemplateRef("gem_token"), character_->transform().position(),
                                    engine::identityQuat());
            bag_->AddGem(token, price, nullptr);
        }
        economy_->topazio += n;
    }
    /// Steps until the money changes (at most `limit` steps); how many it took, or -1.
    int stepsUntilMoneyChanges(int limit) {
        std::int32_t before = economy_->_money;
        for (int step = 1; step <= limit; ++step) {
            run(1);
            if (economy_->_money != before) return step;
        }
        return -1;
    }
    bool displayShown() const { return trade_->CanvasGemShop->activeSelf(); }

    EconomyManager* economy_ = nullptr;
    engine::GameObject* character_ = nullptr;
    GemBag* bag_ = nullptr;
    GemTrade* trade_ = nullptr;
};

struct UnlockCase {
    std::int32_t price;
    int deposits;           // portions of 10 until the shop unlocks
    const char* lastLabel;  // the missing amount after the last one
    float lastFill;
};

class GemTradeUnlock : public GemTradeTest, public testing::WithParamInterface<UnlockCase> {};

TEST_P(GemTradeUnlock, PaysAPortionAboutEverySecondUntilTheDepositsReachThePrice) {
    const UnlockCase c = GetParam();
    build(c.price, 10);
    ASSERT_EQ(trade_->_valueTxt->text, std::to_string(c.price));
    ASSERT_TRUE(displayShown());
    economy_->_money = 100;
    moveTo(kOnPad);
    for (int i = 1; i <= c.deposits; ++i) {
        // The entry step gathers no time; 1 s is 50 steps of 0.02, and the timer must pass the interval.
        int stays = stepsUntilMoneyChanges(80) - (i == 1 ? 1 : 0);
        EXPECT_TRUE(stays == 50 || stays == 51) << "deposit " << i << " after " << stays << " steps";
        EXPECT_EQ(economy_->_money, 100 - 10 * i);
        EXPECT_EQ(trade_->_amountDeposited, 10 * i);
        EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::GemDeposit), 10 * i) << "saved with each portion";
        EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), economy_->_money) << "the money paid is saved with it";
        EXPECT_EQ(displayShown(), i < c.deposits);
        EXPECT_EQ(DataManager::LoadData<bool>(SaveKeys::SaleGemDesbloqueada), i == c.deposits);
    }
    EXPECT_EQ(trade_->_valueTxt->text, c.lastLabel);
    EXPECT_FLOAT_EQ(trade_->_progressBar->fillAmount, c.lastFill);
    EXPECT_TRUE(LevelSystem::Instance->_saleGemUnlock);
    EXPECT_EQ(stepsUntilMoneyChanges(200), -1) << "an unlocked shop takes no more money";
}

INSTANTIATE_TEST_SUITE_P(Prices, GemTradeUnlock,
                         testing::Values(UnlockCase{50, 5, "00", 1.f},
                                         // Every portion is whole: the deposits end above the price.
                                         UnlockCase{25, 3, "-05", 1.2f}));

TEST_F(GemTradeTest, ShortMoneyDelaysTheDepositUntilTheNextStepWithEnough) {
    build();
    economy_->_money = 9;
    moveTo(kOnPad);
    run(150);
    EXPECT_EQ(economy_->_money, 9) << "less than a portion pays nothing";
    EXPECT_EQ(trade_->_amountDeposited, 0);
    economy_->_money = 10;
    run(1);
    EXPECT_EQ(economy_->_money, 0) << "the time had come: the next step pays";
    EXPECT_EQ(trade_->_valueTxt->text, "40");
}

TEST_F(GemTradeTest, TimeGatheredBeforeLeavingCountsOnReturn) {
    build();
    economy_->_money = 100;
    moveTo(kOnPad);
    run(31);  // the entry step, then 0.6 s
    EXPECT_NEAR(trade_->_timerAux, 0.6f, 1e-4f);
    moveTo(kAwayFromTheTrade);
    run(100);
    EXPECT_EQ(economy_->_money, 100);
    EXPECT_NEAR(trade_->_timerAux, 0.6f, 1e-4f) << "kept while away";
    moveTo(kOnPad);
    // The entry step, then 0.4 s (20 steps) and perhaps one more for the timer to pass the interval.
    int steps = stepsUntilMoneyChanges(60);
    EXPECT_TRUE(steps == 21 || steps == 22) << steps;
}

TEST_F(GemTradeTest, ARestartShowsTheSavedDepositsAndAnUnlockedShopHidesItsDisplay) {
    DataManager::SaveData(SaveKeys::GemDeposit, 30);
    build(100, 10);
    EXPECT_EQ(trade_->_amountDeposited, 30);
    EXPECT_EQ(trade_->_valueTxt->text, "70");
    EXPECT_FLOAT_EQ(trade_->_progressBar->fillAmount, 0.3f);
    EXPECT_TRUE(displayShown());
    world_.reset();
    world_.emplace();

    DataManager::SaveData(SaveKeys::SaleGemDesbloqueada, true);
    build(100, 10);
    EXPECT_FALSE(displayShown());
    economy_->_money = 100;
    moveTo(kOnPad);
    run(120);
    EXPECT_EQ(economy_->_money, 100) << "no deposits once unlocked";
}

TEST_F(GemTradeTest, TheMarkerGoesWhenTheBagArrives) {
    build();
    trade_->Arrow = world().createObject("Marker");  // the tutorial's, in a level
    moveTo(kOnPad);
    run(2);
    EXPECT_FALSE(trade_->Arrow->activeSelf());
}

TEST_F(GemTradeTest, NothingIsSentWhileTheShopIsLocked) {
    build();
    giveTokens(5, 15);
    moveTo(kOnPad);
    run(200);
    EXPECT_EQ(bag_->CountGems(), 5);
}

TEST_F(GemTradeTest, AnUnlockedShopSendsTheTokensCountedOnEntryOneEveryHalfSecond) {
    DataManager::SaveData(SaveKeys::SaleGemDesbloqueada, true);
    build();
    giveTokens(5, 15);
    moveTo(kOnPad);
    std::vector<int> sentAt;
    for (int step = 1; step <= 200 && sentAt.size() < 5; ++step) {
        int before = bag_->CountGems();
        run(1);
        if (bag_->CountGems() < before) {
            ASSERT_EQ(bag_->CountGems(), before - 1) << "one token at a time";
            sentAt.push_back(step);
            if (sentAt.size() == 1) giveTokens(1, 15);  // arrives while the miner stands there: waits
        }
    }
    ASSERT_EQ(sentAt.size(), 5u);
    for (std::size_t i = 1; i < sentAt.size(); ++i) EXPECT_EQ(sentAt[i] - sentAt[i - 1], 25) << i;
    run(100);
    EXPECT_EQ(bag_->CountGems(), 1) << "the token added inside waits for the next visit";
}

TEST_F(GemTradeTest, ASoldTokenIsCreditedAndSavedInTheSameFrame) {
    DataManager::SaveData(SaveKeys::SaleGemDesbloqueada, true);
    build();
    giveTokens(3, 15);
    moveTo(kOnPad);
    int sales = 0;
    for (int frame = 0; frame < 300 && sales < 3; ++frame) {
        std::int32_t before = economy_->_money;
        run(1);
        if (economy_->_money == before) continue;
        ++sales;
        EXPECT_EQ(economy_->_money, 15 * sales) << "one token's price at a time";
        EXPECT_EQ(economy_->_allMoneyGet, 15 * sales);
        EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), economy_->_money) << "saved in the frame of the sale";
        EXPECT_EQ(economy_->topazio, 3 - sales);
        EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Topazio), 3 - sales);
    }
    EXPECT_EQ(sales, 3) << "every token sent reached the gem sale point";
    run(2);
    EXPECT_TRUE(world().findAll<TypeGem>().empty()) << "sold tokens are gone";
}

}  // namespace

}  // namespace game
