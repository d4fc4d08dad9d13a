// The drops of a broken tile: fragment and gem pools (reuse, the bounded idle store, the gem warm-up), the
// fragment's flight to the rock bag, the full-bag case, and the drop step of the tile break.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/data/project.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem.h"
#include "game/economy/upgrade_manager.h"
#include "game/guidance/tutorial.h"
#include "game/resources/gem_bag.h"
#include "game/resources/gem_manager.h"
#include "game/resources/gem_manager_base.h"
#include "game/resources/rock_bag.h"
#include "game/resources/spawn_manager.h"
#include "game/resources/spawn_manager_base.h"
#include "game/resources/tile_frag.h"
#include "game/resources/tile_frag_movement.h"
#include "game/support/game_fixture.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"

namespace game {

namespace {

const engine::Vec3 kAway{30.f, 0.f, 30.f};

// A test spawns a piece, runs frames until it lies still, then moves the character onto it with
// visit(); the character waits at kAway in between so nothing is collected early.
class DropsTest : public game_test::GameFixture {
protected:
    /// Red fragment and topaz gem pools, and a character with a rock bag of `space` places and a gem bag, away.
    void build(int space) {
        engine::project();  // open the content before the first template copy
        {
            engine::World::Batch batch(world());
            make<UpgradeManager>("Upgrades")->setValueLists({1}, {space}, {1});
            make<EconomyManager>("Economy");
            engine::GameObject* pools = world().createObject("Pools");
            pools->transform().setPosition({0.f, -3.f, 0.f});
            red_ = make<SpawnManagerBase>("RedPool", &pools->transform());
            red_->_tileFragPrefab = engine::TemplateRef("fragment_red");
            // No other colour gets a pool, which the Yellow case of the tile break test relies on.
            pools->addComponent<SpawnManager>()->_spawnRed = red_;
            topaz_ = make<GemManagerBase>("TopazPool", &pools->transform());
            topaz_->_tileFragPrefab = engine::TemplateRef("gem_topazio");
            pools->addComponent<GemManager>()->Topazio = topaz_;

            character_ = world().createObject("Player");
            character_->setLayer(engine::project().layerIndex("Player"));
            character_->transform().setPosition(kAway);
            character_->addComponent<engine::CapsuleCollider>();
            // Kinematic, so that it stays where setPosition puts it and visit() can move it at
            // will.
            character_->addComponent<engine::Rigidbody>()->setIsKinematic(true);
            engine::GameObject* stack = world().createObject("RockStack", &character_->transform());
            bag_ = character_->addComponent<RockBag>();
            bag_->BagTransform = &stack->transform();
            character_->addComponent<GemBag>();
        }
        // The inner block ends the batch before this first frame runs.
        run(1);
    }
    void run(int frames) { world().run(frames, 1.f / 60.f); }
    /// A spot for a tile to break at.
    engine::Transform& at(engine::Vec3 p) {
        engine::GameObject* g = world().createObject("spot");
        g->transform().setPosition(p);
        return g->transform();
    }
    // findAll leaves out switched-off objects unless told otherwise, so idle pooled fragments are
    // not counted; one still hopping or flying is.
    std::vector<TileFrag*> lying() { return world().findAll<TileFrag>(); }
    /// Walks the character onto `p` and waits for what flies to it.
    void visit(engine::Vec3 p, int frames = 60) {
        character_->transform().setPosition(p);
        run(frames);
    }

