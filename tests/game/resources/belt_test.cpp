// The belt: its length from the belt upgrade (hidden with its trigger off when it comes to nothing, stripes that
// keep their size), the doubled speed on it and the start speed after it, and a bought level acting at once.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/data/project.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/economy/economy_manager.h"
#include "game/economy/ui_manager.h"
#include "game/economy/upgrade_manager.h"
#include "game/player/player.h"
#include "game/resources/belt.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

const engine::Vec3 kAwayFromTheBelt{-30.f, 0.f, 30.f};

// The belt has taken its length once run(1) has followed build(), so tests make that call before
// reading scale or speed.
class BeltTest : public game_test::GameFixture {
protected:
    /// A belt of scene length 4 whose upgrade list is `lengths`, at level 1; a player away from it.
    void build(std::vector<int> lengths) {
        engine::World::Batch batch(world());
        upgrades_ = make<UpgradeManager>("Upgrades");
        upgrades_->setValueLists({1}, {1}, std::move(lengths));
        economy_ = make<EconomyManager>("Economy");
        ui_ = make<UIManager>("UI");
        engine::GameObject* belt = world().createObject("Belt");
        // The scene's z scale is the unit that the upgrade value multiplies: value 1 gives 4 and
        // value 2 gives 8.
        belt->transform().setLocalScale({2.f, 0.1f, 4.f});
        auto* box = belt->addComponent<engine::BoxCollider>();
        box->setIsTrigger(true);
        // The scale flattens y to 0.1, so a size of 20 makes the trigger 2 units high in the
        // world.
        box->setSize({1.f, 20.f, 1.f});
        belt->addComponent<engine::Animator>();
        renderer_ = belt->addComponent<engine::MeshRenderer>();
        renderer_->setMaterial(&plain_, 0);
        renderer_->setMaterial(&stripes_, 1);
        belt_ = belt->addComponent<Belt>();
        belt_->_meshRenderer = renderer_;
        engine::GameObject* character = world().createObject("Player");
        character->transform().setPosition(kAwayFromTheBelt);
        character->addComponent<engine::CapsuleCollider>();
        // There is no floor in this scene, so gravity would carry the player down out of the
        // trigger.
        character->addComponent<engine::Rigidbody>()->setUseGravity(false);
        player_ = character->addComponent<Player>();
        player_->_moveSpeed = 5.f;
    }
    void run(int frames) { world().run(frames, 0.02f); }
    engine::Vec3 scale() { return belt_->transform().localScale(); }
    // Read through the renderer, since the belt changes the renderer's material and not stripes_
    // itself.
    float tilingAlong() { return renderer_->material(1)->textureTiling().y; }
    bool triggerOn() { return belt_->gameObject().getComponent<engine::BoxCollider>()->enabled(); }

    engine::Material plain_;
    engine::Material stripes_;
    UpgradeManager* upgrades_ = nullptr;
    EconomyManager* economy_ = nullptr;
    UIManager* ui_ = nullptr;
    engine::MeshRenderer* renderer_ = nullptr;
    Belt* belt_ = nullptr;
    Player* player_ = nullptr;
};

struct LengthCase {
    int length;
    bool shown;
    // Expected local z scale, which is length times the scene length of 4.
    float z;
};

class BeltLengths : public BeltTest, public testing::WithParamInterface<LengthCase> {};

TEST_P(BeltLengths, LengthFromTheUpgradeHiddenAtNothingAndStripesKeepTheirSize) {
    const LengthCase c = GetParam();
    build({c.length});
    run(1);
    EXPECT_FLOAT_EQ(scale().z, c.z);
    EXPECT_FLOAT_EQ(scale().x, 2.f);
    EXPECT_EQ(renderer_->enabled(), c.shown);
    EXPECT_EQ(triggerOn(), c.shown);
    // A belt of length 0 is hidden, so its tiling is left unchecked.
    if (c.shown) {
        // Three repeats per unit of length keep a stripe the same size: z 4 gives 12 and z 8 gives
        // 24, while x stays fixed.
        EXPECT_FLOAT_EQ(tilingAlong(), c.z * 3.f);
        EXPECT_FLOAT_EQ(renderer_->material(1)->textureTiling().x, 12.f);
        EXPECT_EQ(stripes_.textureTiling(), engine::Vec2(1.f, 1.f)) << "the shared material is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, BeltLengths,
                         testing::Values(LengthCase{0, false, 0.f}, LengthCase{1, true, 4.f}, LengthCase{2, true, 8.f}));

TEST_F(BeltTest, OnItTheSpeedDoublesAndOffItTheStartSpeedComesBack) {
    build({1});
    run(1);
    player_->ChangeMoveSpeed(7.f);  // a speed other than the start speed when stepping on
    player_->transform().setPosition({0.f, 0.f, 0.f});
    run(2);
    // 7 doubled is 14; a belt that doubled the start speed instead would give 10.
    EXPECT_FLOAT_EQ(player_->ReturnMoveSpeed(), 14.f);
    EXPECT_FLOAT_EQ(belt_->gameObject().getComponent<engine::Animator>()->GetFloat("speed"), 1.f)
        << "no stick input keeps the surface as it was";
    // Going back by halving would give 7, so the 5 expected below shows that the speed is reset
    // rather than undone.
    player_->transform().setPosition(kAwayFromTheBelt);
    run(2);
    EXPECT_FLOAT_EQ(player_->ReturnMoveSpeed(), 5.f) << "the start speed, not the speed before the belt";
}

TEST_F(BeltTest, ABoughtBeltLevelActsAtOnce) {
    // The first level has length 0, so the belt starts hidden and the purchase has to switch it
    // on.
    build({0, 2});
    run(1);
    ASSERT_FALSE(triggerOn());
    // More than any of the prices set below, so the purchase cannot fail for lack of money.
    economy_->_money = 1000;
    upgrades_->_upgradesPrices = {0, 10, 20};
    // No frame runs after the purchase, so the new length has to be applied within this call: 2
    // times 4 is 8.
    ui_->UpgradeBeltUI();
    EXPECT_EQ(upgrades_->GetBeltLenght(), 2);
    EXPECT_FLOAT_EQ(scale().z, 8.f);
    EXPECT_TRUE(triggerOn());
    EXPECT_TRUE(renderer_->enabled());
}

}  // namespace

}  // namespace game
