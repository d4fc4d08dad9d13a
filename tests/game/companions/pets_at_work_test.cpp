// The pet at work with the fragments and the sale area: the whole round from a lying fragment to a coin, the
// choice between the player's bag and the pet's, the stay rule, the interruption by each fragment the player
// collects, the emptying at the sale area, and a fragment that reaches a full pet bag.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/data/template.h"
#include "game/resources/money_properties.h"
#include "game/resources/sale_upgrade.h"
#include "game/resources/spawn_manager_base.h"
#include "game/resources/tile_frag.h"
#include "game/resources/tile_frag_movement.h"
#include "pet_fixture.h"

namespace game {

namespace {

class PetsAtWorkTest : public game_test::PetFixture {
protected:
    /// A red fragment pool, the content's sale area at the fixture's sale point and one free animal (not yet at
    /// work) at `petAt`, with a bag of `petSpace` places; the miner's bag has `playerSpace` places.
    void buildWork(engine::Vec3 petAt, int petSpace = 3, int playerSpace = 5) {
        build(playerSpace, [&] {
            red_ = make<SpawnManagerBase>("RedPool");
            red_->transform().setPosition({0.f, -3.f, 0.f});
            red_->_tileFragPrefab = engine::TemplateRef("fragment_red");
            sale_ = engine::instantiate(engine::TemplateRef("sale_area"), salePoint_->position(),
                                        engine::identityQuat())
                        ->getComponent<SaleUpgrade>();
            pet_ = animal(MyType::Bear, petAt, petSpace);
            pet_->_isBlock = false;
        });
        pet_->_isBlock = false;  // the start-up read the (absent) key
        pet_->_jaula->setActive(false);
    }
    /// A fragment hopped out of a tile at `tile` and lying (a second later).
    TileFrag* lyingFragment(engine::Vec3 tile) {
        std::vector<TileFrag*> before = world().findAll<TileFrag>();
        engine::GameObject* spot = world().createObject("spot");
        spot->transform().setPosition(tile);
        red_->Spawn(spot->transform());
        world().destroy(*spot);
        seconds(1.f);
        for (TileFrag* f : world().findAll<TileFrag>())
            if (std::find(before.begin(), before.end(), f) == before.end()) return f;
        return nullptr;
    }
    bool walking() const { return pet_->movement()->_animator->GetBool("move"); }

