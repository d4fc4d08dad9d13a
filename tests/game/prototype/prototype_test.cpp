// The prototype mining loop: the carried stacks, the throwing rhythm and its restart, bombs wearing tiles into rocks,
// the restart button's exact sum, the belt, the enemy register, and the whole scene played by its bot.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/data/scene_file.h"
#include "engine/data/template.h"
#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "game/bot/prototype_bot.h"
#include "game/core/game_manager.h"
#include "game/prototype/atack.h"
#include "game/prototype/atack_bomb.h"
#include "game/prototype/bomb_local.h"
#include "game/prototype/char_raycast.h"
#include "game/prototype/coins.h"
#include "game/prototype/enemy.h"
#include "game/prototype/enemy_manager.h"
#include "game/prototype/little_tile.h"
#include "game/prototype/money.h"
#include "game/prototype/moneyprop.h"
#include "game/prototype/pilhas.h"
#include "game/prototype/player_movement.h"
#include "game/prototype/tile_life.h"
#include "game/prototype/tile_local.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

using engine::Vec3;

constexpr int kTileLayer = 3;  // "Tile" in the project settings

// Builds small worlds in code instead of loading the content's scene. The builders only create and
// wire objects; a test steps the frames itself, usually one right after building, before it looks
// at results.
class PrototypeTest : public game_test::GameFixture {
protected:
    /// A character at `at` facing +z with its stacks (both stacking points on it) and, when asked, its
    /// look-ahead and throwing; no body, so it stays where it is put.
    void buildCharacter(Vec3 at = Vec3(0.f), bool throwing = false) {
        // The batch lives until the method returns, by the early exit as well, so it spans every
        // addComponent and the field assignments that follow it.
        engine::World::Batch batch(world());
        character_ = world().createObject("Character");
        character_->transform().setPosition(at);
        engine::GameObject* bombs = world().createObject("BombStack", &character_->transform());
        engine::GameObject* rocks = world().createObject("RockStack", &character_->transform());
        // Set to the side so that rocks and bombs pile up next to each other and not inside one
        // another.
        rocks->transform().setLocalPosition(Vec3(0.5f, 0.f, 0.f));
        stack_ = character_->addComponent<bombLocal>();
        // The order matters: index 0 is where bombs stack, index 1 where rocks do.
        stack_->localSpawn = {&bombs->transform(), &rocks->transform()};
        stack_->bombPrefab = engine::TemplateRef("proto_carried_bomb");
        mover_ = character_->addComponent<playerMovement>();
        mover_->bm = stack_;
        if (!throwing) return;
        // Thrown from high up, so a bomb comes down onto the top tile and not through the ones below.
        engine::GameObject* hand = world().createObject("ThrowPoint", &character_->transform());
        hand->transform().setLocalPosition(Vec3(0.f, 4.f, 0.f));
        look_ = character_->addComponent<charRaycast>();
        look_->distanceToBomb = 2.5f;
        look_->layer = engine::LayerMask::of(kTileLayer);
        thrower_ = character_->addComponent<atack>();
        thrower_->bomatack = engine::TemplateRef("proto_bomb");
        thrower_->pointAtack = &hand->transform();
        thrower_->bombLocall = stack_;
        thrower_->rayycast = look_;
        // The look-ahead and the throwing point at each other, so this link can be set only once
        // both components exist.
        look_->atk = thrower_;
    }

    /// A pile at `at` built from the content's tile templates, bottom first.
    pilhas* buildPile(Vec3 at, std::vector<std::string> colours) {
        engine::World::Batch batch(world());
        auto* pile = make<pilhas>("Pile");
        pile->transform().setPosition(at);
        // Only template references are stored here, "red" becoming proto_tile_red. The tiles
        // themselves are read from instancesObject after a frame has run, with front() the bottom
        // tile and back() the top one.
        for (const std::string& c : colours) pile->tiles.emplace_back("proto_tile_" + c);
        return pile;
    }

