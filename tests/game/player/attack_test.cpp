/*
 * Runs the automatic attack in steps of 0.01 s and checks when bombs leave the bag, what they are
 * and at what they are aimed. CheckTile finds the tile in front, AutomaticAtack runs the cycle,
 * and Projectil throws a bomb taken from BombBag. Tests call build(), usually clear the tile
 * reference to start a new cycle with a filled bag, then use runFor(), which records launches. At
 * rate 0.5 the throw starts at 0.75 s, the bomb leaves at 1.05 s, the character is released at
 * 1.55 s and the next bomb leaves at 2.6 s.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/player/automatic_atack.h"
#include "game/player/bomb_explosion.h"
#include "game/player/check_tile.h"
#include "game/player/mining_scene.h"
#include "game/player/player.h"
#include "game/player/projectil.h"
#include "game/resources/bomb_bag.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using namespace game_test;

// Well below the 0.025 s tolerance of the timing checks.
constexpr float kAttackStep = 0.01f;

/// The player character with everything the attack uses, facing +z at the origin, and a tower in front of it.
class AttackTest : public GameFixture {
protected:
    // Clears the records first, as some tests build more than once. The default tile has so much
    // durability that it outlasts any attack here.
    void build(float rate, int bombs, std::vector<int> towerTiles = {1000000}, float towerZ = 2.f) {
        cycleStart_.reset();
        launches_.clear();
        thrown_.clear();
        {
            engine::World::Batch batch(world());
            // The first list is the bomb power by level: 3 at level 0, 6 at level 1.
            upgrades_ = buildManagers(world(), {3, 6}, {10});
            if (!towerTiles.empty()) tower_ = buildStack(world(), "tower", {0.f, 0.f, towerZ}, towerTiles);
            player_ = world().createObject("Player");
            engine::GameObject* eye = world().createObject("Eye", &player_->transform());
            eye->transform().setLocalPosition({0.f, 0.5f, 0.f});
            animator_ = player_->addComponent<engine::Animator>();
            character_ = player_->addComponent<Player>();
            projectil_ = player_->addComponent<Projectil>();
            projectil_->_firePoint = &eye->transform();
            bag_ = player_->addComponent<BombBag>();
            bag_->BagTransform = &player_->transform();
            check_ = player_->addComponent<CheckTile>();
            check_->rayPointTransform = &eye->transform();
            check_->distanceToAtack = 4.f;
            check_->layerOfTile = tileMask();
            attack_ = player_->addComponent<AutomaticAtack>();
            attack_->rateAutomaticAtack = rate;
            attack_->BombTemp = engine::TemplateRef("bomb");
            attack_->_animator = animator_;
        }
        world().step(kAttackStep);  // everything starts; the look-ahead runs its first frame
        // Bombs are added after the first frame, so the cycle that frame may start finds an empty
        // bag.
        for (int i = 0; i < bombs; ++i) bag_->AddTile(world().createObject("bagged"));
    }

    /// Steps until `seconds` of game time have passed, noting the time of every launch (a bomb leaving the bag).
    void runFor(float seconds) {
        double end = world().clock().time() + seconds;
        // The half step of slack keeps rounding in the clock from adding a frame: runFor(0.01f)
        // makes exactly one step.
        while (world().clock().time() + kAttackStep / 2 < end) {
            int before = bag_->Count;
            world().step(kAttackStep);
            // A launch is recognised by the bag's count falling during a frame, so a throw that
            // makes no bomb is not recorded.
            if (bag_->Count < before) {
                launches_.push_back(world().clock().time());
                Launch launch;
                // Name and forces are copied in the frame of the launch, because the bomb may be
                // gone by the time a test looks.
                if (engine::GameObject* bomb = projectil_->theBombAtack.get()) {
                    launch.name = bomb->name();
                    for (BombExplosion* b : bomb->getComponentsInChildren<BombExplosion>())
                        launch.forces.push_back(b->BombForce());
                }
                thrown_.push_back(launch);
            }
            // Only the first frame with a cycle under way is kept; later cycles do not move it.
            if (!cycleStart_ && !attack_->canStartAtack) cycleStart_ = world().clock().time();
        }
    }
    std::uint64_t shots() const { return animator_->triggerCount("shot"); }

    UpgradeManager* upgrades_ = nullptr;
    Tower* tower_ = nullptr;
    engine::GameObject* player_ = nullptr;
    engine::Animator* animator_ = nullptr;
    Player* character_ = nullptr;
    Projectil* projectil_ = nullptr;
    BombBag* bag_ = nullptr;
    CheckTile* check_ = nullptr;
    AutomaticAtack* attack_ = nullptr;
    std::optional<double> cycleStart_;
    std::vector<double> launches_;
    /// What each launch threw: the bomb's name and the force of each of its bombs, as they left.
    struct Launch {
        std::string name;
        std::vector<int> forces;
    };
    std::vector<Launch> thrown_;
};

TEST_F(AttackTest, BombsLeaveAfterTheWindUpAndThenEveryTwoRatesAndAHalf) {
    for (float rate : {0.5f, 1.2f}) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        // Repeating the fixture's teardown and setup by hand gives each rate a new world within
        // one test.
        TearDown();
        SetUp();
        build(rate, 3);
        // The cycle ran in the first frame with the tile in front, when the bag was still empty; looking away
        // and back restarts it.
        check_->ClearReference();
        // Three full cycles and a margin. At rate 0.5 a cycle is 2 * 0.5 + 0.55 = 1.55 s, so this
        // runs 4.85 s and the last launch is due at 4.15 s.
        runFor(3 * (2 * rate + 0.55f) + 0.2f);
        ASSERT_EQ(launches_.size(), 3u);
        ASSERT_TRUE(cycleStart_);
        // The first launch comes after a 0.75 s wind-up and the rate less 0.2 s: 1.05 s at rate
        // 0.5, 1.75 s at rate 1.2.
        EXPECT_NEAR(launches_[0] - *cycleStart_, 0.75 + rate - 0.2, 0.025);
        EXPECT_NEAR(launches_[1] - launches_[0], 2 * rate + 0.55, 0.025);
        EXPECT_NEAR(launches_[2] - launches_[1], 2 * rate + 0.55, 0.025);
        EXPECT_EQ(shots(), 3u);
        EXPECT_EQ(bag_->Count, 0);
    }
}

TEST_F(AttackTest, TheCharacterIsHeldFromTheThrowUntilARateAfterTheLaunch) {
    build(0.5f, 2);
    check_->ClearReference();
    double start = world().clock().time();
    auto at = [&](double t) {
        // Runs up to a time counted from the start, so rounding does not add up from call to call;
        // the times must be asked for in rising order.
        runFor(static_cast<float>(start + t - world().clock().time()));
        return character_->_canMove;
    };
    EXPECT_TRUE(at(0.7)) << "free during the wind-up";
    EXPECT_FALSE(at(0.8)) << "held once the throw starts";
    EXPECT_FALSE(at(1.5)) << "still held after the launch at 1.05";
    EXPECT_TRUE(at(1.6)) << "released a rate after the launch";
    EXPECT_TRUE(attack_->canStartAtack) << "from the first release on, a new start is allowed";
}

TEST_F(AttackTest, AnEmptyBagEndsTheCycleAtOnce) {
    build(0.5f, 0);
    runFor(3.f);
    EXPECT_EQ(shots(), 0u) << "no animation";
    EXPECT_TRUE(launches_.empty());
    EXPECT_TRUE(character_->_canMove);
    EXPECT_TRUE(attack_->canStartAtack);
}

TEST_F(AttackTest, AfterTheLastBombTheCycleEnds) {
    build(0.5f, 1);
    check_->ClearReference();
    // Long enough for the flight of the bomb and for further launches, had the cycle not ended.
    runFor(6.f);
    EXPECT_EQ(launches_.size(), 1u);
    EXPECT_EQ(shots(), 1u) << "the check after the release finds the bag empty";
    EXPECT_TRUE(character_->_canMove);
    EXPECT_EQ(tileOf(*tower_, 0).ReturnAtualDurability(), 1000000 - 3) << "the bomb flew its arc into the tower";
}

TEST_F(AttackTest, TheNormalBombGetsTheBombPowerAtTheMomentOfTheLaunch) {
    build(0.5f, 1);
    check_->ClearReference();
    // 0.9 s lies between the start of the throw at 0.75 s and the launch at 1.05 s, so a power
    // read too early would give 3.
    runFor(0.9f);
    upgrades_->_levelBomb = 1;  // bought during the throw
    runFor(0.4f);
    ASSERT_EQ(thrown_.size(), 1u);
    EXPECT_EQ(thrown_[0].forces, std::vector<int>{6});
}

TEST_F(AttackTest, AOneThrowPowerUpIsUsedByExactlyOneLaunch) {
    build(0.5f, 2);
    check_->ClearReference();
    attack_->ChangePowerUpState(true, engine::TemplateRef("double_bomb"), false, 0.f);
    // Covers the launches at 1.05 s and 2.6 s.
    runFor(4.f);
    ASSERT_EQ(thrown_.size(), 2u);
    EXPECT_EQ(thrown_[0].name, "DoubleBomb");
    EXPECT_EQ(thrown_[0].forces, (std::vector<int>{6, 6})) << "bomb power 3 times the template's multiplier 2";
    EXPECT_EQ(thrown_[1].name, "Bomb") << "the next launch throws the normal bomb";
    EXPECT_EQ(thrown_[1].forces, std::vector<int>{3}) << "at the current power";
    EXPECT_FALSE(attack_->_getAPowerUp);
}

TEST_F(AttackTest, ALaunchThatMakesNoBombTakesNoBombFromTheBag) {
    struct Case {
        const char* what;
        bool timed;
        // The 1.5 s timer outlasts the launch at 1.05 s and ends before the one at 2.6 s, so only
        // the first attempt lacks a template.
        float seconds;
    } cases[] = {{"one throw", false, 0.f}, {"timed, ending before the second launch", true, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        build(0.5f, 2);
        check_->ClearReference();
        attack_->ChangePowerUpState(true, engine::TemplateRef(), c.timed, c.seconds);
        runFor(1.2f);
        EXPECT_EQ(bag_->Count, 2) << "the first launch had no template to spawn";
        EXPECT_EQ(shots(), 1u);
        // Up to 5.2 s in total: the bombs leave on the second and third attempts, at about 2.6 s
        // and 4.15 s.
        runFor(4.f);
        ASSERT_EQ(thrown_.size(), 2u) << "both bombs still leave, as normal bombs";
        EXPECT_EQ(thrown_[0].name, "Bomb");
        EXPECT_EQ(thrown_[1].name, "Bomb");
        EXPECT_FALSE(attack_->_getAPowerUp);
    }
}

TEST_F(AttackTest, TimedPowerUpsEndByTheirTimerOnly) {
    // With no bombs in the bag no launch can use up a power-up, so what ends it here is the timer.
    build(0.5f, 0);
    attack_->ChangePowerUpState(true, engine::TemplateRef("double_bomb"), true, 0.f);
    runFor(kAttackStep);
    EXPECT_FALSE(attack_->_getAPowerUp) << "a timed power-up of 0 s ends on the next frame";
    EXPECT_FALSE(attack_->PowerUpBomb);

    attack_->ChangePowerUpState(true, engine::TemplateRef("double_bomb"), true, 1.f);
    runFor(0.5f);
    EXPECT_TRUE(attack_->_getAPowerUp);
    EXPECT_NEAR(attack_->_powerUpTime, 0.5f, 0.02f);
    // A one-throw power-up picked up meanwhile: the timer runs on but no longer ends it.
    attack_->ChangePowerUpState(true, engine::TemplateRef("triple_bomb"), false, 0.f);
    // Half a second was left on the timer, so it runs out within this second.
    runFor(1.f);
    EXPECT_LE(attack_->_powerUpTime, 0.f);
    EXPECT_TRUE(attack_->_getAPowerUp);
    EXPECT_EQ(attack_->PowerUpBomb.name(), "triple_bomb");
}

class TargetingTest : public AttackTest {};

TEST_F(TargetingTest, TheNearerOfTwoStacksInFrontIsAttackedFromItsTop) {
    Tower* far;
    {
        engine::World::Batch batch(world());
        // Built before the nearer stack and within the reach of 4, so neither creation order nor
        // distance limit can explain the choice.
        far = buildStack(world(), "far", {0.f, 0.f, 3.5f}, {1});
    }
    build(0.5f, 1, {1, 1, 1}, 2.f);
    check_->ClearReference();
    runFor(2 * kAttackStep);
    // Tiles count from the bottom, so index 2 is the top of three.
    EXPECT_EQ(check_->LocalAtack().get(), &tileOf(*tower_, 2).gameObject()) << "the top of the nearer stack";
    EXPECT_EQ(projectil_->_targetPos.get(), &tileOf(*tower_, 2).transform());
    EXPECT_NE(check_->LocalAtack().get(), &tileOf(*far, 0).gameObject());
}

TEST_F(TargetingTest, WithNothingInReachTheCharacterIsFreedEveryFrame) {
    build(0.5f, 3, {5}, 9.f);  // beyond distanceToAtack
    // Set by hand, so that the release seen after one frame must come from the attack code.
    character_->_canMove = false;
    runFor(kAttackStep);
    EXPECT_TRUE(character_->_canMove);
    EXPECT_FALSE(check_->LocalAtack());
    EXPECT_TRUE(attack_->canStartAtack);
    runFor(3.f);
    EXPECT_TRUE(launches_.empty());
}

TEST_F(TargetingTest, LosingTheTileBeforeTheLaunchThrowsNothing) {
    struct Case {
        const char* how;
        bool walkAway;
    } cases[] = {{"walking away during the wind-up", true}, {"the tile breaking before the launch", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TearDown();
        SetUp();
        // A single tile, so breaking it leaves nothing to move on to.
        build(0.5f, 3, {1000});
        check_->ClearReference();
        // Inside the 0.75 s wind-up, before the throw animation, which is why no shot is expected
        // either.
        runFor(0.4f);
        ASSERT_FALSE(attack_->canStartAtack) << "the cycle is under way";
        if (c.walkAway)
            player_->transform().setRotation(engine::lookRotation({1.f, 0.f, 0.f}));
        else
            tileOf(*tower_, 0).LostDurability(1000);
        runFor(3.f);
        EXPECT_TRUE(launches_.empty());
        EXPECT_EQ(shots(), 0u);
        EXPECT_TRUE(character_->_canMove);
        EXPECT_EQ(bag_->Count, 3);
    }
}

TEST_F(TargetingTest, TheAttackMovesOnToTheNextTopWhenItsTileBreaks) {
    build(0.5f, 4, {1000, 1000});
    check_->ClearReference();
    // The launch is at 1.05 s and the release at 1.55 s; the next launch, at 2.6 s, is still to
    // come.
    runFor(1.7f);  // one launch, then the release
    ASSERT_EQ(launches_.size(), 1u);
    engine::GameObject* below = &tileOf(*tower_, 0).gameObject();
    tileOf(*tower_, 1).LostDurability(1000);
    runFor(2 * kAttackStep);
    EXPECT_EQ(check_->LocalAtack().get(), below);
    EXPECT_EQ(projectil_->_targetPos.get(), &below->transform());
}

}  // namespace

}  // namespace game
