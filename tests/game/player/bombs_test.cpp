/*
 * Sets bombs and dynamite down as trigger balls on small stacks of tiles, steps the world and
 * checks what is left: durability, bomb force, counters, effects, sounds and vibrations. A stack
 * is stepped once before a bomb is placed at it, and the hit comes in the step after that. Objects
 * used up by a hit leave at the end of the frame, so results are read between steps, through an
 * engine::Ref where the object may be gone. Power-ups hand a force to their sub-bombs, which then
 * hit like single bombs, while dynamite gathers the tiles in range and strikes them when its time
 * is up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/vibration.h"
#include "engine/data/template.h"
#include "engine/object/world.h"
#include "engine/render/particle_burst.h"
#include "game/player/bomb_explosion.h"
#include "game/player/double_bomb.h"
#include "game/player/dynamite.h"
#include "game/player/explosion_sfx.h"
#include "game/player/special_bomb_movement.h"
#include "game/support/game_fixture.h"
#include "game/player/mining_scene.h"

namespace game {

namespace {

using namespace game_test;

class BombsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::World::Batch batch(world());
        // The 4 becomes the bomb power; with a multiplier of 2 a sub-bomb therefore takes 8 from a
        // tile.
        upgrades_ = buildManagers(world(), {4});
    }
    void frame() { world().step(kFrame); }

    /// A bomb of `force` whose trigger ball sits at `at` (it touches whatever is there on the next step).
    BombExplosion* bomb(engine::Vec3 at, int force, float radius = 0.2f) {
        auto* b = makeTriggerBall<BombExplosion>(world(), "Bomb", at, radius);
        b->SetBombForce(force);
        b->_explosionVfx = engine::TemplateRef("explosion");
        return b;
    }
    int vibrations() { return world().service<engine::Vibration>().count(); }
    /// The effects spawned: the root burst of each (flash, core and smoke are its children).
    std::vector<engine::ParticleBurst*> effects() {
        // The pointers are raw and last only as long as the effects do, so a test that outlives an
        // effect must take a Ref to it first.
        std::vector<engine::ParticleBurst*> roots;
        for (auto* b : world().findAll<engine::ParticleBurst>())
            if (!b->transform().parent()) roots.push_back(b);
        return roots;
    }

    UpgradeManager* upgrades_ = nullptr;
};

// Bomb and tile wear each other down by the same amount, the smaller of force and durability;
// whichever reaches 0 is removed. Force 5 against durability 3 costs both 3: the tile breaks and
// the bomb keeps 2.
TEST_F(BombsTest, ABombCarriesTheForceLeftAfterBreakingATile) {
    struct Case {
        int force, durability;
        bool breaks, bombGoesOn;
        int forceLeft;
    } cases[] = {
        {5, 3, true, true, 2},    // the tile breaks; the bomb flies on with 2
        {5, 5, true, false, 0},   // no force left: the bomb is spent
        {5, 7, false, false, 0},  // the tile keeps 2; the bomb is spent
        {1, 1, true, false, 0},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "force " << c.force << " against durability " << c.durability);
        Tower* tower;
        {
            engine::World::Batch batch(world());
            tower = buildStack(world(), "tower", {x, 0.f, 0.f}, {c.durability});
        }
        frame();
        // Both are held by Ref because the coming step may destroy either one; the Ref then tests
        // false, where a raw pointer would dangle.
        engine::Ref<TileStates> tile = &tileOf(*tower, 0);
        engine::Ref<BombExplosion> b = bomb({x, 0.5f, 0.f}, c.force);
        frame();  // the hit, then broken tiles and spent bombs leave at the end of the frame
        EXPECT_EQ(!tile, c.breaks);
        if (!c.breaks) {
            EXPECT_EQ(tile->ReturnAtualDurability(), c.durability - c.force);
        }
        EXPECT_EQ(static_cast<bool>(b), c.bombGoesOn);
        if (b) {
            EXPECT_EQ(b->BombForce(), c.forceLeft);
            world().destroy(b->gameObject());
        }
        // Each case plays 5 units further along, out of reach of a tile that an earlier case left
        // standing.
        x += 5.f;
    }
}

TEST_F(BombsTest, ABombFlyingOnHitsTheNextTileItEntersWithWhatIsLeft) {
    Tower* tower;
    {
        engine::World::Batch batch(world());
        // Durabilities are listed from the bottom up, and tiles are one unit high, so the middles
        // lie at y 0.5 for Tiles[0] and 1.5 for Tiles[1].
        tower = buildStack(world(), "tower", {0.f, 0.f, 0.f}, {2, 3});
    }
    frame();
    engine::Ref<BombExplosion> b = bomb({0.f, 1.5f, 0.f}, 5);
    frame();
    EXPECT_FALSE(tower->Tiles[1]) << "durability 3 of the top tile taken from 5";
    ASSERT_TRUE(b);
    EXPECT_EQ(b->BombForce(), 2);
    b->transform().setPosition({0.f, 0.5f, 0.f});  // on along its way, into the tile below
    frame();
    EXPECT_FALSE(tower->Tiles[0]);
    EXPECT_FALSE(b) << "2 against 2 leaves nothing";
    EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, 2);
}

TEST_F(BombsTest, TouchingATowerFromTheSideHitsItsTopTile) {
    Tower* tower;
    {
        engine::World::Batch batch(world());
        tower = buildStack(world(), "tower", {0.f, 0.f, 0.f}, {4, 4, 4});
    }
    frame();
    // With radius 0.2 the ball spans y 0.3 to 0.7, so it can touch only the bottom tile; the
    // damage to Tiles[2] has to come from redirecting the hit within the tower.
    bomb({0.6f, 0.5f, 0.f}, 1);  // grazes the bottom tile's side
    frame();
    EXPECT_EQ(tileOf(*tower, 0).ReturnAtualDurability(), 4);
    EXPECT_EQ(tileOf(*tower, 1).ReturnAtualDurability(), 4);
    EXPECT_EQ(tileOf(*tower, 2).ReturnAtualDurability(), 3) << "the top of the stack takes the hit";
    EXPECT_EQ(vibrations(), 1) << "a heavy click per hit";
}

TEST_F(BombsTest, FinalBlocksShieldedSpendTheBombsForceAndOpenOnesTakeOneHitPerBomb) {
    Tower* shielded;
    Tower* open;
    {
        engine::World::Batch batch(world());
        shielded = buildStack(world(), "shielded", {0.f, 0.f, 0.f}, {3}, true);
        open = buildStack(world(), "open", {5.f, 0.f, 0.f}, {3}, true);
    }
    // Final blocks start out shielded; this call opens one tower, while the other keeps its
    // shield.
    open->SetTilesToBeDestroyable();
    frame();

    engine::Ref<BombExplosion> first = bomb({0.f, 0.5f, 0.f}, 5);
    frame();
    ASSERT_TRUE(shielded->Tiles[0]);
    EXPECT_EQ(tileOf(*shielded, 0).ReturnAtualDurability(), 3) << "a shielded block takes no damage";
    ASSERT_TRUE(first);
    EXPECT_EQ(first->BombForce(), 2) << "but the bomb still spends the block's durability on it";
    EXPECT_EQ(effects().size(), 1u) << "and the effect is shown";

    // On an ordinary tile 10 against 3 would leave the bomb 7 to fly on with, so its disappearance
    // shows that the open final block follows a rule of its own.
    engine::Ref<BombExplosion> strong = bomb({5.f, 0.5f, 0.f}, 10);
    frame();
    EXPECT_FALSE(open->Tiles[0]);
    EXPECT_FALSE(strong) << "an open final block always uses the bomb up, whatever force is left";
}

TEST_F(BombsTest, TheExplosionEffectAppearsWhereTheBombHit) {
    {
        engine::World::Batch batch(world());
        buildStack(world(), "tower", {0.f, 0.f, 0.f}, {9});
    }
    frame();
    // The point is off the tile's middle on each axis, so an effect placed at the tile instead of
    // at the bomb would fail the checks below. Durability 9 keeps the tile standing.
    bomb({0.3f, 0.7f, -0.2f}, 1);
    frame();
    auto bursts = effects();
    ASSERT_EQ(bursts.size(), 1u);
    engine::Vec3 at = bursts[0]->transform().position();
    EXPECT_NEAR(at.x, 0.3f, 1e-5f);
    EXPECT_NEAR(at.y, 0.7f, 1e-5f);
    EXPECT_NEAR(at.z, -0.2f, 1e-5f);
    EXPECT_EQ(bursts[0]->transform().rotation(), engine::identityQuat());
    // The effect was spawned during the previous step, so it gets a frame of its own before its
    // playback is checked.
    frame();
    EXPECT_TRUE(bursts[0]->isPlaying()) << "the burst plays from its first frame";
    auto* bang = bursts[0]->gameObject().getComponent<engine::AudioSource>();
    ASSERT_NE(bang, nullptr);
    EXPECT_TRUE(bang->isPlaying()) << "with one of its explosion sounds";
    engine::Ref<engine::GameObject> effect = &bursts[0]->gameObject();
    // At 0.02 s a frame this is about 80 frames, which must cover the whole life of the effect.
    world().run(static_cast<int>(1.6f / kFrame), kFrame);
    EXPECT_FALSE(effect) << "the effect removes itself once its time is up";
}

TEST_F(BombsTest, AnEffectWithoutSoundsStaysSilent) {
    engine::GameObject* effect = world().createObject("Effect");
    auto* source = effect->addComponent<engine::AudioSource>();
    // No sounds are assigned, so there is nothing to choose from and the component has to leave
    // the source stopped.
    effect->addComponent<ExplosionSFX>();
    frame();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(BombsTest, ASubBombEasesIntoItsPlaceWithoutOvershooting) {
    engine::GameObject* root = world().createObject("PowerUpBomb");
    // The root stands away from the origin, so mixing up local and world positions would show in
    // the results.
    root->transform().setPosition({5.f, 5.f, 5.f});
    auto* move = world().createObject("sub", &root->transform())->addComponent<SpecialBombMovement>();
    move->_positionToGo = {1.f, 0.f, 0.f};
    // Despite its name the value acts as a rate: each frame covers value × frame time of the
    // distance still left. 10 × 0.02 = 0.2 gives x = 0.2, then 0.2 + 0.2 × 0.8 = 0.36.
    move->_TrajectoryTime = 10.f;  // a fifth of the way per 0.02 s frame
    frame();
    EXPECT_NEAR(move->transform().localPosition().x, 0.2f, 1e-5f);
    frame();
    EXPECT_NEAR(move->transform().localPosition().x, 0.36f, 1e-5f) << "fast at first, slower as it nears";
    // 500 × 0.02 would be 10 times the remaining way; the share has to be capped at 1 for the
    // sub-bomb to stop exactly on its goal.
    move->_TrajectoryTime = 500.f;  // more than the whole way in one frame
    frame();
    EXPECT_EQ(move->transform().localPosition(), engine::Vec3(1.f, 0.f, 0.f));
}

TEST_F(BombsTest, ATileReachedByTwoBombsInTheFrameItBreaksBreaksOnce) {
    Tower* tower;
    {
        engine::World::Batch batch(world());
        tower = buildStack(world(), "tower", {0.f, 0.f, 0.f}, {1, 1, 1});
    }
    frame();
    // Both balls touch the top tile in one step. The broken tile is still there when the second
    // contact arrives, so that contact must neither count it again nor be passed down to Tiles[1].
    engine::Ref<BombExplosion> a = bomb({0.f, 2.5f, 0.f}, 3);
    engine::Ref<BombExplosion> b = bomb({0.1f, 2.5f, 0.f}, 3);
    frame();
    EXPECT_FALSE(tower->Tiles[2]);
    EXPECT_EQ(tower->AmountTile, 1) << "the tower counts the tile once";
    EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, 1) << "and so does the level";
    ASSERT_TRUE(tower->Tiles[1]) << "the stack below is not hit through the breaking tile";
    EXPECT_EQ(tileOf(*tower, 1).ReturnAtualDurability(), 1);
    ASSERT_TRUE(a && b);
    // Which bomb is handled first is left open, so only the sum is checked: 3 - 1 = 2 for one and
    // an untouched 3 for the other. Had both paid, it would be 4.
    EXPECT_EQ(a->BombForce() + b->BombForce(), 2 + 3) << "only one bomb spent force on it";
    EXPECT_EQ(vibrations(), 1);
}

TEST_F(BombsTest, ASpentBombHitsNothingElseItTouchesInTheSameStep) {
    Tower* left;
    Tower* right;
    {
        engine::World::Batch batch(world());
        left = buildStack(world(), "left", {-0.6f, 0.f, 0.f}, {1});
        right = buildStack(world(), "right", {0.6f, 0.f, 0.f}, {1});
    }
    frame();
    // A spent bomb is removed only at the end of the frame, so its second contact still arrives in
    // this step and has to be ignored at force 0.
    bomb({0.f, 0.5f, 0.f}, 1, 0.3f);  // touches both towers at once
    frame();
    // The order of the two contacts is not fixed, so the check asks only that the towers differ,
    // not which one lost its tile.
    EXPECT_NE(static_cast<bool>(left->Tiles[0]), static_cast<bool>(right->Tiles[0]))
        << "exactly one tile gets the one force";
    EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, 1);
}

TEST_F(BombsTest, APowerUpGivesEachSubBombTheBombPowerTimesItsMultiplier) {
    struct Case {
        int power, multiplier, subBombs;
    } cases[] = {{4, 2, 3}, {1, 3, 2}, {7, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "power " << c.power << " x" << c.multiplier);
        // Replaces the power of 4 from SetUp; the first list is the bomb power.
        upgrades_->setValueLists({c.power}, {5}, {1});
        engine::GameObject* root = world().createObject("PowerUpBomb");
        auto* multi = root->addComponent<DoubleBomb>();
        multi->indexMultiplyForce = c.multiplier;
        std::vector<BombExplosion*> subs;
        for (int i = 0; i < c.subBombs; ++i) {
            subs.push_back(world().createObject("sub", &root->transform())->addComponent<BombExplosion>());
            multi->_myBombs.push_back(subs.back());
        }
        // Must follow the filling of _myBombs, since only bombs already in the list receive the
        // force. Power 4 with multiplier 2 gives each of the three sub-bombs 8; the force is not
        // split among them.
        multi->SetForceToMyBombs();
        for (BombExplosion* s : subs) EXPECT_EQ(s->BombForce(), c.power * c.multiplier);
        world().destroy(*root);
        frame();
    }
}

TEST_F(BombsTest, TheSubBombsOfAPowerUpEachHitOnTheirOwn) {
    Tower* towers[3];
    {
        engine::World::Batch batch(world());
        for (int i = 0; i < 3; ++i) towers[i] = buildStack(world(), "t" + std::to_string(i), {i * 3.f, 0.f, 0.f}, {20});
    }
    frame();
    auto* multi = world().createObject("PowerUpBomb")->addComponent<DoubleBomb>();
    multi->indexMultiplyForce = 2;
    for (int i = 0; i < 3; ++i) {
        auto* sub = makeTriggerBall<BombExplosion>(world(), "sub", {i * 3.f, 0.5f, 0.f}, 0.2f);
        sub->transform().setParent(&multi->transform());
        multi->_myBombs.push_back(sub);
    }
    // The force has to be set before the next step, in which the balls touch their towers.
    multi->SetForceToMyBombs();
    frame();
    for (Tower* t : towers) EXPECT_EQ(tileOf(*t, 0).ReturnAtualDurability(), 20 - 8);
}

class DynamiteTest : public BombsTest {
protected:
    Dynamite* place(engine::Vec3 at, float radius = 2.f) {
        auto* d = makeTriggerBall<Dynamite>(world(), "Dynamite", at, radius);
        d->_explosion = engine::TemplateRef("dynamite_explosion");
        return d;
    }
};

// The blast takes up to 1000 from each tile in range on its own, unlike a bomb, whose force is
// shared out. Durabilities 1000 and 1001 mark the border: the first breaks, the second keeps 1.
TEST_F(DynamiteTest, TheBlastBreaksEveryTileInRangeUpTo1000ExceptShieldedFinalBlocks) {
    Tower* ordinary;
    Tower* tough;
    Tower* final;
    Tower* far;
    {
        engine::World::Batch batch(world());
        ordinary = buildStack(world(), "ordinary", {1.f, 0.f, 0.f}, {1000, 7});
        tough = buildStack(world(), "tough", {-1.f, 0.f, 0.f}, {1001});
        final = buildStack(world(), "final", {0.f, 0.f, 1.f}, {5}, true);
        far = buildStack(world(), "far", {10.f, 0.f, 0.f}, {1});
    }
    frame();
    engine::Ref<Dynamite> d = place({0.f, 0.5f, 0.f});
    frame();
    // A shielded final block is gathered like any other tile; its shield matters only at the
    // blast.
    EXPECT_EQ(d->_tilesInRange.size(), 4u) << "both ordinary tiles, the tough one and the final block";
    // Together with the frame above this stops just short of two seconds, and the 0.2 s run
    // further down passes them, so the two runs bracket the moment of the blast.
    world().run(static_cast<int>(1.9f / kFrame), kFrame);
    EXPECT_TRUE(d && d->canExplode) << "nothing before TimeToExplode";
    EXPECT_EQ(tileOf(*ordinary, 0).ReturnAtualDurability(), 1000);
    world().run(static_cast<int>(0.2f / kFrame), kFrame);
    EXPECT_FALSE(d) << "the dynamite is gone after its blast";
    EXPECT_FALSE(ordinary->Tiles[0]);
    EXPECT_FALSE(ordinary->Tiles[1]);
    ASSERT_TRUE(tough->Tiles[0]);
    EXPECT_EQ(tileOf(*tough, 0).ReturnAtualDurability(), 1);
    ASSERT_TRUE(final->Tiles[0]);
    EXPECT_EQ(tileOf(*final, 0).ReturnAtualDurability(), 5) << "the final tower is not open yet";
    EXPECT_TRUE(far->Tiles[0]);
    EXPECT_EQ(LevelManager::Instance->CountDestroyedTiles, 2);
    EXPECT_EQ(effects().size(), 1u) << "one blast effect";
}

TEST_F(DynamiteTest, ATileEnteringTheRangeTwiceIsHitOnceAndOneGoneBeforeTheBlastIsSkipped) {
    Tower* twice;
    Tower* gone;
    {
        engine::World::Batch batch(world());
        // 1500 tells one hit from two: a single blast leaves 500, while a tile listed twice would
        // lose 2000 and break.
        twice = buildStack(world(), "twice", {1.f, 0.f, 0.f}, {1500});
        gone = buildStack(world(), "gone", {-1.f, 0.f, 0.f}, {3});
    }
    frame();
    Dynamite* d = place({0.f, 0.5f, 0.f});
    frame();
    engine::Transform& tile = tileOf(*twice, 0).transform();
    // Each move gets its own step, so that physics sees the tile leave and then enter again; both
    // moves within one step would cancel out.
    tile.setPosition({9.f, 0.5f, 0.f});  // out of range...
    frame();
    tile.setPosition({1.f, 0.5f, 0.f});  // ...and in again
    frame();
    EXPECT_EQ(d->_tilesInRange.size(), 2u);
    // The tile is destroyed after it was gathered, so the blast meets an entry whose tile no
    // longer exists and must pass over it.
    world().destroy(tileOf(*gone, 0).gameObject());
    world().run(static_cast<int>(2.2f / kFrame), kFrame);
    ASSERT_TRUE(twice->Tiles[0]) << "two hits of 1000 would have broken it";
    EXPECT_EQ(tileOf(*twice, 0).ReturnAtualDurability(), 500);
}

TEST_F(DynamiteTest, ADynamiteWithNothingInRangeStillBlastsSoThePlayerSeesItWasUsed) {
    engine::Ref<Dynamite> d = place({0.f, 0.5f, 0.f});
    // Long enough for the blast to happen, yet short enough that its effect and sound are still
    // there to be checked.
    world().run(static_cast<int>(2.2f / kFrame), kFrame);
    EXPECT_FALSE(d);
    auto bursts = effects();
    ASSERT_EQ(bursts.size(), 1u) << "the blast effect";
    auto* sound = bursts[0]->gameObject().getComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->isPlaying()) << "the bang";
    EXPECT_EQ(vibrations(), 1) << "and the shake";
}

}  // namespace

}  // namespace game