    /// A rock lying at `at`, worth `value`.
    engine::GameObject* rock(int value, Vec3 at = Vec3(5.f, 0.f, 5.f)) {
        engine::GameObject* r = world().createObject("Rock");
        r->transform().setPosition(at);
        // The value sits on the rock itself, which lets a test tell rocks apart when they are
        // sold.
        auto* t = r->addComponent<littleTile>();
        t->value = value;
        t->littlelitego = engine::TemplateRef("proto_rock_look_red");
        return r;
    }

    // Fixed steps of a sixtieth of a second, so run(60) is one second of game time.
    void run(int frames) { world().run(frames, 1.f / 60.f); }
    template <class T>
    std::size_t count() {
        std::size_t n = 0;
        // An object whose destruction has been requested can still be found, so it is left out of
        // the count.
        for (T* c : world().findAll<T>()) n += c->gameObject().destroyRequested() ? 0 : 1;
        return n;
    }

    // Plain pointers to objects the world owns. They are null until buildCharacter runs, and look_
    // and thrower_ stay null unless it is asked for throwing.
    engine::GameObject* character_ = nullptr;
    bombLocal* stack_ = nullptr;
    playerMovement* mover_ = nullptr;
    charRaycast* look_ = nullptr;
    atack* thrower_ = nullptr;
};

TEST_F(PrototypeTest, TheBombStackHoldsSixFromHeightOneToThreeAndAHalfAndLosesItsTopFirst) {
    buildCharacter(Vec3(2.f, 0.f, -1.f));
    run(1);
    // Two more than the stack holds; the last two calls must change neither the count nor the
    // slots.
    for (int i = 0; i < 8; ++i) stack_->addBomb();
    EXPECT_EQ(stack_->countBomb, 6);
    ASSERT_EQ(stack_->instance.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(stack_->instance[i]) << "slot " << i;
        const Vec3 p = stack_->instance[i]->transform().position();
        // Each slot is half a unit above the one before: slot 0 at 1, slot 5 at 1 + 2.5 = 3.5.
        // These are world heights, which match because the carrier stands at y 0.
        EXPECT_FLOAT_EQ(p.y, 1.f + 0.5f * static_cast<float>(i)) << "slot " << i;
        EXPECT_FLOAT_EQ(p.x, 2.f);
        EXPECT_EQ(stack_->instance[i]->transform().parent(), stack_->localSpawn[0].get()) << "it rides with the carrier";
    }
    // Fetched before the removal, because the slot no longer leads to the bomb afterwards. No
    // frame runs in between, so the object can still be asked about its destruction.
    engine::GameObject* top = stack_->instance[5].get();
    stack_->RomveBomb();
    EXPECT_EQ(stack_->countBomb, 5);
    EXPECT_TRUE(top->destroyRequested());
    // The slot is emptied but stays in the list, which is why the next bomb can land at the same
    // index and height.
    EXPECT_FALSE(stack_->instance[5]);
    stack_->addBomb();
    ASSERT_TRUE(stack_->instance[5]) << "a new bomb takes the freed top slot";
    EXPECT_FLOAT_EQ(stack_->instance[5]->transform().position().y, 3.5f);
}

TEST_F(PrototypeTest, WithNoRockStackedReturnValueGivesZeroAndTheMoneyAreaMakesNoCoin) {
    buildCharacter();
    character_->addComponent<engine::CapsuleCollider>();
    // The body lets the trigger area notice the character, and without gravity it does not fall
    // out of the area.
    character_->addComponent<engine::Rigidbody>()->setUseGravity(false);
    engine::GameObject* area = world().createObject("Money");
    area->addComponent<engine::BoxCollider>()->setIsTrigger(true);
    // Centred on the origin, as the character is, so it stands inside from the first step.
    area->transform().setLocalScale(Vec3(3.f));
    area->addComponent<money>()->Moneyy = engine::TemplateRef("proto_coin");
    run(1);
    EXPECT_EQ(stack_->returnValue(), 0);
    EXPECT_EQ(stack_->countRock, 0);
    // The index points at the rock to sell next, one less than the count, so -1 stands for an
    // empty stack. Selling from an empty stack must not push it lower.
    EXPECT_EQ(stack_->returnvalueIndex, -1);
    run(10);  // standing in the area, steps of trigger stay
    EXPECT_EQ(count<moneyprop>(), 0u);
    EXPECT_EQ(stack_->returnvalueIndex, -1);
}