    SpawnManagerBase* red_ = nullptr;
    GemManagerBase* topaz_ = nullptr;
    engine::GameObject* character_ = nullptr;
    RockBag* bag_ = nullptr;
};

TEST_F(DropsTest, AFragmentHopsOutIsCollectedAndItsObjectServesTheNextBreak) {
    build(5);
    red_->Spawn(at({2.f, 2.5f, 4.f}));
    run(40);
    ASSERT_EQ(lying().size(), 1u);
    TileFrag* frag = lying()[0];
    engine::Vec3 p = frag->transform().position();
    EXPECT_NEAR(p.y, 0.3f, 1e-4f) << "the hop lands at _altura";
    // The landing spot is spread around a point 1 lower in z than the tile: x within 1 of 2, z
    // within 0.2 of 3.
    EXPECT_GE(p.x, 1.f);
    EXPECT_LE(p.x, 3.f);
    EXPECT_GE(p.z, 2.8f - 1e-4f);
    EXPECT_LE(p.z, 3.2f + 1e-4f);

    // Beside the fragment rather than on it, 0.8 away, and 0.3 lower, which puts the character at
    // ground height 0.
    visit(p + engine::Vec3(0.8f, -0.3f, 0.f));
    EXPECT_EQ(bag_->Count, 1);
    EXPECT_FALSE(frag->gameObject().activeSelf()) << "a collected fragment is back in its pool";
    EXPECT_EQ(red_->_pool->CountInactive(), 1u);
    // A target left in place could send the object off again on its next use; the second spawn
    // below tests just that.
    EXPECT_FALSE(frag->movement()->_playerPosition) << "returned with no flight target";

    character_->transform().setPosition(kAway);
    red_->Spawn(at({-2.f, 1.5f, 0.f}));
    EXPECT_EQ(lying(), std::vector<TileFrag*>{frag}) << "the next break of the colour reuses the object";
    run(120);
    // The furthest landing from the centre is sqrt(1 + 0.04), about 1.02, so a tolerance of 1.5
    // takes in the full spread.
    EXPECT_NEAR(glm::distance(frag->transform().position(), engine::Vec3(-2.f, 0.3f, -1.f)), 0.f, 1.5f)
        << "it does not fly back toward the bag it last went to";
    EXPECT_EQ(red_->_pool->CountCreated(), 1u);
}

TEST_F(DropsTest, ElevenReturnedFragmentsLeaveTenIdleAndTheEleventhDestroyed) {
    build(20);
    // No frame runs in between, so none is returned early and the pool has to create all 11.
    for (int i = 0; i < 11; ++i) red_->Spawn(at({0.f, 1.f, 0.f}));
    std::vector<engine::Ref<TileFrag>> out;
    for (TileFrag* f : lying()) out.emplace_back(f);
    ASSERT_EQ(out.size(), 11u);
    // Handed back directly, without a bag; the idle store keeps ten and the surplus one goes at
    // the next step.
    for (auto& f : out) red_->KillTile(*f);
    run(1);
    EXPECT_EQ(red_->_pool->CountInactive(), 10u);
    int alive = 0;
    for (auto& f : out) alive += f ? 1 : 0;
    EXPECT_EQ(alive, 10);
}

TEST_F(DropsTest, GemWarmUpLeavesOneIdleSwitchedOffGem) {
    build(5);
    // The true also finds switched-off objects, without which the idle gem would not be listed.
    std::vector<Gem*> gems = world().findAll<Gem>(true);
    ASSERT_EQ(gems.size(), 1u) << "each warm-up take reuses the gem just returned";
    EXPECT_FALSE(gems[0]->gameObject().activeSelf());
    EXPECT_EQ(topaz_->tempGem(), nullptr);
    EXPECT_EQ(topaz_->_pool->CountInactive(), 1u);
}

TEST_F(DropsTest, AFragmentReachingABagThatFilledMeanwhileLiesOnTheGroundUntilThereIsRoom) {
    build(1);
    red_->Spawn(at({0.f, 1.f, 0.f}));
    red_->Spawn(at({0.4f, 1.f, 0.f}));
    run(40);
    std::vector<engine::Ref<TileFrag>> frags;
    for (TileFrag* f : lying()) frags.emplace_back(f);
    ASSERT_EQ(frags.size(), 2u);
    // Both claim the bag while it has one free place; the second arrives once it is full.
    visit(frags[0]->transform().position() + engine::Vec3(0.f, -0.3f, 0.f));
    EXPECT_EQ(bag_->Count, 1);
    std::vector<TileFrag*> left = lying();
    ASSERT_EQ(left.size(), 1u) << "the second fragment is neither added nor lost";
    // The cleared references mean the fragment no longer claims the bag, which leaves it free for
    // the visit further down.
    EXPECT_FALSE(left[0]->_rb);
    EXPECT_FALSE(left[0]->movement()->_playerPosition);
    run(40);
    EXPECT_NEAR(left[0]->transform().position().y, 0.3f, 1e-4f) << "back on the ground";

    bag_->RemoveTile(nullptr);  // sold: a place is free again
    // Two frames away end the contact, so the return visit counts as a new arrival.
    character_->transform().setPosition(kAway);
    run(2);
    visit(left[0]->transform().position());
    EXPECT_EQ(bag_->Count, 1);
    EXPECT_TRUE(lying().empty()) << "the next bag with room takes it";
}

TEST_F(DropsTest, TheFirstFragmentHeadingForTheBagDuringTutorialStepTwoCompletesTheStep) {
    build(5);
    int announced = 0;
    // The event is static and the handler refers to the local counter, so it has to be
    // unsubscribed before the test ends.
    auto token = Tutorial::OnCallTutorialStep.subscribe([&] { ++announced; });
    Tutorial::CurrentStep = 2;
    red_->Spawn(at({0.f, 1.f, 0.f}));
    run(40);
    visit(lying()[0]->transform().position());
    EXPECT_EQ(announced, 1);
    // The handler only counts and leaves the step alone, so it is advanced by hand.
    Tutorial::CurrentStep = 3;
    red_->Spawn(at({0.f, 1.f, 0.f}));
    // Out of reach before the first frame, since the bag still has room and could take the
    // fragment before it lands.
    character_->transform().setPosition(kAway);
    run(40);
    visit(lying()[0]->transform().position());
    EXPECT_EQ(announced, 1) << "past step 2 nothing is announced";
    Tutorial::OnCallTutorialStep.unsubscribe(token);
}

TEST_F(DropsTest, ABrokenTileDropsItsGemAndItsFragmentOrOnlyTheFragment) {
    build(5);
    struct Case {
        bool gem;
        MyFragment colour;
        int fragments, gems;
    };
    // The cast colour 13 yields no fragment, which leaves the gem alone; Yellow without a gem
    // yields nothing at all, and the tile must break even so.
    const Case cases[] = {{false, MyFragment::Red, 1, 0}, {true, MyFragment::Red, 1, 1},
                          {true, static_cast<MyFragment>(13), 0, 1}, {false, MyFragment::Yellow, 0, 0}};
    for (const Case& c : cases) {
        // Pieces from earlier cases are still in the world, so each case is measured by what it
        // adds.
        std::size_t fragsBefore = lying().size(), gemsBefore = world().findAll<Gem>().size();
        auto* tile = make<TileStates>("tile");
        tile->transform().setPosition({0.f, 0.5f, 0.f});
        tile->setDurability(1);
        tile->setCanSpawnGem(c.gem);
        tile->SelectTheFragmentDrop = c.colour;
        // The durability is 1, so a loss of 1 breaks the tile within this call; no frame is needed
        // before counting.
        tile->LostDurability(1);
        EXPECT_EQ(lying().size() - fragsBefore, static_cast<std::size_t>(c.fragments));
        EXPECT_EQ(world().findAll<Gem>().size() - gemsBefore, static_cast<std::size_t>(c.gems));
        EXPECT_TRUE(tile->gameObject().destroyRequested()) << "the tile breaks whatever it drops";
        run(1);
    }
}

}  // namespace

}  // namespace game
