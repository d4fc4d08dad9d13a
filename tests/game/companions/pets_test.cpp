// Animals: freeing (saved, flagged, put to work or sent to the safari), the start-up by the saved key and the
// level change, the wandering legs, walks of one duration, the pet's bag and the safari panel's swap.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "engine/time/clock.h"
#include "game/guidance/tutorial.h"
#include "game/resources/fragment_sell.h"
#include "game/world/level_manager.h"
#include "pet_fixture.h"

namespace game {

namespace {

using Orvel::Utilities::DataManager;

class PetsTest : public game_test::PetFixture {
protected:
    /// Walks the miner onto the animal and back away.
    void touch(PetFunction& pet) {
        moveMiner(pet.transform().position());
        run(2);
        moveMiner(kAway);
        run(2);
    }
};

TEST_F(PetsTest, FreeingSavesTheKeyHidesTheCageFlagsTheKindAndPutsTheFirstAnimalToWork) {
    PetFunction* pet = nullptr;
    build(5, [&] { pet = animal(MyType::Marten, {5.f, 0.15f, 5.f}); });
    EXPECT_TRUE(pet->_isBlock) << "without the key an animal is caged";
    EXPECT_TRUE(pet->_jaula->activeSelf());
    EXPECT_FALSE(safari_->_petAtWork);

    // The counter is hooked up after the build, so it counts what the touch causes and nothing
    // from start-up. The event is static and outlives this test, which is why the handler, holding
    // a reference to a local, is taken off again.
    int calls = 0;
    auto token = Tutorial::OnCallSafariTutorial.subscribe([&] { ++calls; });
    touch(*pet);
    Tutorial::OnCallSafariTutorial.unsubscribe(token);

    EXPECT_FALSE(pet->_isBlock);
    // The key's presence is checked first because LoadData<bool> also gives false for an absent
    // key. The stored false means "no longer caged": the key holds the blocked state, not the
    // hired one its name suggests.
    ASSERT_TRUE(DataManager::HasData(SaveKeys::AnimalIsHired));
    EXPECT_FALSE(DataManager::LoadData<bool>(SaveKeys::AnimalIsHired));
    EXPECT_FALSE(pet->_jaula->activeSelf());
    EXPECT_TRUE(safari_->_marten);
    EXPECT_FALSE(safari_->_bear || safari_->_skunk || safari_->_mole || safari_->_cardinal || safari_->_deer ||
                 safari_->_lemur || safari_->_toucan);
    EXPECT_EQ(entry(MyType::Marten)->_petScroll.get(), &pet->gameObject());
    EXPECT_EQ(safari_->_petAtWork.get(), &pet->gameObject());
    EXPECT_FALSE(pet->_inSafari);
    EXPECT_EQ(calls, 1) << "the safari tutorial is called while neither it nor the tutorial is complete";

    touch(*pet);
    EXPECT_EQ(calls, 1) << "a free animal is not freed again";
}

TEST_F(PetsTest, TheSafariTutorialIsCalledOnlyWhileNeitherItNorTheTutorialIsComplete) {
    struct Case {
        bool tutorialDone, safariDone;
        int calls;
    };
    build();
    for (Case c : {Case{false, false, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.tutorialDone << c.safariDone);
        // Both flags are static and keep their values from one pass to the next, so each case sets
        // the pair in full.
        Tutorial::HasTutorialComplete = c.tutorialDone;
        Tutorial::CompleteSafariTutorial = c.safariDone;
        PetFunction* pet = animal(MyType::Deer, {5.f, 0.15f, 5.f});
        run(1);
        int calls = 0;
        auto token = Tutorial::OnCallSafariTutorial.subscribe([&] { ++calls; });
        touch(*pet);
        Tutorial::OnCallSafariTutorial.unsubscribe(token);
        EXPECT_EQ(calls, c.calls);
        EXPECT_FALSE(pet->_isBlock) << "freed all the same";
        // Destruction is completed by running a frame, so one is run before the next case puts its
        // deer on the same spot.
        world().destroy(pet->gameObject());
        run(1);
    }
}

TEST_F(PetsTest, ASecondAnimalFreedWhileOneWorksGoesToARandomWaypointAndWanders) {
    PetFunction *first = nullptr, *second = nullptr;
    build(5, [&] {
        first = animal(MyType::Bear, {5.f, 0.15f, 5.f});
        second = animal(MyType::Toucan, {-5.f, 0.15f, 5.f});
    });
    // The order of the touches decides the roles: the first animal finds nobody at work and takes
    // the place, the second finds it taken and is sent to the safari.
    touch(*first);
    touch(*second);
    EXPECT_EQ(safari_->_petAtWork.get(), &first->gameObject()) << "the one at work keeps working";
    EXPECT_TRUE(second->_inSafari);
    EXPECT_TRUE(onWaypoint(*second, 0.6f)) << "put on a waypoint, a few frames into its first leg";
    EXPECT_NEAR(second->transform().position().y, 0.15f, 1e-4f) << "at its own height";
    EXPECT_TRUE(second->collider()->enabled()) << "sending to the safari leaves the collider alone";
    EXPECT_TRUE(safari_->_toucan);
    EXPECT_EQ(entry(MyType::Toucan)->_petScroll.get(), &second->gameObject());

    // Positions are sampled once a second and rounded to whole units, so an animal standing still
    // keeps adding the same pair. With legs of two or three seconds, 40 samples span at least 13
    // legs, plenty for a second spot to turn up.
    std::set<std::pair<int, int>> visited;
    for (int i = 0; i < 40; ++i) {
        seconds(1.f);
        engine::Vec3 p = second->transform().position();
        visited.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
    }
    EXPECT_GE(visited.size(), 2u) << "it walks between waypoints";
}

TEST_F(PetsTest, WanderingLegsLastTwoOrThreeWholeSeconds) {
    PetFunction* pet = nullptr;
    build(5, [&] { pet = animal(MyType::Lemur, {-5.f, 0.15f, 5.f}); });
    // The block is lifted by hand, so the animal wanders without the miner's touch, which would
    // have put it to work. The log is then emptied to drop the lines of the set-up.
    pet->_isBlock = false;
    log_.clear();
    pet->SetPetToSafari();
    double legStart = engine::Time::time();
    std::set<int> lengths;
    for (int frame = 0; frame < 3000; ++frame) {
        // The log's length is taken before each frame, so the inner loop looks at that frame's new
        // lines and no line is measured twice. A line logged during SetPetToSafari itself lies
        // before this mark and cannot pass for the end of a leg.
        std::size_t before = log_.lines().size();
        run(1);
        double now = engine::Time::time();
        for (std::size_t i = before; i < log_.lines().size(); ++i) {
            if (log_.lines()[i] != "frag") continue;  // each leg starts with its walk
            double length = now - legStart;
            // A leg's end is noticed only after the frame it falls in, so the measured length can
            // be off by about a frame. The tolerance of one and a half steps allows for that and
            // is still far too small to hide a fraction of a second.
            EXPECT_NEAR(length, std::round(length), kStep * 1.5) << "a whole number of seconds";
            lengths.insert(static_cast<int>(std::lround(length)));
            legStart = now;
        }
    }
    EXPECT_EQ(lengths, (std::set<int>{2, 3}));
}

TEST_F(PetsTest, EveryWalkLastsItsDurationWhateverItsLength) {
    PetFunction* pet = nullptr;
    build(5, [&] { pet = animal(MyType::Mole, {0.f, 0.15f, 0.f}); });
    // The duration is fixed, so the speed follows from the distance: 1 unit in 1.5 s is about 0.67
    // units a second, 12 units in 1.5 s is 8. A walk at constant speed would fail one of the two
    // passes.
    for (float distance : {1.f, 12.f}) {
        SCOPED_TRACE(distance);
        pet->transform().setPosition({0.f, 0.15f, 0.f});
        engine::Transform& target = world().createObject("Fragment")->transform();
        // The target is at height 0.6 and the animal at 0.15. The height check below therefore
        // shows that the walk takes x and z from the target but not y.
        target.setPosition({distance, 0.6f, 0.f});
        pet->movement()->ToFrag(target);
        seconds(1.2f);
        EXPECT_LT(pet->transform().position().x, distance - 1e-3f) << "still on the way";
        // 1.2 s and 0.32 s make 1.52 s, just past the end of the walk.
        seconds(0.32f);
        EXPECT_NEAR(pet->transform().position().x, distance, 1e-4f) << "there after 1.5 s";
        EXPECT_NEAR(pet->transform().position().y, 0.15f, 1e-5f) << "at its own height";
        pet->movement()->PauseAllTween();
    }
}

TEST_F(PetsTest, ThePetBagStacksItemsFourTenthsApartAndCountsItsOpenPlaces) {
    PetFunction* pet = nullptr;
    build(5, [&] { pet = animal(MyType::Skunk, {0.f, 0.15f, 0.f}, 3); });
    PetRockBag& bag = *pet->rockBag();
    EXPECT_EQ(bag.SpaceInBag, 3);
    EXPECT_EQ(bag.OpenSpacesInBag, 3);
    bag.RemoveTile(salePoint_);
    EXPECT_EQ(bag.OpenSpacesInBag, 3) << "taking from an empty bag changes nothing";

    // Four prices meet three places: 4, 5 and 6 go in, and 7 is refused. That is why the item on
    // top is worth 6 when it is taken below.
    for (int price : {4, 5, 6, 7}) bag.AddTile(engine::TemplateRef("fragment_item"), price, nullptr);
    ASSERT_EQ(bag.Count, 3) << "a full bag adds nothing";
    // AddTile raises Count but leaves OpenSpacesInBag alone, while RemoveTile lowers the one and
    // raises the other. No place was promised before these adds, so one take brings the open
    // places from 3 to 4, above SpaceInBag.
    EXPECT_EQ(bag.OpenSpacesInBag, 3) << "adding leaves the open places to the fragments that promise them";
    const float heights[] = {0.f, 0.4f, 0.8f};
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* item = bag.localBag[i].get();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->transform().parent(), bag.BagTransform.get());
        EXPECT_NEAR(item->transform().localPosition().y, heights[i], 1e-5f);
    }