TEST_F(PrototypeTest, RocksSellLastFirstAtTheirOwnValueAndAFullStackLeavesARockLying) {
    buildCharacter();
    run(1);
    std::vector<engine::GameObject*> rocks;
    // Seven rocks worth 10 to 70 for a stack of six, so the one worth 70 is the one that finds no
    // room.
    for (int v = 10; v <= 70; v += 10) rocks.push_back(rock(v));
    for (engine::GameObject* r : rocks) stack_->addTiles(engine::TemplateRef("proto_rock_look_red"), *r);
    EXPECT_EQ(stack_->countRock, 6);
    EXPECT_EQ(stack_->returnvalueIndex, 5);
    // A rock that is taken onto the stack is removed from the floor; the stack shows its own look
    // in its place.
    EXPECT_TRUE(rocks[5]->destroyRequested());
    EXPECT_FALSE(rocks[6]->destroyRequested()) << "a full stack must not swallow the rock unpaid";
    EXPECT_FLOAT_EQ(stack_->instanceTiles[5]->transform().position().y, 3.5f);
    std::vector<int> sold;
    // One call more than there are rocks: six pay from 60 down to 10, and the seventh finds
    // nothing and gives 0.
    for (int i = 0; i < 7; ++i) sold.push_back(stack_->returnValue());
    EXPECT_EQ(sold, (std::vector<int>{60, 50, 40, 30, 20, 10, 0}));
    EXPECT_EQ(stack_->countRock, 0);
    EXPECT_EQ(stack_->returnvalueIndex, -1);
}

// The character stands at y 0.5, level with the bottom tile's centre, and the pile is 2 away,
// inside the look-ahead of 2.5. Turning the character is what makes and breaks the sight.
TEST_F(PrototypeTest, WithAPileInFrontThreeBombsLeaveAtZeroTwoAndFourSecondsAndTheThrowingRestartsOnlyOnANewSight) {
    buildCharacter(Vec3(0.f, 0.5f, 0.f), true);
    // Lives enough that no tile breaks: the pile stays in sight the whole time.
    pilhas* pile = buildPile(Vec3(0.f, 0.f, 2.f), {"red", "red", "red"});
    run(1);
    for (auto& tile : pile->instancesObject) tile->getComponent<tileLife>()->life = 100;
    for (int i = 0; i < 3; ++i) stack_->addBomb();
    // Seen from a side until the bombs are loaded, then turned to the pile.
    character_->transform().setRotation(engine::eulerDegrees(Vec3(0.f, 90.f, 0.f)));
    run(2);
    character_->transform().setRotation(engine::identityQuat());
    // Taken after the turn and before the next frame, so times count from the moment the pile can
    // first be seen.
    const double start = world().clock().time();
    std::vector<double> throws;
    int last = stack_->countBomb;
    // Stepped one frame at a time so that a drop in the bomb count can be dated to its frame.
    // Eight seconds leave room for the throw at four seconds and for its bomb to land.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        run(1);
        if (stack_->countBomb < last) throws.push_back(world().clock().time() - start);
        last = stack_->countBomb;
    }
    ASSERT_EQ(throws.size(), 3u);
    // The tolerance is one and a half frames. A throw in the very first frame is noted at 1/60 s,
    // about 0.017, which is within 0.025.
    EXPECT_NEAR(throws[0], 0.0, 1.5 / 60);
    EXPECT_NEAR(throws[1], 2.0, 1.5 / 60);
    EXPECT_NEAR(throws[2], 4.0, 1.5 / 60);
    // Three bombs take one life each, 100 - 3 = 97, while the bottom tile keeps all its lives.
    EXPECT_EQ(pile->instancesObject.back()->getComponent<tileLife>()->life, 97) << "every bomb reached the top tile";
    EXPECT_EQ(pile->instancesObject.front()->getComponent<tileLife>()->life, 100);

    stack_->addBomb();
    // Longer than the two seconds between throws, so a rhythm that was still running would have
    // used the new bomb.
    run(3 * 60);
    EXPECT_EQ(stack_->countBomb, 1) << "still the same sight: the ended throwing does not start again";
    character_->transform().setRotation(engine::eulerDegrees(Vec3(0.f, 180.f, 0.f)));
    // One frame facing away is enough for the sight to be lost.
    run(1);
    character_->transform().setRotation(engine::identityQuat());
    run(2);
    EXPECT_EQ(stack_->countBomb, 0) << "lost and found again, it throws at once";
}

