// Selling at the sale area: the bag emptied one fragment per interval, newest first, the glide into the money
// area, coins at the spawn points in turn, money credited (and saved) only when a coin touches the player, and a
// fragment sold at a sale point that lies outside the money area. A coin's credit says whose sale it was and stops
// at the money's limit.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/data/project.h"
#include "engine/data/template.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/economy_manager.h"
#include "game/economy/upgrade_manager.h"
#include "game/player/player.h"
#include "game/resources/fragment_sell.h"
#include "game/resources/money_area.h"
#include "game/resources/money_properties.h"
#include "game/resources/rock_bag.h"
#include "game/resources/sale_upgrade.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;

const engine::Vec3 kSale{0.f, 0.f, 0.f};
const engine::Vec3 kAwayFromThePads{-30.f, 0.f, 30.f};
constexpr float kSaleStep = 0.02f;  // one physics step per frame

class SaleTest : public game_test::GameFixture {
protected:
    /// The content's sale area at kSale, and a miner with a rock bag of 10 places, away from it.
    void build() {
        engine::project();  // open the content before the first template copy
        {
            engine::World::Batch batch(world());
            make<UpgradeManager>("Upgrades")->setValueLists({1}, {10}, {1});
            economy_ = make<EconomyManager>("Economy");
            character_ = world().createObject("Player");
            character_->setLayer(engine::project().layerIndex("Player"));
            character_->transform().setPosition(kAwayFromThePads);
            character_->addComponent<engine::CapsuleCollider>();
            auto* body = character_->addComponent<engine::Rigidbody>();
            body->setUseGravity(false);
            body->setFreezeRotation(true);
            character_->addComponent<Player>();
            engine::GameObject* stack = world().createObject("RockStack", &character_->transform());
            stack->transform().setLocalPosition({0.f, 1.f, -0.5f});
            bag_ = character_->addComponent<RockBag>();
            bag_->BagTransform = &stack->transform();
            engine::GameObject* area = engine::instantiate(engine::TemplateRef("sale_area"), kSale, engine::identityQuat());
            sale_ = area->getComponent<SaleUpgrade>();
            money_ = world().findFirst<MoneyArea>();
        }
        sale_->TimeRate = 0.5f;
        run(1);
    }
    void run(int frames) { world().run(frames, kSaleStep); }
    void fill(std::initializer_list<int> prices) {
        for (int p : prices) bag_->AddTile(engine::TemplateRef("fragment_item"), p, nullptr);
    }
    void moveTo(engine::Vec3 p) {
        character_->transform().setPosition(p);
        character_->getComponent<engine::Rigidbody>()->setVelocity({});
    }
    /// Prices of the items that left the bag, in the order they were sent off.
    std::vector<int> gliding() {
        std::vector<int> out;
        for (FragmentSell* f : world().findAll<FragmentSell>())
            if (f->PointToGo()) out.push_back(f->ReturnValue());
        return out;
    }
    std::vector<MoneyProperties*> coins() { return world().findAll<MoneyProperties>(); }

    EconomyManager* economy_ = nullptr;
    engine::GameObject* character_ = nullptr;
    RockBag* bag_ = nullptr;
    SaleUpgrade* sale_ = nullptr;
    MoneyArea* money_ = nullptr;
};

TEST_F(SaleTest, FourFragmentsLeaveJustOverHalfASecondApartNewestFirst) {
    build();
    fill({1, 2, 3, 4});
    moveTo(kSale);
    std::vector<int> takenAtStep;
    std::vector<int> order;
    auto* sound = sale_->gameObject().getComponent<engine::AudioSource>();
    for (int step = 1; step <= 150 && takenAtStep.size() < 4; ++step) {
        int before = bag_->Count;
        run(1);
        if (bag_->Count < before) {
            ASSERT_EQ(bag_->Count, before - 1) << "one fragment at a time";
            takenAtStep.push_back(step);
            std::vector<int> now = gliding();
            if (!now.empty()) order.push_back(now.back());
            EXPECT_TRUE(sound->isPlaying()) << "the sale sound plays for each fragment";
        }
    }
    ASSERT_EQ(takenAtStep.size(), 4u);
    // Entry comes on the first step (Timer 0); 25 steps of 0.02f add up to just over 0.5, so the timer passes
    // TimeRate on the 25th step after entry and every 25 steps after that, never sooner.
    EXPECT_EQ(takenAtStep[0] - 1, 25);
    for (std::size_t i = 1; i < takenAtStep.size(); ++i) EXPECT_EQ(takenAtStep[i] - takenAtStep[i - 1], 25) << i;
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1})) << "newest first";
    EXPECT_EQ(bag_->Count, 0);
    run(40);
    EXPECT_EQ(bag_->Count, 0) << "nothing more is taken from an empty bag";
}

