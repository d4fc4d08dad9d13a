// The economy's HUD and the gems: number formats, the gem rows, the upgrade panel and its purchases, the progress
// bar, a gem's arrival and count, and the gem bag refilled from the saved counters.
#include <gtest/gtest.h>

#include <limits>

#include "engine/data/project.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem_counters.h"
#include "game/economy/gem.h"
#include "game/economy/type_gem.h"
#include "game/economy/ui_manager.h"
#include "game/economy/upgrade_manager.h"
#include "game/guidance/tutorial.h"
#include "game/resources/bomb_bag.h"
#include "game/resources/fragment_sell.h"
#include "game/resources/gem_bag.h"
#include "game/resources/gem_manager.h"
#include "game/resources/gem_manager_base.h"
#include "game/resources/rock_bag.h"
#include "game/support/game_fixture.h"
#include "game/support/level_builder.h"
#include "game/world/level_system.h"

namespace game {

using Orvel::Utilities::DataManager;

namespace {

// The width counts digits only: the minus sign is added in front, so -5 becomes -005 with three
// digits and -05 with two. Longer values such as 1234 are not cut.
TEST(HudFormats, MoneyShowsThreeDigitsTheGemTradeTwoAndLevelsCountFromOne) {
    const std::pair<std::int64_t, const char*> d3[] = {{7, "007"}, {1234, "1234"}, {-5, "-005"}, {0, "000"}};
    for (auto [value, shown] : d3) EXPECT_EQ(FormatD3(value), shown) << value;
    const std::pair<std::int64_t, const char*> d2[] = {{0, "00"}, {7, "07"}, {100, "100"}, {-5, "-05"}};
    for (auto [value, shown] : d2) EXPECT_EQ(FormatD2(value), shown) << value;
    EXPECT_EQ(LevelLabel(0), "LEVEL 1");
    EXPECT_EQ(LevelLabel(4), "LEVEL 5");
}

/// A level with a HUD: the panel with its texts, buttons and marks, the gem rows and their counts.
class HudTest : public game_test::GameFixture {
protected:
    // Builds the level and fills in the UI manager's references by hand inside one batch, then
    // takes one step. Tests call it first, because ui_ and rock_ are null until then and economy()
    // and upgrades() dereference singletons.
    void build(game_test::LevelLayout layout = {}) {
        engine::project();
        {
            engine::World::Batch batch(world());
            game_test::buildLevel(world(), layout);
            ui_ = make<UIManager>("UI");
            auto text = [&](const char* name) { return make<engine::Text>(name); };
            ui_->_upgradePanel = world().createObject("UpgradePanel");
            ui_->_moneyText = text("Money");
            ui_->_bombUpdateValue = text("BombPrice");
            ui_->_bagUpdateValue = text("BagPrice");
            ui_->_beltUpdateValue = text("BeltPrice");
            ui_->_bombUpdateLevel = text("BombLevel");
            ui_->_bagUpdateLevel = text("BagLevel");
            ui_->_beltUpdateLevel = text("BeltLevel");
            ui_->_upgradeBomb = make<engine::Button>("BombButton");
            ui_->_upgradeBag = make<engine::Button>("BagButton");
            ui_->_upgradeBelt = make<engine::Button>("BeltButton");
            ui_->_upBomb = make<engine::Image>("BombMark");
            ui_->_upBag = make<engine::Image>("BagMark");
            ui_->_upBelt = make<engine::Image>("BeltMark");
            ui_->_progressBar = make<engine::Image>("Progress");
            // The order matters: CheckGems is tested by index, with 0 topaz, 1 emerald, 2 ruby and
            // 3 diamond.
            for (const char* row : {"Topaz", "Emerald", "Ruby", "Diamond"})
                ui_->_listOfGemsHud.emplace_back(make<engine::RectTransform>(row));
            ui_->_countTopazio = text("TopazCount");
            ui_->_countEmerald = text("EmeraldCount");
            ui_->_countRuby = text("RubyCount");
            ui_->_countDiamond = text("DiamondCount");
            engine::GameObject* player = world().createObject("Player");
            player->addComponent<BombBag>();
            rock_ = player->addComponent<RockBag>();
        }
        world().step(1.f / 60);
    }
    EconomyManager& economy() { return *EconomyManager::Instance; }
    UpgradeManager& upgrades() { return *UpgradeManager::Instance; }

