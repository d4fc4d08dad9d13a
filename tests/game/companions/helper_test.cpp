// The helper worker: its purchase panel and saved hire, the trip to the factory, the throwing rhythm and its
// bomb power, the walk, and the look-ahead that starts and calls off the attack.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/companions/helper_automatic_atack.h"
#include "game/companions/helper_check_tile.h"
#include "game/companions/helper_function.h"
#include "game/companions/helper_movement.h"
#include "game/companions/helper_price_tag.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/economy_manager.h"
#include "game/economy/ui_manager.h"
#include "game/player/bomb_explosion.h"
#include "game/player/mining_scene.h"
#include "game/player/player.h"
#include "game/player/projectil.h"
#include "game/resources/bomb_bag.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using namespace game_test;
using Orvel::Utilities::DataManager;

// All timing checks rest on this step: a launch time is known only to one step, so the tolerance
// of 0.015 used on launches is one and a half steps.
constexpr float kHelperStep = 0.01f;

/// A helper at the origin facing +z, a factory point 10 units to its left, a player with a collider, the HUD
/// manager with the purchase panel (price 50) and the managers (bomb power list 3, 6).
class HelperTest : public GameFixture {
protected:
    // `build({})` gives no tower and a rate of 1. `towerStacks` matters only when `towerZ` is set.
    struct Options {
        std::optional<float> towerZ;  // a tower in front of the helper, if any
        bool towerStacks = true;      // a tower of tiles; else a box on the tile layer that is no stack
        float rate = 1.f;
    };
    // Builds and wires the whole scene, then runs one frame, so a test starts with components that
    // have already started and updated once, with an empty bag and a helper that no test has hired
    // yet.
    void build(Options o) {
        {
            // The batch holds the components' start back until its closing brace. References
            // assigned well after `addComponent`, such as `_theHelper` or the sign's `_price`, are
            // therefore in place when the components start.
            engine::World::Batch batch(world());
            upgrades_ = buildManagers(world(), {3, 6}, {10});
            economy_ = upgrades_->gameObject().addComponent<EconomyManager>();
            if (o.towerZ && o.towerStacks) {
                tower_ = buildStack(world(), "tower", {0.f, 0.f, *o.towerZ}, {1000000, 1000000});
            } else if (o.towerZ) {
                block_ = world().createObject("Block");
                block_->setLayer(kTileLayer);
                block_->transform().setPosition({0.f, 0.5f, *o.towerZ});
                block_->addComponent<engine::BoxCollider>();
            }
            factory_ = world().createObject("FactoryPoint");
            factory_->transform().setPosition({-10.f, 0.f, 0.f});

            helper_ = world().createObject("Helper");
            // The throw and the look-ahead ray both start from this point. Its height of 0.5
            // equals that of the stackless block's centre, so a level ray meets the block.
            engine::GameObject* eye = world().createObject("Eye", &helper_->transform());
            eye->transform().setLocalPosition({0.f, 0.5f, 0.f});
            animator_ = helper_->addComponent<engine::Animator>();
            auto* trigger = helper_->addComponent<engine::SphereCollider>();
            trigger->setIsTrigger(true);
            projectil_ = helper_->addComponent<Projectil>();
            projectil_->_firePoint = &eye->transform();
            bag_ = helper_->addComponent<BombBag>();
            bag_->BagTransform = &helper_->transform();
            function_ = helper_->addComponent<HelperFunction>();
            function_->_layerMask = tileMask();
            function_->radiusOfSphereCollider = 30.f;
            move_ = helper_->addComponent<HelperMovement>();
            move_->_positionOfFaricBomb = &factory_->transform();
            // Used as a speed in spite of its name: the walk time is the distance divided by it,
            // so the 10 units to the factory take 2 seconds.
            move_->_durationToWalk = 5.f;
            move_->_durationToRotate = 0.2f;
            move_->_animator = animator_;
            check_ = helper_->addComponent<HelperCheckTile>();
            check_->rayPointTransform = &eye->transform();
            // Splits the tests' towers in two: one at z 2.5 is in reach from the origin, one at z
            // 12 has to be walked to first.
            check_->distanceToAtack = 3.f;
            check_->layerOfTile = tileMask();
            attack_ = helper_->addComponent<HelperAutomaticAtack>();
            attack_->rateAutomaticAtack = o.rate;
            attack_->BombTemp = engine::TemplateRef("bomb");
            attack_->_animator = animator_;
            tag_ = helper_->addComponent<HelperPriceTag>();
            tag_->_helper = function_;
            tag_->_sign = world().createObject("Sign", &helper_->transform());
            tag_->_price = tag_->_sign->addComponent<engine::Text>();

            player_ = world().createObject("Player");
            // Stands well away from the helper; the tests call the trigger handlers themselves
            // instead of walking the player in.
            player_->transform().setPosition({0.f, 0.f, -30.f});
            player_->addComponent<Player>();
            playerCollider_ = player_->addComponent<engine::CapsuleCollider>();

            ui_ = make<UIManager>("UI");
            ui_->_uiActiveHelper = world().createObject("HelperPanel");
            ui_->_uiActiveHelper->setActive(false);
            ui_->_helperButton = make<engine::Button>("HelperButton");
            ui_->_priceText = make<engine::Text>("HelperPrice");
            ui_->_helperPrice = 50;
            ui_->_theHelper = function_;
        }
        world().step(kHelperStep);
    }

