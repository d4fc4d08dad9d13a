// The mining loop with every piece in place: bombs fetched at the factory, thrown by the attack on the arc, tiles
// worn down and broken, the towers and the level counting, the final tower opening and the gate showing.
#include <gtest/gtest.h>

#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/economy/economy_manager.h"
#include "game/player/automatic_atack.h"
#include "game/player/check_tile.h"
#include "game/player/mining_scene.h"
#include "game/player/player.h"
#include "game/player/projectil.h"
#include "game/resources/bomb_bag.h"
#include "game/resources/fabric_bomb.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using namespace game_test;

// The factory's 3-wide trigger spans x from -9.5 to -6.5 around this point. Both tower spots lie
// outside it, so walking to a tower also ends the refilling and the bag count can be checked
// exactly.
const engine::Vec3 kFactory{-8.f, 0.f, 0.f};
const engine::Vec3 kBeforeTower{0.f, 0.f, 0.f};   // facing +z: the ordinary tower at z = 2.5
const engine::Vec3 kBeforeFinal{6.f, 0.f, 0.f};   // facing +z: the final tower at (6, 0, 2.5)

// Builds the whole loop by hand: an ordinary tower registered under GetTowers, a final tower
// linked only through the LevelManager, a hidden gate, a factory and a player. The test then moves
// the player from place to place and steps the world until each stage is reached.
class MiningLoopTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::World::Batch batch(world());
        engine::GameObject* towers = world().createObject("Towers");
        towers->addComponent<GetTowers>()->setSaveName("LoopTowers");
        // This stack is parented to Towers, while the final one below has no parent. Each has two
        // tiles of durability 2, so a bomb of force 2 breaks one tile.
        tower_ = buildStack(world(), "tower", {0.f, 0.f, 2.5f}, {2, 2}, false, &towers->transform());
        final_ = buildStack(world(), "final", {6.f, 0.f, 2.5f}, {2, 2}, true);
        gate_ = world().createObject("Gate");
        gate_->setActive(false);

        engine::GameObject* managers = world().createObject("LevelManagers");
        managers->addComponent<EconomyManager>();
        // Bomb power 2 and a bag of 3, just enough for the run: one bomb for the ordinary tower's
        // top tile and two for the final tower.
        managers->addComponent<UpgradeManager>()->setValueLists({2}, {3}, {1});
        auto* level = managers->addComponent<LevelManager>();
        level->_towers = towers->getComponent<GetTowers>();
        level->_finalTower = final_;
        level->ChangeLevel = gate_;

        engine::GameObject* factory = world().createObject("Factory");
        factory->transform().setPosition(kFactory);
        auto* volume = factory->addComponent<engine::BoxCollider>();
        volume->setSize({3.f, 2.f, 3.f});
        volume->setIsTrigger(true);
        auto* fabric = factory->addComponent<FabricBomb>();
        fabric->KitBomb = {engine::TemplateRef("factory_bomb")};
        fabric->TimeRate = 0.3f;
        fabric->_spawnBombPoint = &factory->transform();

        player_ = world().createObject("Player");
        player_->setLayer(engine::LayerMask::nameToLayer("Player"));
        player_->addComponent<engine::CapsuleCollider>()->setCenter({0.f, 1.f, 0.f});
        // The scene has no floor; a kinematic body is not pulled down by gravity and stays where
        // walkTo puts it.
        player_->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        engine::GameObject* eye = world().createObject("Eye", &player_->transform());
        // Height 0.5 is the middle of a bottom tile. The eye serves as both the fire point and the
        // origin of the tile ray.
        eye->transform().setLocalPosition({0.f, 0.5f, 0.4f});
        engine::GameObject* back = world().createObject("Back", &player_->transform());
        back->transform().setLocalPosition({0.f, 1.2f, -0.4f});
        player_->addComponent<Player>();
        player_->addComponent<Projectil>()->_firePoint = &eye->transform();
        bag_ = player_->addComponent<BombBag>();
        bag_->BagTransform = &back->transform();
        auto* look = player_->addComponent<CheckTile>();
        look->rayPointTransform = &eye->transform();
        // From either tower spot the eye is at z = 0.4 and the near tile face at z = 2.5 - 0.5 =
        // 2, so the ray needs 1.6 units and 3 reaches it.
        look->distanceToAtack = 3.f;
        look->layerOfTile = tileMask();
        auto* attack = player_->addComponent<AutomaticAtack>();
        attack->rateAutomaticAtack = 0.4f;
        attack->BombTemp = engine::TemplateRef("bomb");
    }
    void walkTo(engine::Vec3 at) { player_->transform().setPosition(at); }
    /// Steps until `done` holds, at most `seconds`; returns whether it came.
    template <class Fn>
    bool waitFor(Fn done, float seconds) {
        // The limit is simulated time, not real time: 5 s at 0.02 s a frame is 250 steps.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            world().step(kFrame);
        }
        // Checks once more, so a condition met by the very last step still counts.
        return done();
    }

    Tower* tower_ = nullptr;
    Tower* final_ = nullptr;
    engine::GameObject* gate_ = nullptr;
    engine::GameObject* player_ = nullptr;
    BombBag* bag_ = nullptr;
};

TEST_F(MiningLoopTest, BombsFromTheFactoryMineTheTowersDownUntilTheGateShows) {
    walkTo(kFactory);
    ASSERT_TRUE(waitFor([&] { return bag_->Count == 3; }, 5.f)) << "the factory fills the bag";

    walkTo(kBeforeTower);
    // AmountTile reaches 0 while the bottom tile still stands, so one broken tile is enough here.
    ASSERT_TRUE(waitFor([&] { return tower_->AmountTile == 0; }, 8.f)) << "the top tile of the tower breaks";
    EXPECT_EQ(bag_->Count, 2) << "one bomb of force 2 for one tile of durability 2";
    EXPECT_TRUE(final_->Tiles[0]->CanBeDestroyed) << "with only its bottom tile left, the final tower opens";
    EXPECT_FALSE(gate_->activeSelf());

    walkTo(kBeforeFinal);
    ASSERT_TRUE(waitFor([&] { return gate_->activeSelf(); }, 8.f)) << "breaking the final tower shows the gate";
    // One tile from the ordinary tower plus both final blocks; the bottom tile left standing is
    // not counted.
    EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, 3);
    EXPECT_EQ(bag_->Count, 0) << "two more bombs, one per final block";
}

}  // namespace

}  // namespace game