    UIManager* ui_ = nullptr;
    RockBag* rock_ = nullptr;
};

// Sets the four counters directly, calls CheckGems and compares each row's visibility and place. A
// count of zero or below hides its row, and the rows after it move up.
TEST_F(HudTest, ShownGemRowsStackDownFromTheFirstPlaceWithoutGaps) {
    build();
    struct Case {
        std::int32_t topaz, emerald, ruby, diamond;
        std::vector<float> ys;  // anchored y of each row, NAN when hidden
    };
    // NAN never equals itself, which is why the loop recognises a hidden row with std::isnan and
    // not with a comparison.
    const float hidden = NAN;
    // Shown rows start at -330 and step down by 70. With 2 emeralds and 1 diamond, the emerald row
    // takes -330 and the diamond row -400, although two hidden rows come before or between them.
    const Case cases[] = {{0, 2, 0, 1, {hidden, -330.f, hidden, -400.f}},
                          {1, 1, 1, 1, {-330.f, -400.f, -470.f, -540.f}},
                          {-1, 0, 3, 0, {hidden, hidden, -330.f, hidden}}};
    for (const Case& c : cases) {
        economy().topazio = c.topaz, economy().emerald = c.emerald, economy().ruby = c.ruby,
        economy().diamond = c.diamond;
        ui_->CheckGems();
        for (std::size_t i = 0; i < 4; ++i) {
            engine::RectTransform& row = *ui_->_listOfGemsHud[i];
            if (std::isnan(c.ys[i])) {
                EXPECT_FALSE(row.gameObject().activeSelf()) << i;
            } else {
                EXPECT_TRUE(row.gameObject().activeSelf()) << i;
                EXPECT_EQ(row.anchoredPosition, engine::Vec2(-110.f, c.ys[i])) << i;
            }
        }
    }
    // Both texts reflect the last case, topaz -1 and ruby 3.
    EXPECT_EQ(ui_->_countTopazio->text, "-1") << "a hidden row's count is still written";
    EXPECT_EQ(ui_->_countRuby->text, "3");
}

// Two ways of updating are told apart: the money text must change within the call that changes the
// money, with no step between, while the progress bar may wait for the next frame.
TEST_F(HudTest, TheMoneyFollowsTheEconomysChangesAndProgressIsRedrawnEveryFrame) {
    game_test::LevelLayout layout;
    // Four towers of 40 give the 160 tiles behind the expected fill of 40 / 160 = 0.25.
    layout.towerHeights = {40, 40, 40, 40};
    build(layout);
    // The save is written after the level was built, so the announcement on the next line is what
    // makes the economy read the 7.
    DataManager::SaveData(SaveKeys::Money, 7);
    LevelSystem::OnLoadData.announce();
    EXPECT_EQ(ui_->_moneyText->text, "007") << "the money read from the save";
    LevelManager::Instance->CountDestroyedTiles = 40;
    world().step(1.f / 60);
    economy().Earn(5, MoneySource::FragmentSale);
    EXPECT_EQ(ui_->_moneyText->text, "012") << "redrawn as the change is announced";
    // 7 + 5 = 12, so this spends the exact balance, which must be accepted and leave 0.
    ASSERT_TRUE(economy().Spend(12, MoneySource::Upgrade));
    EXPECT_EQ(ui_->_moneyText->text, "000");
    EXPECT_FLOAT_EQ(ui_->_progressBar->fillAmount, 0.25f) << "40 of 160 tiles";

    // With no tiles to destroy, a plain ratio would be 0 / 0. The bar must read full instead.
    game_test::LevelLayout empty;
    empty.towerHeights = {};
    empty.finalTiles = 0;
    // Running the fixture's teardown and setup by hand lets a second level be built within one
    // test. build() then points ui_ at the new objects, and the old pointers must not be used.
    TearDown();
    SetUp();
    build(empty);
    world().step(1.f / 60);
    EXPECT_FLOAT_EQ(ui_->_progressBar->fillAmount, 1.f);
}

TEST_F(HudTest, APanelButtonIsLiveExactlyWhenItsPriceIsCovered) {
    build();  // prices 10, 20, 30: every level pays 30
    int announced = 0;
    auto token = Tutorial::OnCallTutorialStep.subscribe([&] { ++announced; });
    Tutorial::CurrentStep = 4;
    // 30 equals the price and 29 is one short, so the pair pins the boundary: an exact balance is
    // enough.
    for (std::int32_t money : {30, 29}) {
        economy()._money = money;
        // The money is set before this call because opening the panel compares the prices with the
        // balance at that moment.
        ui_->SetVisibleUpdate();
        bool affordable = money >= 30;
        EXPECT_TRUE(ui_->_upgradePanel->activeSelf());
        EXPECT_EQ(ui_->_bombUpdateValue->text, "030");
        EXPECT_EQ(ui_->_bagUpdateLevel->text, "LEVEL 1");
        for (auto* button : {ui_->_upgradeBomb.get(), ui_->_upgradeBag.get(), ui_->_upgradeBelt.get()})
            EXPECT_EQ(button->interactable, affordable) << money;
        for (auto* mark : {ui_->_upBomb.get(), ui_->_upBag.get(), ui_->_upBelt.get()})
            EXPECT_EQ(mark->enabled(), affordable) << money;
    }
    EXPECT_EQ(announced, 2) << "each opening announces while the tutorial waits at step 4";
    // The handler captures a local counter by reference, so it must be removed before the test
    // returns. Otherwise a later announcement would write to a dead variable.
    Tutorial::OnCallTutorialStep.unsubscribe(token);
    ui_->SetInvisibleUpdate();
    EXPECT_FALSE(ui_->_upgradePanel->activeSelf());
}

// Follows the balance through three presses on the bag button and one on the bomb button: 100 - 30
// = 70, 70 - 30 = 40, then two refusals, one by the level cap and one by the price.
TEST_F(HudTest, APurchaseTakesThePriceOnceSavesMoneyWithTheLevelAndResizesTheBagsAtOnce) {
    build();  // bag spaces 5, 6, 7
    economy()._money = 100;
    ui_->UpgradeBagUI();
    EXPECT_EQ(economy()._money, 70);
    EXPECT_EQ(upgrades()._levelBag, 1);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), 70) << "saved with the level, not at the next save";
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::UpgradeBag), 1);
    EXPECT_EQ(rock_->SpaceInBag, 6) << "the bag takes its new capacity without a level change";
    // The bag is empty, so its open spaces equal the whole new capacity, the entry for level 1 in
    // the list 5, 6, 7.
    EXPECT_EQ(rock_->OpenSpacesInBag, 6);
    EXPECT_EQ(ui_->_bagUpdateLevel->text, "LEVEL 2") << "the panel shows the new level";

    ui_->UpgradeBagUI();
    ASSERT_EQ(upgrades()._levelBag, 2);
    ui_->UpgradeBagUI();  // at its cap: refused although affordable
    EXPECT_EQ(economy()._money, 40);
    EXPECT_EQ(upgrades()._levelBag, 2);

    // One below the price of 30, on an upgrade still at level 0, so only the money can be the
    // reason for the refusal.
    economy()._money = 29;
    ui_->UpgradeBombUI();  // not affordable
    EXPECT_EQ(economy()._money, 29);
    EXPECT_EQ(upgrades()._levelBomb, 0);
    // No bomb upgrade was bought in this test, so the key would exist only if the refused press
    // had saved something.
    EXPECT_FALSE(DataManager::HasData(SaveKeys::UpgradeBomb));
}