    void addBombs(int n) {
        for (int i = 0; i < n; ++i) bag_->AddTile(world().createObject("bagged"));
    }
    /// Steps `seconds` of game time, noting when a bomb left the bag.
    void runFor(float seconds) {
        // The end is taken from the world's clock, so consecutive calls add up: `runFor(0.99f)`
        // then `runFor(0.03f)` ends at 1.02 seconds.
        double end = world().clock().time() + seconds;
        // The half step absorbs rounding in the summed clock. For 0.99 seconds the loop runs 99
        // steps; without the margin, a clock a hair below the end would add a hundredth.
        while (world().clock().time() + kHelperStep / 2 < end) {
            int before = bag_->Count;
            world().step(kHelperStep);
            // A launch is recognised by the bag's count falling within one step, and is stamped
            // with the time after that step. A force is noted only if the thrown bomb still exists
            // and has an explosion, so `forces_` can be shorter than `launches_`.
            if (bag_->Count < before) {
                launches_.push_back(world().clock().time());
                if (engine::GameObject* bomb = projectil_->theBombAtack.get())
                    if (auto* explosion = bomb->getComponent<BombExplosion>()) forces_.push_back(explosion->BombForce());
            }
        }
    }
    // Calls the handler directly, so the panel can be checked at once, without a physics step.
    void playerEnters() { function_->onTriggerEnter(*playerCollider_); }
    void playerLeaves() { function_->onTriggerExit(*playerCollider_); }
    bool panelShown() const { return ui_->_uiActiveHelper->activeSelf(); }

    UpgradeManager* upgrades_ = nullptr;
    EconomyManager* economy_ = nullptr;
    // `build` sets this only for a stacked tower and `block_` only for the stackless box;
    // otherwise each keeps the value it had.
    Tower* tower_ = nullptr;
    engine::GameObject* block_ = nullptr;
    engine::GameObject* factory_ = nullptr;
    engine::GameObject* helper_ = nullptr;
    engine::Animator* animator_ = nullptr;
    Projectil* projectil_ = nullptr;
    BombBag* bag_ = nullptr;
    HelperFunction* function_ = nullptr;
    HelperMovement* move_ = nullptr;
    HelperCheckTile* check_ = nullptr;
    HelperAutomaticAtack* attack_ = nullptr;
    HelperPriceTag* tag_ = nullptr;
    engine::GameObject* player_ = nullptr;
    engine::Collider* playerCollider_ = nullptr;
    UIManager* ui_ = nullptr;
    // Launch times and forces pile up over all `runFor` calls of a test; `build` does not clear
    // them, even when a test builds a second scene.
    std::vector<double> launches_;
    std::vector<int> forces_;
};

TEST_F(HelperTest, LockedHelperOpensThePanelWithItsPriceAndAButtonPressableExactlyWhenTheMoneyCoversIt) {
    build({});
    ASSERT_FALSE(DataManager::HasData(SaveKeys::NpcIsHired));
    EXPECT_TRUE(function_->_isBlock) << "no saved hire: locked";
    // Tries both sides of the price of 50 and an empty purse. The money is set before each entry,
    // and the exit closes the panel so that the next round opens it anew.
    for (auto [money, pressable] : {std::pair{49, false}, {50, true}, {51, true}, {0, false}}) {
        SCOPED_TRACE(money);
        economy_->_money = money;
        playerEnters();
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(ui_->_priceText->text, "050");
        EXPECT_EQ(ui_->_helperButton->interactable, pressable);
        playerLeaves();
        EXPECT_FALSE(panelShown());
    }
    economy_->_money = 49;
    // Called directly, past the disabled button, to show that the purchase checks the money
    // itself.
    ui_->BuyHelper();
    EXPECT_EQ(economy_->_money, 49) << "refused: nothing taken";
    EXPECT_TRUE(function_->_isBlock);
    EXPECT_FALSE(DataManager::HasData(SaveKeys::NpcIsHired));
}

