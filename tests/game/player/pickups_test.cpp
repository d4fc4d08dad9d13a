/*
 * Moves character bodies onto power-up and dynamite pick-ups and checks who takes them and what
 * the taker then holds. The fixture builds characters that differ only in having the attack
 * component, which is what separates the player from the helper. A test places a pick-up, fills in
 * its fields, then moves a character onto it and steps the world so the contact is handled. The
 * last test skips the pick-up and calls the bag directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/economy/upgrade_manager.h"
#include "game/player/automatic_atack.h"
#include "game/player/dynamite.h"
#include "game/player/dynamite_prop.h"
#include "game/player/power_up_prop.h"
#include "game/resources/bomb_bag.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

// One physics step per frame, so every step of the world gives contacts a chance to be noticed.
constexpr float kPickupStep = 0.02f;

class PickupsTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::World::Batch batch(world());
        make<UpgradeManager>("Upgrades")->setValueLists({1}, {3}, {1});
    }
    /// A character body away from the pick-ups, with a bomb bag and, for the player, the attack.
    engine::GameObject* character(const std::string& name, bool withAttack) {
        // Starts 10 units behind the line z = 0 on which the pick-ups lie, so nothing is touched
        // before walkTo. The body is kinematic because there is no ground to stand on.
        engine::GameObject* g = world().createObject(name);
        g->transform().setPosition({0.f, 0.f, -10.f});
        g->addComponent<engine::CapsuleCollider>();
        g->addComponent<engine::Rigidbody>()->setIsKinematic(true);
        g->addComponent<BombBag>();
        if (withAttack) g->addComponent<AutomaticAtack>();
        return g;
    }
    template <class Prop>
    Prop* prop(engine::Vec3 at) {
        engine::GameObject* g = world().createObject("Pickup");
        g->transform().setPosition(at);
        g->addComponent<engine::BoxCollider>();
        return g->addComponent<Prop>();
    }
    // Writes the position directly; the touch is noticed and handled only in the steps that
    // follow, so check results after this returns.
    void walkTo(engine::GameObject& who, engine::Vec3 at) {
        who.transform().setPosition(at);
        world().step(kPickupStep);
        world().step(kPickupStep);
    }
};

TEST_F(PickupsTest, ThePlayerTakesAPowerUpOnContactAndTheHelperLeavesIt) {
    struct Case {
        bool timed;
        float time;
    } cases[] = {{false, 0.f}, {true, 4.f}};
    // Characters of an earlier round stay in the world, the player right where it took its
    // pick-up. Moving each round 10 units along x keeps it from touching the next one.
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timed ? "timed" : "one throw");
        engine::GameObject* helper = character("Helper", false);
        engine::GameObject* player = character("Player", true);
        // Held through a Ref because the pick-up is destroyed when taken: the Ref then tests
        // false, where a raw pointer would dangle.
        engine::Ref<PowerUpProp> pickup = prop<PowerUpProp>({x, 0.f, 0.f});
        pickup->_myPowerUp = engine::TemplateRef("triple_bomb");
        pickup->_haveTime = c.timed;
        pickup->_myTime = c.time;

        walkTo(*helper, {x, 0.f, 0.f});
        EXPECT_TRUE(pickup) << "the helper does not pick power-ups up";
        // The helper leaves first, so the contact that follows can only be the player's.
        walkTo(*helper, {x, 0.f, -10.f});

        walkTo(*player, {x, 0.f, 0.f});
        EXPECT_FALSE(pickup) << "picked up and gone";
        auto* attack = player->getComponent<AutomaticAtack>();
        EXPECT_TRUE(attack->_getAPowerUp);
        EXPECT_EQ(attack->PowerUpBomb.name(), "triple_bomb");
        EXPECT_EQ(attack->_pUpUseTimer, c.timed);
        if (c.timed) {
            // Two steps of 0.02 s have passed since the move, so a timer already counting down may
            // read as little as 3.96; 0.05 allows for that.
            EXPECT_NEAR(attack->_powerUpTime, c.time, 0.05f);
        }
        x += 10.f;
    }
}

TEST_F(PickupsTest, ADynamiteGoesToWhicheverBagTouchesIt) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "player" : "helper");
        engine::GameObject* who = character(player ? "Player" : "Helper", player);
        auto* bag = who->getComponent<BombBag>();
        engine::GameObject* button = world().createObject("DynamiteButton");
        button->setActive(false);
        bag->_dynamiteButton = button;
        // The second pick-up lies at x = 10, out of reach of the player left at x = 0 by the first
        // round.
        engine::Ref<DynamiteProp> pickup = prop<DynamiteProp>({player ? 0.f : 10.f, 0.f, 0.f});
        pickup->_myPowerUp = engine::TemplateRef("dynamite");

        walkTo(*who, pickup->transform().position());
        EXPECT_FALSE(pickup);
        EXPECT_EQ(bag->_Dynamite.name(), "dynamite");
        EXPECT_TRUE(button->activeSelf()) << "the button shows";
    }
}

TEST_F(PickupsTest, TheDynamiteButtonPlacesADynamiteAtTheBagEveryTimeItIsPressed) {
    engine::GameObject* player = character("Player", true);
    auto* bag = player->getComponent<BombBag>();
    world().step(kPickupStep);
    // Pressed before the bag has been given either a dynamite or a button, so this also covers
    // both being empty.
    bag->ShowDynamite();
    EXPECT_TRUE(world().findAll<Dynamite>().empty()) << "nothing held, nothing placed";

    engine::GameObject* button = world().createObject("DynamiteButton");
    bag->_dynamiteButton = button;
    bag->AddDynamite(engine::TemplateRef("dynamite"));
    // Moves the player off its starting point after the dynamite was added, so the position check
    // below proves that the place is read when the button is pressed.
    player->transform().setPosition({3.f, 0.f, 4.f});
    bag->ShowDynamite();
    // A second press with no step in between still places its own dynamite, hence the two found
    // below.
    bag->ShowDynamite();
    auto placed = world().findAll<Dynamite>();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->transform().position(), engine::Vec3(3.f, 0.f, 4.f));
    EXPECT_EQ(placed[0]->transform().rotation(), engine::identityQuat());
    EXPECT_EQ(placed[0]->transform().parent(), nullptr) << "it stays where it was placed";
    EXPECT_TRUE(bag->_Dynamite) << "the template is kept";
    EXPECT_TRUE(button->activeSelf()) << "and the button stays";
}

}  // namespace

}  // namespace game