    SpawnManagerBase* red_ = nullptr;
    SaleUpgrade* sale_ = nullptr;
    PetFunction* pet_ = nullptr;
};

TEST_F(PetsAtWorkTest, ThePetAtWorkFetchesALyingFragmentAndHasItSoldAtTheSaleArea) {
    buildWork({0.f, 0.15f, 0.f});
    TileFrag* frag = lyingFragment({4.f, 1.f, 2.f});
    ASSERT_TRUE(frag);
    pet_->SetPetHelper();
    seconds(2.f);
    EXPECT_EQ(pet_->rockBag()->Count, 1) << "found within a second, walked to, collected";
    EXPECT_FALSE(frag->gameObject().activeSelf()) << "the fragment is back in its pool";
    EXPECT_FALSE(pet_->saleAll);
    seconds(4.f);
    EXPECT_EQ(pet_->rockBag()->Count, 0) << "walked to the sale area and emptied there";
    EXPECT_TRUE(pet_->saleAll);
    EXPECT_EQ(pet_->rockBag()->OpenSpacesInBag, 3);
    EXPECT_EQ(world().findAll<MoneyProperties>().size(), 1u) << "its fragment became a coin";
}

TEST_F(PetsAtWorkTest, AFragmentWhosePlaceInThePetBagIsTakenSwitchesItsColliderOffAndGoesToThePet) {
    buildWork(kAway + engine::Vec3(0.f, 0.f, 10.f));
    TileFrag* frag = lyingFragment({0.f, 1.f, 0.f});
    engine::Vec3 at = frag->transform().position();
    pet_->transform().setPosition({at.x + 1.5f, 0.15f, at.z});  // in reach, not yet arrived
    run(1);
    EXPECT_EQ(frag->_prb.get(), pet_->rockBag());
    EXPECT_FALSE(frag->gameObject().getComponent<engine::Collider>()->enabled());
    EXPECT_EQ(pet_->rockBag()->OpenSpacesInBag, 2) << "its place is promised";
    moveMiner(at);  // the miner's bag cannot take it over any more
    seconds(1.f);
    EXPECT_EQ(pet_->rockBag()->Count, 1);
    EXPECT_EQ(bag_->Count, 0);
}

TEST_F(PetsAtWorkTest, ThePlayersBagWinsAFragmentWheneverItHasRoom) {
    // The miner's bag reaches the fragment first, then the pet: the fragment stays with the miner.
    buildWork(kAway + engine::Vec3(0.f, 0.f, 10.f));
    TileFrag* frag = lyingFragment({0.f, 1.f, 0.f});
    engine::Vec3 at = frag->transform().position();
    moveMiner(at + engine::Vec3(1.6f, -0.3f, 0.f));
    run(1);
    ASSERT_TRUE(frag->_rb);
    pet_->transform().setPosition({at.x, 0.15f, at.z});
    run(1);
    EXPECT_FALSE(frag->_prb);
    EXPECT_EQ(pet_->rockBag()->OpenSpacesInBag, 3) << "no place was taken";
    seconds(0.5f);
    EXPECT_EQ(bag_->Count, 1);
    EXPECT_EQ(pet_->rockBag()->Count, 0);
}

TEST_F(PetsAtWorkTest, APlaceTakenForAFragmentThatGoesNowhereAfterAllIsGivenBack) {
    buildWork(kAway + engine::Vec3(0.f, 0.f, 10.f), 3, 1);
    TileFrag* frag = lyingFragment({0.f, 1.f, 0.f});
    engine::Vec3 at = frag->transform().position();
    moveMiner(at + engine::Vec3(1.6f, -0.3f, 0.f));
    run(1);
    ASSERT_TRUE(frag->_rb);
    bag_->AddTile(engine::TemplateRef("fragment_item"), 1, nullptr);  // another fragment filled the miner's bag
    pet_->transform().setPosition(frag->transform().position() + engine::Vec3(-1.5f, -0.15f, 0.f));
    run(1);
    ASSERT_EQ(frag->_prb.get(), pet_->rockBag()) << "the full bag gives way to the pet";
    EXPECT_FALSE(frag->_rb);
    EXPECT_TRUE(frag->gameObject().getComponent<engine::Collider>()->enabled()) << "the collider stays on";
    EXPECT_EQ(pet_->rockBag()->OpenSpacesInBag, 2);

    moveMiner(kAway);  // the miner's bag leaving the fragment resets its choice
    pet_->transform().setPosition(kAway + engine::Vec3(0.f, 0.f, 10.f));
    run(1);
    EXPECT_FALSE(frag->_prb);
    EXPECT_EQ(pet_->rockBag()->OpenSpacesInBag, 3) << "the pet gets the promised place back";
}

TEST_F(PetsAtWorkTest, AFragmentEnteringThePetBagAgainHoldsOnePlaceInIt) {
    buildWork(kAway + engine::Vec3(0.f, 0.f, 10.f), 3, 1);
    TileFrag* frag = lyingFragment({0.f, 1.f, 0.f});
    engine::Vec3 at = frag->transform().position();
    moveMiner(at + engine::Vec3(1.6f, -0.3f, 0.f));
    run(1);
    bag_->AddTile(engine::TemplateRef("fragment_item"), 1, nullptr);  // the miner's bag is full
    const engine::Vec3 inReach = frag->transform().position() + engine::Vec3(-1.5f, -0.15f, 0.f);
    pet_->transform().setPosition(inReach);
    run(1);
    ASSERT_EQ(frag->_prb.get(), pet_->rockBag());
    // The animal steps out of the fragment's reach and back while it flies (its collider stays on on this path);
    // the full bag keeps up with the fragment, so it does not let it go.
    for (float offset : {-6.f, -1.5f}) {
        engine::Vec3 now = frag->transform().position();
        pet_->transform().setPosition(now + engine::Vec3(offset, -0.15f, 0.f));
        moveMiner(now + engine::Vec3(0.f, -0.3f, 0.f));
        run(1);
    }
    ASSERT_EQ(frag->_prb.get(), pet_->rockBag());
    EXPECT_EQ(pet_->rockBag()->OpenSpacesInBag, 2) << "one place for one fragment";
    seconds(1.f);
    ASSERT_EQ(pet_->rockBag()->Count, 1);
    EXPECT_EQ(pet_->rockBag()->OpenSpacesInBag, 2) << "every place not filled is open again";
}

TEST_F(PetsAtWorkTest, ALyingFragmentHeadsForAFreePetInsideItEvenWithNoOpenPlace) {
    buildWork(kAway + engine::Vec3(0.f, 0.f, 10.f));
    pet_->rockBag()->OpenSpacesInBag = 0;  // every place promised to other fragments
    TileFrag* frag = lyingFragment({0.f, 1.f, 0.f});
    engine::Vec3 at = frag->transform().position();
    pet_->transform().setPosition({at.x + 1.5f, 0.15f, at.z});
    run(1);  // entering: no open place, nothing chosen
    run(1);  // staying: heads for the pet after all
    EXPECT_EQ(frag->_prb.get(), pet_->rockBag());
    EXPECT_EQ(frag->movement()->_playerPosition.get(), &pet_->transform());
    EXPECT_TRUE(frag->gameObject().getComponent<engine::Collider>()->enabled());
    EXPECT_EQ(pet_->rockBag()->OpenSpacesInBag, 0) << "no place is taken by the stay rule";

    pet_->_isBlock = true;  // a caged animal's bag draws nothing
    frag->ResetBag();
    frag->movement()->_playerPosition = nullptr;
    run(2);
    EXPECT_FALSE(frag->_prb);
}

TEST_F(PetsAtWorkTest, EveryFragmentThePlayerCollectsStopsThePetAtWorkAndItSearchesAgain) {
    buildWork({0.f, 0.15f, 0.f});
    pet_->movement()->_durationToWalk = 5.f;  // still on its way when the miner collects
    TileFrag* far = lyingFragment({6.f, 1.f, 4.f});
    TileFrag* mine[] = {lyingFragment({-12.f, 1.f, -20.f}), lyingFragment({12.f, 1.f, -20.f})};
    ASSERT_TRUE(far && mine[0] && mine[1]);
    pet_->SetPetHelper();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pet_->transform().setPosition({0.f, 0.15f, 0.f});
        pet_->Check();
        seconds(1.1f);
        ASSERT_TRUE(pet_->tile) << "found the far fragment and walking to it";
        ASSERT_TRUE(walking());
        log_.clear();
        moveMiner(mine[round]->transform().position());
        seconds(0.3f);
        ASSERT_EQ(bag_->Count, round + 1);
        EXPECT_FALSE(pet_->tile);
        EXPECT_FALSE(walking());
        engine::Vec3 stopped = pet_->transform().position();
        seconds(0.5f);
        EXPECT_LT(glm::distance(pet_->transform().position(), stopped), 1e-4f) << "it stands still";
        EXPECT_EQ(log_.count("frag"), 0);
        seconds(0.6f);
        EXPECT_EQ(log_.count("frag"), 1) << "a second later it searches anew and walks";
        moveMiner(kAway);
        run(2);
    }
}

TEST_F(PetsAtWorkTest, ALoadedPetStoppedWithNoFragmentInReachGoesOnToSell) {
    buildWork({0.f, 0.15f, 0.f});
    pet_->rockBag()->AddTile(engine::TemplateRef("fragment_item"), 2, nullptr);
    pet_->SetPetHelper();
    seconds(0.5f);
    pet_->Interrupt();  // the miner collected a fragment somewhere
    log_.clear();
    seconds(1.1f);
    EXPECT_EQ(log_.count("sale"), 1) << "nothing to fetch: it takes its load to the sale area";
    seconds(2.f);
    EXPECT_EQ(pet_->rockBag()->Count, 0);
}

TEST_F(PetsAtWorkTest, ThePetIsEmptiedOneFragmentPerIntervalPausedAtEachAndMarkedAfterTheLast) {
    buildWork(kAway + engine::Vec3(0.f, 0.f, 10.f));
    sale_->TimeRate = 0.28f;  // every take before the pet's own search a second after entering
    PetRockBag& bag = *pet_->rockBag();
    for (int i = 0; i < 3; ++i) bag.AddTile(engine::TemplateRef("fragment_item"), 2, nullptr);
    pet_->saleAll = false;
    pet_->transform().setPosition(salePoint_->position() + engine::Vec3(0.f, 0.15f, 0.f));
    run(1);
    EXPECT_FALSE(pet_->canMove) << "held on entering";
    std::vector<int> counts;
    for (int i = 0; i < 4; ++i) {
        // Walking off between takes: each take stops it again.
        engine::Transform& far = world().createObject("far")->transform();
        far.setPosition(salePoint_->position() + engine::Vec3(0.f, 0.f, 30.f));
        pet_->movement()->ToPosition(far, 100.f);
        seconds(0.3f);
        counts.push_back(bag.Count);
        if (i < 3) {
            EXPECT_FALSE(walking()) << "paused at the take";
        }
        EXPECT_EQ(pet_->saleAll, bag.Count == 0);
    }
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_TRUE(pet_->canMove) << "released once the bag is found empty";
}

TEST_F(PetsAtWorkTest, AFragmentReachingAFullPetBagDropsBackAndIsCollectedOnceThereIsRoom) {
    buildWork(kAway + engine::Vec3(0.f, 0.f, 10.f), 1);
    PetRockBag& bag = *pet_->rockBag();
    TileFrag* frags[] = {lyingFragment({0.f, 1.f, 0.f}), lyingFragment({0.f, 1.f, 0.f})};
    engine::Vec3 middle = (frags[0]->transform().position() + frags[1]->transform().position()) * 0.5f;
    // One takes the only place on entry, the other follows by the stay rule; the first to land fills the bag.
    pet_->transform().setPosition({middle.x, 0.15f, middle.z + 1.f});
    seconds(0.3f);
    ASSERT_EQ(bag.Count, 1);
    int lying = 0;
    TileFrag* left = nullptr;
    for (TileFrag* f : frags)
        if (f->gameObject().activeSelf()) {
            ++lying;
            left = f;
        }
    ASSERT_EQ(lying, 1) << "the second is neither added nor lost";
    EXPECT_FALSE(left->_prb);
    EXPECT_EQ(red_->_pool->CountInactive(), 1u);
    seconds(0.5f);
    EXPECT_NEAR(left->transform().position().y, 0.3f, 1e-3f) << "back on the ground beside the full pet";

    bag.RemoveTile(salePoint_);
    seconds(0.5f);
    EXPECT_EQ(bag.Count, 1) << "collected once there is room";
    EXPECT_FALSE(left->gameObject().activeSelf());
}

}  // namespace

}  // namespace game