// A negative price that slipped past --check once paid the player for pressing the button.
TEST_F(HudTest, ANegativePriceIsNeverPaid) {
    build();
    // With a single entry, this is the one price left to charge. A bare comparison would pass,
    // since 0 >= -25, and subtracting -25 would raise the money to 25.
    upgrades()._upgradesPrices = {-25};
    economy()._money = 0;
    ui_->SetVisibleUpdate();
    EXPECT_FALSE(ui_->_upgradeBomb->interactable);
    ui_->UpgradeBombUI();
    EXPECT_EQ(economy()._money, 0);
    EXPECT_EQ(upgrades()._levelBomb, 0);
    // A refused purchase must not save either, so the money key has to stay absent.
    EXPECT_FALSE(DataManager::HasData(SaveKeys::Money));
}

/// The gem pools of the levels, a character with a gem bag, and the persistent level system that saves.
class GemsTest : public game_test::GameFixture {
protected:
    // A test that needs saved gem counts must write them before calling this, since they are read
    // while the level starts. The two closing frames already turn saved gems into tokens, which
    // the test of the capped count relies on.
    void build() {
        engine::project();
        {
            engine::World::Batch batch(world());
            game_test::buildLevel(world(), {});
            make<LevelSystem>("LevelSystem")->setLevelNames({world().sceneName()});
            make<UIManager>("UI");
            auto* manager = make<GemManager>("Gems");
            // Pairs each pool field of the gem manager with a template name. The name serves both
            // as the pool object's name and as the template it spawns from, so a new kind of gem
            // needs one more pair here.
            const std::pair<engine::Ref<GemManagerBase> GemManager::*, const char*> pools[] = {
                {&GemManager::Topazio, "gem_topazio"}, {&GemManager::Emerald, "gem_esmeralda"},
                {&GemManager::Ruby, "gem_rubi"}, {&GemManager::Diamond, "gem_diamante"}};
            for (auto [member, name] : pools) {
                auto* pool = make<GemManagerBase>(name, &manager->transform());
                pool->_tileFragPrefab = engine::TemplateRef(name);
                manager->*member = pool;
            }
            character_ = world().createObject("Player");
            character_->transform().setPosition({30.f, 0.f, 30.f});
            bag_ = character_->addComponent<GemBag>();
        }
        world().run(2, 1.f / 60);
    }
    // Spawns at the character and fetches the gem through tempGem(), which gives the pool's latest
    // one. Read it before spawning again.
    Gem* spawnTopaz() {
        GemManager::Instance->Topazio->Spawn(character_->transform());
        return GemManager::Instance->Topazio->tempGem();
    }

