/*
 * Exercises a bomb factory that loads a character standing in its trigger volume. On entry the
 * factory counts the free places in that character's bag, then makes one bomb per interval up to
 * that count, and the bombs fly to the bag. The fixture drives the world through step(), which
 * also notes every new bomb and the time it appeared, so tests must advance time through step() or
 * the helpers built on it. The count belongs to the visit: re-entry counts afresh and a second
 * character gets its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/economy/upgrade_manager.h"
#include "game/guidance/tutorial.h"
#include "game/resources/bomb_bag.h"
#include "game/resources/bomb_from_fabric.h"
#include "game/resources/fabric_bomb.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

constexpr float kStep = 0.02f;
const engine::Vec3 kOutside{10.f, 0.f, 0.f};
const engine::Vec3 kInside{0.f, 0.f, 0.f};

/// A factory volume at the origin making "factory_bomb" copies every 0.5 s, and a character with a bomb bag.
class FactoryTest : public game_test::GameFixture {
protected:
    void build(int capacity, int alreadyInBag) {
        {
            engine::World::Batch batch(world());
            make<UpgradeManager>("Upgrades")->setValueLists({1}, {capacity}, {1});

            engine::GameObject* factory = world().createObject("Factory");
            auto* volume = factory->addComponent<engine::BoxCollider>();
            volume->setSize({4.f, 2.f, 4.f});
            volume->setIsTrigger(true);
            fabric_ = factory->addComponent<FabricBomb>();
            fabric_->KitBomb = {engine::TemplateRef("no_such_bomb"), engine::TemplateRef("factory_bomb")};
            fabric_->TimeRate = 0.5f;
            engine::GameObject* spawn = world().createObject("SpawnPoint", &factory->transform());
            spawn->transform().setLocalPosition({0.f, 1.f, 1.5f});
            fabric_->_spawnBombPoint = &spawn->transform();

            character_ = world().createObject("Player");
            character_->transform().setPosition(kOutside);
            character_->addComponent<engine::CapsuleCollider>();
            character_->addComponent<engine::Rigidbody>()->setIsKinematic(true);
            engine::GameObject* stack = world().createObject("BombStack", &character_->transform());
            stack->transform().setLocalPosition({0.f, 1.2f, -0.4f});
            bag_ = character_->addComponent<BombBag>();
            bag_->BagTransform = &stack->transform();
        }
        // The bag learns its capacity in this step, so it has to come before any AddTile.
        step();
        // Plain objects without BombFromFabric, so they take up places but never enter made_.
        for (int i = 0; i < alreadyInBag; ++i) bag_->AddTile(world().createObject("bagged"));
    }
    void step() {
        world().step(kStep);
        for (BombFromFabric* b : world().findAll<BombFromFabric>()) {
            bool seen = false;
            // made_ holds Refs, so a bomb destroyed later keeps its entry and the totals do not
            // shrink.
            for (auto& m : made_) seen |= m.get() == b;
            if (!seen) {
                made_.emplace_back(b);
                madeAt_.push_back(world().clock().time());
            }
        }
    }
    void stay(float seconds) {
        // The added half rounds to the nearest step: 0.7 s at 0.02 gives 35 even if the float
        // quotient falls just short of it.
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) step();
    }
    /// Walks in and returns the time of the step in which the factory sees the entry.
    double enter() {
        character_->transform().setPosition(kInside);
        step();
        return world().clock().time();
    }
    void leave() {
        character_->transform().setPosition(kOutside);
        step();
    }

    FabricBomb* fabric_ = nullptr;
    engine::GameObject* character_ = nullptr;
    BombBag* bag_ = nullptr;
    std::vector<engine::Ref<BombFromFabric>> made_;
    // Runs parallel to made_: entry i is the clock time after the step in which bomb i was first
    // seen.
    std::vector<double> madeAt_;
};

TEST_F(FactoryTest, AFullBagGetsNoBombHoweverLongItStays) {
    // Capacity 2 with 2 already inside leaves no free place on entry.
    build(2, 2);
    enter();
    stay(5.f);
    EXPECT_TRUE(made_.empty());
    EXPECT_EQ(bag_->Count, 2);
    EXPECT_GT(fabric_->Timer, 4.f) << "the timer keeps running while nothing is made";
}

TEST_F(FactoryTest, ThreeFreePlacesGiveThreeBombsOneEveryIntervalStackedInTheBag) {
    build(5, 2);
    double entered = enter();
    // Five seconds would do for ten bombs, so stopping at three is due to the count and not to
    // time.
    stay(5.f);
    ASSERT_EQ(made_.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(madeAt_[i] - entered, 0.5 * (i + 1), 0.03) << "bomb " << i << ": the first after one interval";
    EXPECT_EQ(bag_->Count, 5) << "every bomb flew to the bag";
    for (auto& b : made_) {
        ASSERT_TRUE(b);
        EXPECT_FALSE(b->Flying());
        EXPECT_EQ(b->transform().parent(), bag_->BagTransform.get());
    }
    // Slots 0 and 1 were taken before, so the three bombs fill 2 to 4 and the last lies at 1.6.
    EXPECT_FLOAT_EQ(made_[2]->transform().localPosition().y, 4 * 0.4f) << "on top of the stack";
}

TEST_F(FactoryTest, ReEntryRecountsFromTheBagAndTheBagDestroysWhatNoLongerFits) {
    build(5, 0);
    enter();
    while (made_.size() < 2) step();
    ASSERT_EQ(bag_->Count, 1) << "the first bomb has arrived, the second is on its way";
    leave();
    double reentered = enter();
    stay(4.f);
    // Four places counted on re-entry (the bomb in flight is not in the bag yet): six bombs for five places.
    ASSERT_EQ(made_.size(), 6u);
    EXPECT_NEAR(madeAt_[2] - reentered, 0.5, 0.03) << "the interval starts again from the entry";
    EXPECT_EQ(bag_->Count, 5);
    // made_ still lists six, whereas findAll sees only the bombs that exist.
    EXPECT_EQ(world().findAll<BombFromFabric>().size(), 5u) << "the one that found the bag full is gone";
}

TEST_F(FactoryTest, OnlyTheFirstBombMadeAtTheFactoryStepAdvancesTheTutorial) {
    struct Case {
        int step;
        bool complete;
        int announcements;
    } cases[] = {{1, false, 1}, {0, false, 0}, {2, false, 0}, {1, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << (c.complete ? ", tutorial complete" : ""));
        // gtest renews the fixture once per test, so each case does it by hand and also clears the
        // two records, which SetUp leaves as they are.
        TearDown();
        SetUp();
        made_.clear();
        madeAt_.clear();
        Tutorial::CurrentStep = c.step;
        Tutorial::HasTutorialComplete = c.complete;
        int heard = 0;
        auto token = Tutorial::OnCallTutorialStep.subscribe([&] {
            ++heard;
            // From step 1 the first bomb moves it to 2, so the other four bombs find a different
            // step and announce nothing.
            Tutorial::CurrentStep += 1;  // what the tutorial does when it hears its step was done
        });
        build(5, 0);
        enter();
        stay(3.f);
        // The handler refers to a local of this pass, so it must be gone before that local is.
        Tutorial::OnCallTutorialStep.unsubscribe(token);
        EXPECT_EQ(made_.size(), 5u);
        EXPECT_EQ(heard, c.announcements);
    }
}

}  // namespace

namespace {

TEST_F(FactoryTest, ASecondCharacterComingInLeavesTheFirstOnesBombsToIt) {
    build(5, 2);
    enter();
    stay(0.7f);  // the first of its three bombs is made
    // A second character with its own bag (the helper, say) walks in while the first one is loading.
    engine::GameObject* second = world().createObject("Helper");
    second->transform().setPosition(kOutside);
    auto* trigger = second->addComponent<engine::SphereCollider>();
    trigger->setIsTrigger(true);
    auto* secondBag = second->addComponent<BombBag>();
    secondBag->BagTransform = &second->transform();
    // Lets the new bag start and take its capacity of 5 while its owner is still outside.
    step();
    second->transform().setPosition(kInside);
    stay(4.f);
    EXPECT_EQ(bag_->Count, 5) << "the first bag still gets the three its visit counted";
    EXPECT_EQ(secondBag->Count, 5) << "and the second its own five, not a share of the first's";
    // Three for the first visit and five for the second.
    EXPECT_EQ(made_.size(), 8u);
}

}  // namespace

}  // namespace game