// The box is on the tile layer, at the character's height and within its look-ahead, so the layer
// alone does not rule it out; what it lacks is a pilhas.
TEST_F(PrototypeTest, AimedAtSomethingThatIsNoPileNoBombIsTaken) {
    buildCharacter(Vec3(0.f, 0.5f, 0.f), true);
    engine::GameObject* wall = world().createObject("NotAPile");
    wall->setLayer(kTileLayer);
    wall->transform().setPosition(Vec3(0.f, 0.5f, 2.f));
    wall->addComponent<engine::BoxCollider>();
    run(1);
    stack_->addBomb();
    // With a pile in sight the first bomb leaves at once, so one second is ample to show that none
    // does.
    run(60);
    EXPECT_FALSE(look_->theTile);
    EXPECT_EQ(stack_->countBomb, 1);
    // Checked next to the stack count, so a bomb thrown without being taken from the stack would
    // be noticed too.
    EXPECT_EQ(count<atackBomb>(), 0u);
}

TEST_F(PrototypeTest, BombsWearTheTopTileAndOneThatLosesItsLastLifeBreaksIntoTwoRocksEvenBelowZero) {
    pilhas* pile = buildPile(Vec3(0.f), {"grey", "grey"});
    run(1);
    ASSERT_EQ(pile->instancesObject.size(), 2u);
    engine::GameObject* top = pile->returnTheLastTile();
    EXPECT_FLOAT_EQ(top->transform().position().y, 1.5f);
    // Two bombs reach the one-life top tile in the same step.
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* bomb = engine::instantiate(engine::TemplateRef("proto_bomb"), Vec3(0.f, 1.6f, -0.8f),
                                                       engine::identityQuat());
        bomb->getComponent<atackBomb>()->SetPosition(top->transform());
        // The same height as the starting point, so the bomb flies level towards the tile.
        EXPECT_FLOAT_EQ(bomb->getComponent<atackBomb>()->tilePosition.y, 1.6f);
    }
    run(20);
    EXPECT_EQ(count<atackBomb>(), 0u) << "each bomb goes with its hit";
    ASSERT_EQ(pile->instancesObject.size(), 1u);
    EXPECT_FLOAT_EQ(pile->returnTheLastTile()->transform().position().y, 0.5f) << "the lower tile was left alone";
    // Two rocks for the one broken tile; four would mean that it broke once for each bomb.
    EXPECT_EQ(count<littleTile>(), 2u);
}

// One run of the restart button test: the amounts are shown one after another, and `shown` is the
// button's state after the last.
struct ButtonCase {
    const char* name;
    std::vector<int> money;  // the money shown in turn
    bool shown;
};

class RestartButton : public PrototypeTest, public testing::WithParamInterface<ButtonCase> {};