    engine::GameObject* top = bag.localBag[2].get();
    bag.RemoveTile(salePoint_);
    EXPECT_EQ(bag.Count, 2);
    EXPECT_EQ(bag.OpenSpacesInBag, 4) << "each take gives one place back";
    EXPECT_EQ(top->transform().parent(), nullptr);
    EXPECT_EQ(top->getComponent<FragmentSell>()->PointToGo().get(), salePoint_);
    EXPECT_EQ(top->getComponent<FragmentSell>()->ReturnValue(), 6) << "the newest goes first";
}

TEST_F(PetsTest, ChangePetHelperSwapsThePetAtWorkAndWorksWithNobodyAtWork) {
    PetFunction *first = nullptr, *second = nullptr;
    build(5, [&] {
        first = animal(MyType::Cardinal, {5.f, 0.15f, 5.f});
        second = animal(MyType::Deer, {-5.f, 0.15f, 5.f});
    });
    touch(*first);
    touch(*second);
    ASSERT_TRUE(second->_inSafari);

    // The entry's animal is brought to the middle, x and z 0, at its own height, and the one that
    // was working takes its turn on a waypoint.
    entry(MyType::Deer)->ChangePetHelper();
    EXPECT_EQ(safari_->_petAtWork.get(), &second->gameObject());
    EXPECT_FALSE(second->_inSafari);
    EXPECT_NEAR(second->transform().position().x, 0.f, 1e-5f);
    EXPECT_NEAR(second->transform().position().z, 0.f, 1e-5f);
    EXPECT_NEAR(second->transform().position().y, 0.15f, 1e-5f);
    EXPECT_TRUE(first->_inSafari);
    EXPECT_TRUE(onWaypoint(*first));

    // With the place empty there is no animal to send away. The second animal, left working by the
    // swap above, therefore keeps _inSafari false although it no longer holds the place.
    safari_->_petAtWork = nullptr;
    entry(MyType::Cardinal)->ChangePetHelper();
    EXPECT_EQ(safari_->_petAtWork.get(), &first->gameObject()) << "with nobody at work the entry's animal starts";
    EXPECT_FALSE(first->_inSafari);
    EXPECT_TRUE(second->_inSafari == false) << "and nobody else is moved";
}

TEST_F(PetsTest, AFreedLevelStartsWithItsAnimalAtWorkAndALevelChangeCagesItAgain) {
    // The key has to be saved before the build, since the animal reads it when it starts. False
    // stands for freed, so no touch is needed.
    DataManager::SaveData(SaveKeys::AnimalIsHired, false);
    PetFunction* pet = nullptr;
    build(5, [&] { pet = animal(MyType::Bear, {5.f, 0.15f, 5.f}); });
    EXPECT_FALSE(pet->_isBlock);
    EXPECT_FALSE(pet->_jaula->activeSelf());
    EXPECT_TRUE(pet->collider()->enabled());
    EXPECT_EQ(safari_->_petAtWork.get(), &pet->gameObject());

    // The level change blocks the animal and also writes true under the key, so that an animal
    // starting later reads itself as caged.
    LevelManager::OnLevelChanged.announce();
    EXPECT_TRUE(pet->_isBlock);
    EXPECT_TRUE(DataManager::LoadData<bool>(SaveKeys::AnimalIsHired));
}

}  // namespace

}  // namespace game