TEST_F(SaleTest, ReEntryCountsFromTheBagAsItIsAndWhatArrivesInsideWaits) {
    build();
    fill({1, 2, 3});
    moveTo(kSale);
    run(2);
    EXPECT_EQ(sale_->spacesInBag, 3);
    run(30);
    EXPECT_EQ(bag_->Count, 2);
    fill({7});  // collected while standing in the area: not part of this visit
    run(100);
    EXPECT_EQ(bag_->Count, 1) << "only the two left of the three counted on entry are taken";

    moveTo(kAwayFromThePads);
    run(3);
    fill({8, 9});
    moveTo(kSale);
    run(2);
    EXPECT_EQ(sale_->spacesInBag, 3) << "the new visit counts the bag's current content";
}

TEST_F(SaleTest, CoinsUseTheSpawnPointsInTurnAndCreditOnlyOnTouchingThePlayer) {
    build();
    ASSERT_EQ(money_->_moneySpawnPoint.size(), 4u);
    for (int i = 0; i < 6; ++i) money_->SpawnMoney(10 + i);
    run(1);
    std::vector<MoneyProperties*> made = coins();
    ASSERT_EQ(made.size(), 6u);
    for (MoneyProperties* coin : made) {
        int i = coin->Value() - 10;
        engine::Vec3 point = money_->_moneySpawnPoint[static_cast<std::size_t>(i % 4)]->position();
        EXPECT_LT(glm::distance(coin->transform().position(), point), 1e-4f) << "coin " << i;
        EXPECT_FALSE(coin->Flying()) << "no player near";
    }
    run(60);
    EXPECT_EQ(economy_->_money, 0) << "a coin lying there is not money yet";

    moveTo(kSale);
    run(90);
    EXPECT_TRUE(coins().empty()) << "every coin flew to the player on the pad";
    EXPECT_EQ(economy_->_money, 10 + 11 + 12 + 13 + 14 + 15);
    EXPECT_EQ(economy_->_allMoneyGet, economy_->_money);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), economy_->_money) << "saved on contact, not later";
}

TEST_F(SaleTest, SoldFragmentsBecomeCoinsAndMoneyComesWithTheCoins) {
    build();
    fill({5, 6, 7, 8});
    // Standing at the pad's far edge: coins notice the miner, who is still in the area.
    moveTo(kSale + engine::Vec3(-0.8f, 0.f, 0.f));
    int firstCoinStep = 0;
    for (int step = 1; step <= 400; ++step) {
        run(1);
        if (!firstCoinStep && !coins().empty()) {
            firstCoinStep = step;
            EXPECT_EQ(economy_->_money, 0) << "the fragment reached the money area; nothing credited yet";
        }
    }
    EXPECT_GT(firstCoinStep, 0);
    EXPECT_EQ(bag_->Count, 0);
    EXPECT_TRUE(gliding().empty());
    EXPECT_TRUE(coins().empty());
    EXPECT_EQ(economy_->_money, 26);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), 26);
}

TEST_F(SaleTest, AFragmentWhoseGlideEndsOutsideTheMoneyAreaIsSoldAtTheSalePoint) {
    build();
    engine::GameObject* stray = world().createObject("StraySalePoint");
    stray->transform().setPosition(kSale + engine::Vec3(-6.f, 1.f, 0.f));  // the far side, away from the money area
    sale_->_myPSellPoint = &stray->transform();
    fill({9});
    moveTo(kSale);
    run(300);
    EXPECT_EQ(bag_->Count, 0);
    EXPECT_TRUE(gliding().empty()) << "nothing rests at the sale point unsold";
    EXPECT_TRUE(world().findAll<FragmentSell>().empty());
    EXPECT_EQ(economy_->_money, 9) << "its coin appeared at the money area and reached the player";
}

TEST_F(SaleTest, ACoinsCreditSaysWhoseSaleItWasAndStopsAtTheMoneysLimit) {
    build();
    std::vector<MoneyChange> heard;
    auto token = EconomyManager::OnMoneyChanged.subscribe([&heard](const MoneyChange& c) { heard.push_back(c); });
    money_->SpawnMoney(10);
    money_->SpawnMoney(3, MoneySource::PetCoin);
    moveTo(kSale);
    run(90);
    ASSERT_TRUE(coins().empty());
    ASSERT_EQ(heard.size(), 2u);
    for (const MoneyChange& c : heard)
        EXPECT_EQ(c.source, c.amount == 10 ? MoneySource::FragmentSale : MoneySource::PetCoin) << c.amount;
    EXPECT_EQ(heard[1].total, 13);

    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    moveTo(kAwayFromThePads);
    run(5);
    economy_->_money = kMax - 5;
    money_->SpawnMoney(10);
    moveTo(kSale);
    run(90);
    EconomyManager::OnMoneyChanged.unsubscribe(token);
    EXPECT_TRUE(coins().empty());
    EXPECT_EQ(economy_->_money, kMax) << "not wrapped round to a debt";
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), kMax);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2].amount, 5);
}

}  // namespace

}  // namespace game