// Only the exact sum of 2240 brings the button up. Going from 2230 to 2250 skips it and leaves the
// button hidden, while 2240 followed by 2260 keeps it up.
TEST_P(RestartButton, ShowsAtExactlyTheSumAndStays) {
    buildCharacter();
    engine::GameObject* button = world().createObject("Restart");
    // Starts hidden, so that finding it active at the end can only come from coins.
    button->setActive(false);
    engine::GameObject* label = world().createObject("Label");
    auto* text = label->addComponent<engine::Text>();
    auto* c = label->addComponent<coins>();
    c->UICoin = text;
    c->buttom = button;
    c->_moneyy = mover_;
    for (int m : GetParam().money) {
        mover_->_money = m;
        // A frame for each amount, because coins reads the money as frames run; without it the
        // earlier amounts would never be seen.
        run(1);
        EXPECT_EQ(text->text, std::to_string(m));
    }
    EXPECT_EQ(button->activeSelf(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Sums, RestartButton,
                         testing::Values(ButtonCase{"Exactly", {2200, 2240}, true},
                                         ButtonCase{"PastItFrom2230", {2230, 2250}, false},
                                         ButtonCase{"PassedAfterward", {2240, 2260}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The register is made first, so that the enemies find it when they are enabled and join without
// being added by hand.
TEST_F(PrototypeTest, EnemiesJoinTheRegisterWhileEnabledAndLogTheGameState) {
    auto* manager = make<EnemyManager>("Enemies");
    EXPECT_TRUE(manager->AllEnemiesHasDied());
    auto* enemy = make<Enemy>("Enemy");
    make<Enemy>("Other");
    EXPECT_EQ(manager->EnemyCount(), 2u);
    // This enemy already joined when it was enabled, so adding it again must leave the count at
    // two.
    manager->AddEnemies(*enemy);
    EXPECT_EQ(manager->EnemyCount(), 2u) << "held once";
    auto* game = make<GameManager>("Game");
    game->ChangeGameState(GameState::Game);
    game->ChangeGameState(GameState::Menu);
    // Each of the two enemies logs one line per change: "Do Stuff" for Game and "Do nothing" for
    // Menu.
    EXPECT_EQ(log_.count("Do Stuff"), 2);
    EXPECT_EQ(log_.count("Do nothing"), 2);
    // Disabling takes the enemy out of the register and also stops it from hearing state changes.
    enemy->setEnabled(false);
    EXPECT_EQ(manager->EnemyCount(), 1u);
    // Emptied so that the next count covers only the change that follows.
    log_.clear();
    game->ChangeGameState(GameState::Game);
    EXPECT_EQ(log_.count("Do Stuff"), 1) << "a disabled enemy hears nothing";
    world().destroy(manager->gameObject());
    // Lets the destruction take place before the enemy is enabled without a register.
    run(1);
    enemy->setEnabled(true);  // no register any more: it still runs
    EXPECT_FALSE(EnemyManager::Instance);
}

TEST_F(PrototypeTest, TheUnusedTileStackCountsPastItsFirstColumnWithoutStackingThere) {
    auto* local = make<tileLocal>("TileLocal");
    // Sizes the columns and the instance list, which AddTile then works with.
    local->getSpaces();
    EXPECT_EQ(local->tileLocalOne.size(), 3u);
    EXPECT_EQ(local->tileLocalThree.size(), 3u);
    EXPECT_EQ(local->instance.size(), 8u);
    std::vector<engine::GameObject*> tiles;
    for (int i = 0; i < 5; ++i) {
        tiles.push_back(world().createObject("Tile"));
        // Placed away from the origin, so a tile that was moved onto the stack can be told from
        // one that was left alone.
        tiles.back()->transform().setPosition(Vec3(3.f));
        local->AddTile(*tiles.back());
    }
    // The count covers all five tiles although the first column has room for three; the fifth,
    // checked below, is counted but not moved.
    EXPECT_EQ(local->countTiles, 5);
    EXPECT_EQ(local->tileLocalOne[2].get(), tiles[2]);
    EXPECT_EQ(tiles[2]->transform().position(), Vec3(0.f));
    EXPECT_EQ(tiles[4]->transform().position(), Vec3(3.f)) << "past the column it is left where it was";
}

// The content's scene, played in-process.
class PrototypeSceneTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        world().service<engine::Input>().setScreenSize(540, 960);
        // Comes before the load, so that the scene is looked up among the content's files.
        engine::useSceneFiles(world());
        world().loadSceneNow(PrototypeBot::kScene);
        character_ = world().findFirst<playerMovement>();
        // A fatal failure here keeps the test body from running, so the tests use character_
        // without checking it again.
        ASSERT_TRUE(character_);
    }
    void TearDown() override {
        // The belt test ends with the stick still pushed to the side; the injected axes are
        // cleared while the world is still there.
        world().service<engine::Input>().clearAxes();
        GameFixture::TearDown();
    }
    engine::GameObject* object(const std::string& name) { return world().findObject(name); }
    float speedNow() {
        const Vec3 v = character_->gameObject().getComponent<engine::Rigidbody>()->velocity();
        // Leaves out the vertical part, so falling or settling does not count as walking speed.
        return glm::length(engine::Vec2(v.x, v.z));
    }
    // Found once in SetUp and owned by the world; it is not looked up again when the scene starts
    // over.
    playerMovement* character_ = nullptr;
};

TEST_F(PrototypeSceneTest, OnTheBeltTheCharacterWalksAtTwiceItsSpeedAndOffItAtItsSpeed) {
    engine::GameObject* belt = object("Belt");
    ASSERT_TRUE(belt);
    EXPECT_TRUE(belt->compareTag("esteira"));
    world().run(10, 1.f / 60.f);
    // Dropped onto the belt from above, stick centred: it keeps facing the way it did while it falls.
    const engine::Quat facing = character_->transform().rotation();
    const Vec3 onBelt = belt->transform().position();
    // One and a half units back from the belt's centre, which leaves length ahead for walking
    // along +z.
    character_->transform().setPosition(onBelt + Vec3(0.f, 1.5f, -1.5f));
    // A fall of 1.5 under gravity 9.81 takes about 0.55 s, or 33 frames, so 40 are enough to land.
    world().run(40, 1.f / 60.f);
    EXPECT_LT(engine::angleBetween(character_->transform().rotation(), facing), 0.01f);
    // This is the speed the character means to walk at; the checks of speedNow() below read what
    // its body really does.
    EXPECT_FLOAT_EQ(character_->TempVelocity(), 2.f * character_->speed);
    world().service<engine::Input>().injectAxes(0.f, 1.f);
    world().run(10, 1.f / 60.f);
    EXPECT_NEAR(speedNow(), 2.f * character_->speed, 0.05f);
    world().service<engine::Input>().injectAxes(-1.f, 0.f);  // off its side
    // One second sideways carries it over the belt's edge, after which the doubled speed must be
    // gone.
    world().run(60, 1.f / 60.f);
    EXPECT_FLOAT_EQ(character_->TempVelocity(), character_->speed);
    EXPECT_NEAR(speedNow(), character_->speed, 0.05f);
}

TEST_F(PrototypeSceneTest, TheBotMinesEveryPileSellsEveryRockAndRestartsAtTheSum) {
    std::ostringstream out;
    // The world takes ownership of the bot, and the reference stays usable for reading its tally
    // afterwards.
    auto& bot = world().installService(std::make_unique<PrototypeBot>(world(), 60.0, out));
    // At most 180 seconds of game time; the loop ends sooner when the bot asks to quit. The check
    // that follows tells a finished run from one that ran out of time, and prints the bot's own
    // log.
    for (int frame = 0; frame < 60 * 180 && !world().quitRequested(); ++frame) world().step(1.f / 60.f);
    ASSERT_TRUE(world().quitRequested()) << out.str();
    EXPECT_NE(out.str().find("money 2240: the restart button shows"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("the scene started over: money 0"), std::string::npos) << out.str();
    EXPECT_EQ(bot.rocksSold(), 26);
    // Read after the restart: each pile again holds as many tiles as it has templates, although
    // the bot had mined them.
    for (pilhas* pile : world().findAll<pilhas>()) EXPECT_EQ(pile->instancesObject.size(), pile->tiles.size());
}

}  // namespace

}  // namespace game