    engine::GameObject* character_ = nullptr;
    GemBag* bag_ = nullptr;
};

// Takes one gem through its whole round: spawned, placed just outside and then just inside the
// arrival distance, counted, saved, turned into a carried token, returned to the pool and spawned
// again.
TEST_F(GemsTest, AGemArrivesStrictlyWithinTwoTenthsIsCountedOnceAndSavedAtOnce) {
    build();
    Gem* gem = spawnTopaz();
    ASSERT_NE(gem, nullptr);
    // Keeps hold of the first gem so the test can check it after its return to the pool and
    // compare it with the next one spawned.
    engine::Ref<Gem> ref(gem);
    world().tweens().killAll(gem->transform());  // no hop: the test places it
    gem->_playerTransform = &character_->transform();
    // The comparison is strict: 0.2 must not count, while 0.199 below must.
    gem->transform().setPosition(character_->transform().position() + engine::Vec3(0.2f, 0.f, 0.f));
    world().step(1.f / 60);
    EXPECT_EQ(EconomyManager::Instance->topazio, 0) << "exactly 0.2 away has not arrived";
    gem->transform().setPosition(character_->transform().position() + engine::Vec3(0.199f, 0.f, 0.f));
    world().step(1.f / 60);
    EXPECT_EQ(EconomyManager::Instance->topazio, 1);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Topazio), 1) << "the full save runs on the count";
    // Asserted, not just expected, because the next line indexes the first token and an empty list
    // would make that invalid.
    ASSERT_EQ(bag_->CountGems(), 1);
    engine::GameObject* token = bag_->listOfGems[0].get();
    EXPECT_FALSE(token->activeSelf()) << "carried hidden";
    EXPECT_EQ(token->getComponent<FragmentSell>()->ReturnValue(), 15);
    EXPECT_EQ(token->getComponent<TypeGem>()->SelectmyGemType, TypeGem::MyGemType::Topazio);
    EXPECT_FALSE(ref->gameObject().activeSelf()) << "back in its pool";

    Gem* again = spawnTopaz();
    EXPECT_EQ(again, ref.get()) << "the pool hands the same gem out again";
    // A reused gem must have this flag cleared, or its second arrival would pass for one already
    // counted.
    EXPECT_FALSE(again->GemCollected);
    // The second spawn starts a hop of its own, so it has to be stopped again before the gem is
    // placed.
    world().tweens().killAll(again->transform());
    again->transform().setPosition(character_->transform().position());
    world().step(1.f / 60);
    EXPECT_EQ(EconomyManager::Instance->topazio, 2) << "counted again on its second arrival";
}