TEST_F(HelperTest, BuyingSavesTheMoneyWithTheHireClosesThePanelAndLeavesTheTriggerInert) {
    build({});
    EXPECT_TRUE(tag_->_sign->activeSelf());
    EXPECT_EQ(tag_->_price->text, "050") << "the sign over the locked helper shows the panel's price";
    economy_->_money = 80;
    playerEnters();
    ui_->BuyHelper();
    EXPECT_EQ(economy_->_money, 30);
    EXPECT_FALSE(function_->_isBlock);
    EXPECT_EQ(DataManager::LoadData<int>(SaveKeys::Money), 30) << "saved with the hire, not at the next save";
    ASSERT_TRUE(DataManager::HasData(SaveKeys::NpcIsHired));
    EXPECT_FALSE(DataManager::LoadData<bool>(SaveKeys::NpcIsHired)) << "the key holds the locked flag: false";
    EXPECT_FALSE(panelShown()) << "the purchase closes the panel";
    playerEnters();
    EXPECT_FALSE(panelShown()) << "a hired helper opens nothing";
    // Opened by hand, so that the exit has a panel it could close.
    ui_->_uiActiveHelper->setActive(true);
    playerLeaves();
    EXPECT_TRUE(panelShown()) << "nor closes it";
    world().step(kHelperStep);
    EXPECT_FALSE(tag_->_sign->activeSelf()) << "hired: no price sign";
    ui_->BuyHelper();
    EXPECT_EQ(economy_->_money, 30) << "a second press with too little money takes nothing";
}

TEST_F(HelperTest, TheHireIsKeptAcrossASceneLoadAndCancelledByALevelChange) {
    build({});
    // Hires without money or panel, and saves the hire, which the second component then reads.
    function_->ActiveHelper();
    // A level scene loaded anew reads the hire back.
    auto* again = make<HelperFunction>("HelperAgain");
    world().step(kHelperStep);
    EXPECT_FALSE(again->_isBlock);

    // Locks the helper again and saves that state: the key stays present but now holds true, so
    // its presence alone does not mean hired.
    LevelManager::OnLevelChanged.announce();
    EXPECT_TRUE(function_->_isBlock);
    EXPECT_TRUE(DataManager::LoadData<bool>(SaveKeys::NpcIsHired));
    auto* next = make<HelperFunction>("NextLevelHelper");
    world().step(kHelperStep);
    EXPECT_TRUE(next->_isBlock) << "the next level's helper starts locked";
}

TEST_F(HelperTest, AnEmptyBaggedHelperLeavesForTheFactoryOnlyAfterMoreThanOneSecond) {
    build({});
    function_->ActiveHelper();
    runFor(0.99f);
    EXPECT_FALSE(animator_->GetBool("move"));
    runFor(0.03f);
    EXPECT_TRUE(animator_->GetBool("move")) << "left after just over a second";
    runFor(0.5f);
    // A loose bound: at 5 units per second, half a second covers at most 2.5 of the 10 units, so
    // the helper is still on its way.
    EXPECT_LT(helper_->transform().position().x, -0.5f) << "walking towards the factory point";
    EXPECT_FALSE(function_->canGoToFabric);

    // With a bomb in the bag (and no tile anywhere) it never leaves.
    TearDown();
    SetUp();
    build({});
    function_->ActiveHelper();
    addBombs(1);
    runFor(3.f);
    EXPECT_FALSE(animator_->GetBool("move"));
    EXPECT_EQ(helper_->transform().position(), engine::Vec3(0.f));
}

TEST_F(HelperTest, ThrowsComeTwoRatesAndAFifthApartTheFirstARateAndAFifthAfterTheStart) {
    build({.towerZ = 2.5f, .rate = 1.f});
    addBombs(3);
    // The attack ran in the first frame with an empty bag and ended; the tile seen again starts it anew.
    check_->ClearReference();
    double start = world().clock().time();
    // With a rate of 1 the throws fall at about 1.2, 3.4 and 5.6 seconds, so six seconds hold all
    // three.
    runFor(6.f);
    ASSERT_EQ(launches_.size(), 3u);
    EXPECT_NEAR(launches_[0] - start, 1.2, 0.015);
    EXPECT_NEAR(launches_[1] - launches_[0], 2.2, 0.015);
    EXPECT_NEAR(launches_[2] - launches_[1], 2.2, 0.015);
    EXPECT_EQ(animator_->triggerCount("shot"), 3u);
}

TEST_F(HelperTest, BombsCarryTheFirstPowerEntryWhateverThePlayersUpgrade) {
    build({.towerZ = 2.5f});
    upgrades_->_levelBomb = 1;  // the player's bombs have power 6 now
    addBombs(2);
    check_->ClearReference();
    // Long enough for both throws, at about 1.2 and 3.4 seconds.
    runFor(4.f);
    EXPECT_EQ(forces_, (std::vector<int>{3, 3}));
}

TEST_F(HelperTest, AWalkLastsItsHorizontalDistanceOverTheSpeedAndKeepsTheHelpersHeight) {
    build({});
    helper_->transform().setPosition({0.f, 0.3f, 0.f});
    engine::GameObject* target = world().createObject("Target");
    target->transform().setPosition({6.f, 4.f, 8.f});  // 10 units away horizontally
    move_->ToTile(&target->transform());
    EXPECT_TRUE(animator_->GetBool("move"));
    // The target is 6 and 8 units away on the ground, so 10 units at speed 5 take 2 seconds: not
    // there at 1.95, there at 2.05. The target's height of 4 is ignored.
    runFor(1.95f);
    EXPECT_GT(glm::length(helper_->transform().position() - engine::Vec3(6.f, 0.3f, 8.f)), 1e-3f);
    runFor(0.1f);
    EXPECT_NEAR(glm::length(helper_->transform().position() - engine::Vec3(6.f, 0.3f, 8.f)), 0.f, 1e-4f);
    EXPECT_TRUE(animator_->GetBool("move")) << "no completion action: still \"moving\" on arrival";
    // The height of 9 drops out: 3 and 4 give a distance of 5, which at speed 5 takes 1 second.
    EXPECT_FLOAT_EQ(HelperMovement::WalkSeconds({0, 0, 0}, {3, 9, 4}, 5.f), 1.f);
}

TEST_F(HelperTest, ALoadedHelperWalksToTheNearestTowerStopsInReachThrowsAndWhenEmptyWalksOnPastTiles) {
    build({.towerZ = 12.f});
    function_->ActiveHelper();
    addBombs(1);
    runFor(3.f);
    float z = helper_->transform().position().z;
    // With a reach of 3 the helper must end between z 8.35 and z 11.35.
    EXPECT_GT(z, 12.f - 0.65f - check_->distanceToAtack) << "walked up to the tower";
    EXPECT_LT(z, 12.f - 0.65f) << "and stopped before walking into it";
    EXPECT_FALSE(animator_->GetBool("move"));
    runFor(2.f);
    EXPECT_EQ(launches_.size(), 1u);
    EXPECT_TRUE(animator_->GetBool("move")) << "bag empty: off to the factory again";
    EXPECT_LT(helper_->transform().position().x, -0.1f);

    // Empty, nothing stops its walk past a tile it sees.
    TearDown();
    SetUp();
    build({.towerZ = 2.5f});
    // Sets by hand what the look-ahead and the search would have found, a tower within reach, so
    // that only the empty bag can keep the helper walking.
    check_->tileMinDistance = &tower_->Tiles[0]->gameObject();
    function_->tile = &tower_->transform();
    move_->ToTile(&factory_->transform());
    runFor(0.1f);
    EXPECT_TRUE(animator_->GetBool("move"));
}

TEST_F(HelperTest, ARayHitWithoutAStackClearsTheTileAndStopsTheAttack) {
    build({.towerZ = 2.5f, .towerStacks = false});
    addBombs(2);
    engine::GameObject* top = world().createObject("SomeTop");
    check_->theTile = top;
    // Starts an attack on a tile set by hand, so that the stackless hit has both a tile to clear
    // and a running attack to stop.
    attack_->ResetAtack(check_->theTile);
    // Well past the 1.2 seconds at which an attack left running would have thrown.
    runFor(3.f);
    ASSERT_TRUE(check_->tileMinDistance) << "the ray did hit it";
    EXPECT_FALSE(check_->theTile);
    EXPECT_TRUE(attack_->canStartAtack);
    EXPECT_FALSE(projectil_->_targetPos);
    EXPECT_TRUE(launches_.empty()) << "the attack was stopped before its throw";
}

TEST_F(HelperTest, TheSameTopTileSeenAgainDoesNotRestartTheAttackAndAnotherOnlyOnceItReArmed) {
    build({.towerZ = 2.5f});
    addBombs(3);
    check_->ClearReference();
    double start = world().clock().time();
    // Stops short of the first throw at 1.2 seconds, so the attack is still under way when the
    // other tile is offered.
    runFor(1.f);  // seen every frame
    engine::GameObject* other = world().createObject("OtherTop");
    attack_->StartAtack(other);
    EXPECT_NE(check_->theTile.get(), other) << "not re-armed yet: ignored";
    runFor(0.3f);
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_NEAR(launches_[0] - start, 1.2, 0.015) << "not restarted by the frames that saw it again";
    // Now 2.4 seconds after the start: past the first throw and before the second, due at about
    // 3.4, so a new tile is accepted at once.
    runFor(1.1f);  // thrown and re-armed
    attack_->StartAtack(other);
    EXPECT_EQ(check_->theTile.get(), other);
}

}  // namespace

}  // namespace game