TEST_F(GemsTest, CountedGemsComeBackAsSellableTokensAfterARestart) {
    // Saved before build(), as a previous session would have left them: two emeralds and one
    // diamond should give three tokens.
    DataManager::SaveData(SaveKeys::Esmeralda, 2);
    DataManager::SaveData(SaveKeys::Diamante, 1);
    build();
    ASSERT_EQ(EconomyManager::Instance->emerald, 2);
    ASSERT_EQ(bag_->CountGems(), 3);
    int prices = 0;
    for (auto& token : bag_->listOfGems) prices += token->getComponent<FragmentSell>()->ReturnValue();
    EXPECT_EQ(prices, 30 + 30 + 80) << "each token carries its kind's gem price";
    // Tokens are restored kind by kind with diamonds after emeralds, so the last in the bag is the
    // diamond.
    EXPECT_EQ(bag_->listOfGems.back()->getComponent<TypeGem>()->SelectmyGemType, TypeGem::MyGemType::Diamante);

    bag_->RemoveGems(nullptr);  // handed in at the gem sale point
    // The last token found is the diamond's. Its type picks the counter to lower, taking diamond
    // from 1 to 0.
    world().findAll<TypeGem>().back()->LostGemInEconomy();
    EXPECT_EQ(EconomyManager::Instance->diamond, 0) << "a restored token is sold like a collected one";
}

// A hand-edited count once made the first frame spawn a token per gem, for ever.
TEST_F(GemsTest, AHugeSavedGemCountIsCappedAndItsTokensComeABoundedNumberPerFrame) {
    // The largest 32-bit value stands for any absurd count. Loading must cut it to kMaxGemCount
    // before tokens are made from it.
    DataManager::SaveData(SaveKeys::Rubi, std::numeric_limits<std::int32_t>::max());
    build();  // two frames
    EXPECT_EQ(EconomyManager::Instance->ruby, kMaxGemCount);
    // build() ran two frames, so at most two frames' worth of tokens can exist by now.
    EXPECT_LE(bag_->CountGems(), 2 * GemManager::kTokensPerFrame);
    // Integer division rounds down, so the extra frame covers a remainder. The bag must then hold
    // exactly the capped count and no more.
    world().run(kMaxGemCount / GemManager::kTokensPerFrame + 1, 1.f / 60);
    EXPECT_EQ(bag_->CountGems(), kMaxGemCount);
}

}  // namespace

}  // namespace game
