/*
 * Checks how a character's three bags take things in, hold them and give them up. Each test calls
 * build() for the scene and then start(), whose first world step is when the bomb and rock bags
 * read their capacity from the upgrades, and only then adds anything. Bombs and rock fragments
 * fill numbered slots 0.4 apart under a stacking point, while gem tokens ride along switched off
 * as children of the character. The last one in is the first one out, a full bomb or rock bag
 * turns the newcomer away, and taking from an empty bag changes nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/data/project.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "game/economy/upgrade_manager.h"
#include "game/resources/bomb_bag.h"
#include "game/resources/fragment_sell.h"
#include "game/resources/gem_bag.h"
#include "game/resources/rock_bag.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

class BagsTest : public game_test::GameFixture {
protected:
    /// A character with both bags' stacking points, and the upgrades giving bag space `space`.
    void build(int space) {
        // Open the content folder before the first template copy: opening it later, from inside the copy, drops
        // the parsed template the copy is being built from.
        engine::project();
        // The batch stays open until build() returns, so it also spans the field assignments that
        // come after each addComponent.
        engine::World::Batch batch(world());
        auto* upgrades = make<UpgradeManager>("Upgrades");
        upgrades->setValueLists({1}, {space}, {1});
        character_ = world().createObject("Player");
        stack_ = world().createObject("BombStack", &character_->transform());
        stack_->transform().setLocalPosition({0.f, 1.f, -0.5f});
        bombBag_ = character_->addComponent<BombBag>();
        bombBag_->BagTransform = &stack_->transform();
        rockStack_ = world().createObject("RockStack", &character_->transform());
        rockStack_->transform().setLocalPosition({0.f, 1.f, 0.5f});
        sign_ = world().createObject("BagFull");
        sound_ = character_->addComponent<engine::AudioSource>();
        rockBag_ = character_->addComponent<RockBag>();
        rockBag_->BagTransform = &rockStack_->transform();
        rockBag_->_maxTxt = sign_;
        rockBag_->_audioSourceSFX = sound_;
        rockBag_->_clipCollect = &clip_;
        gemBag_ = character_->addComponent<GemBag>();
    }
    // Besides starting the components on its first call, a step carries out pending destruction,
    // so tests call it again before checking that a Ref has gone empty.
    void start() { world().step(1.f / 60.f); }

    engine::GameObject* bomb(const std::string& name) { return world().createObject(name); }
    /// Heights of the bombs in the bag's slots (under the stacking point), in slot order; -1 for an empty slot.
    std::vector<float> heights() const {
        std::vector<float> out;
        for (auto& slot : bombBag_->localBag) out.push_back(slot ? slot->transform().localPosition().y : -1.f);
        return out;
    }

    /// Adds one fragment the way a fragment reaching the bag does.
    void addFragment(int price) { rockBag_->AddTile(engine::TemplateRef("fragment_item"), price, nullptr); }
    // Raw pointers copied out of the slots, null for an empty one, so a test can still follow a
    // fragment after its slot has been cleared.
    std::vector<engine::GameObject*> rockItems() const {
        std::vector<engine::GameObject*> out;
        for (auto& slot : rockBag_->localBag) out.push_back(slot.get());
        return out;
    }

    engine::AudioClip clip_{"collect", std::vector<float>(8000, 0.1f)};
    engine::GameObject* character_ = nullptr;
    engine::GameObject* stack_ = nullptr;
    engine::GameObject* rockStack_ = nullptr;
    engine::GameObject* sign_ = nullptr;
    engine::AudioSource* sound_ = nullptr;
    RockBag* rockBag_ = nullptr;
    BombBag* bombBag_ = nullptr;
    GemBag* gemBag_ = nullptr;
};

TEST_F(BagsTest, BombsStackFourTenthsApartAndAFullBagDestroysTheNewcomer) {
    build(3);
    start();
    ASSERT_EQ(bombBag_->SpaceInBag, 3) << "capacity comes from the bag-space upgrade when the bag starts";
    ASSERT_EQ(bombBag_->localBag.size(), 3u);

    // Refs rather than raw pointers, because the fourth bomb is destroyed and its Ref then tests
    // false.
    std::vector<engine::Ref<engine::GameObject>> bombs;
    for (int i = 0; i < 4; ++i) {
        bombs.push_back(bomb("bomb" + std::to_string(i)));
        bombBag_->AddTile(bombs.back());
    }
    EXPECT_EQ(bombBag_->Count, 3);
    EXPECT_EQ(heights(), (std::vector<float>{0.f, 0.4f, 0.8f}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bombs[i]->transform().parent(), &stack_->transform());
        // The stacking point is 1 above the character, which is at the origin, so bomb 2 sits at 1
        // + 0.8 = 1.8 in world space.
        EXPECT_NEAR(bombs[i]->transform().position().y, 1.f + 0.4f * i, 1e-5f) << "stacked above the point";
    }
    // Destruction is requested inside AddTile but the object stays until the next step, hence the
    // two separate checks.
    EXPECT_TRUE(bombs[3]->destroyRequested()) << "the fourth bomb finds the bag full";
    start();
    EXPECT_FALSE(bombs[3]);
    EXPECT_EQ(bombBag_->Count, 3);
}

TEST_F(BagsTest, RemoveBombTakesTheTopBombAndTheNextOneGoesBackOnTop) {
    build(3);
    start();
    std::vector<engine::Ref<engine::GameObject>> bombs;
    for (int i = 0; i < 3; ++i) {
        bombs.push_back(bomb("bomb" + std::to_string(i)));
        bombBag_->AddTile(bombs.back());
    }
    bombBag_->RemoveBomb();
    start();
    EXPECT_EQ(bombBag_->Count, 2);
    EXPECT_TRUE(bombs[0] && bombs[1]);
    EXPECT_FALSE(bombs[2]) << "the bomb at 0.8 goes first";

    engine::Ref<engine::GameObject> next = bomb("next");
    bombBag_->AddTile(next);
    EXPECT_FLOAT_EQ(next->transform().localPosition().y, 0.8f);
    EXPECT_EQ(heights(), (std::vector<float>{0.f, 0.4f, 0.8f}));

    // There are three bombs here and five calls, so the last two run on an empty bag and must not
    // push Count below 0.
    for (int i = 0; i < 5; ++i) bombBag_->RemoveBomb();
    start();
    EXPECT_EQ(bombBag_->Count, 0) << "an empty bag gives up nothing more";
    EXPECT_EQ(heights(), (std::vector<float>{-1.f, -1.f, -1.f}));
}

TEST_F(BagsTest, CallingSetSpacesAgainAppendsSlotsForTheNewCapacity) {
    build(2);
    start();
    UpgradeManager::Instance->setValueLists({1}, {2, 4}, {1});
    // The level indexes the list from 0, so 1 picks the second value, 4.
    UpgradeManager::Instance->_levelBag = 1;
    bombBag_->SetSpaces();
    EXPECT_EQ(bombBag_->SpaceInBag, 4);
    EXPECT_EQ(bombBag_->localBag.size(), 6u) << "the old slots stay; four more are appended";
    // Capacity, not the number of slots, is the limit: the fifth bomb is refused although slots 4
    // and 5 are empty.
    for (int i = 0; i < 5; ++i) bombBag_->AddTile(bomb("b"));
    EXPECT_EQ(bombBag_->Count, 4);
    EXPECT_EQ(heights(), (std::vector<float>{0.f, 0.4f, 0.8f, 1.2f, -1.f, -1.f}));
}

TEST_F(BagsTest, FragmentsStackUntilTheBagIsFullAndLeaveNewestFirst) {
    build(2);
    start();
    EXPECT_FALSE(sign_->activeSelf()) << "room in the bag: no sign";
    EXPECT_EQ(rockBag_->OpenSpacesInBag, 2);

    addFragment(7);
    EXPECT_TRUE(sound_->isPlaying()) << "the collect sound";
    addFragment(9);
    start();
    EXPECT_TRUE(sign_->activeSelf()) << "the sign shows once the last place is filled";
    EXPECT_EQ(rockBag_->OpenSpacesInBag, 0);
    auto items = rockItems();
    ASSERT_TRUE(items[0] && items[1]);
    EXPECT_EQ(items[0]->transform().parent(), &rockStack_->transform());
    EXPECT_FLOAT_EQ(items[1]->transform().localPosition().y, 0.4f);
    EXPECT_EQ(items[1]->getComponent<FragmentSell>()->ReturnValue(), 9);

    // The sound from the earlier fragments is silenced first, or isPlaying() could not tell
    // whether the refused fragment started it.
    sound_->Stop();
    std::size_t objects = world().objectCount();
    addFragment(11);
    EXPECT_FALSE(sound_->isPlaying()) << "a full bag plays nothing";
    EXPECT_EQ(world().objectCount(), objects) << "and creates nothing";
    EXPECT_EQ(rockBag_->Count, 2);

    engine::GameObject* salePoint = world().createObject("SalePoint");
    // Slot 1 is at (0, 1.4, 0.5) in the world; the fragment must keep this position when its
    // parent is cleared.
    engine::Vec3 before = items[1]->transform().position();
    rockBag_->RemoveTile(&salePoint->transform());
    EXPECT_EQ(items[1]->transform().position(), before) << "it glides off from where it was on the stack";
    start();
    EXPECT_FALSE(sign_->activeSelf()) << "hidden as soon as one fragment leaves";
    EXPECT_EQ(rockBag_->OpenSpacesInBag, 1);
    EXPECT_EQ(items[1]->transform().parent(), nullptr) << "the newest fragment goes first";
    EXPECT_EQ(items[1]->getComponent<FragmentSell>()->PointToGo().get(), &salePoint->transform());
    EXPECT_EQ(items[0]->transform().parent(), &rockStack_->transform());

    // One fragment is left for two calls; the second must leave Count at 0 and not raise the open
    // places above the capacity of 2.
    rockBag_->RemoveTile(&salePoint->transform());
    rockBag_->RemoveTile(&salePoint->transform());
    EXPECT_EQ(rockBag_->Count, 0);
    EXPECT_EQ(rockBag_->OpenSpacesInBag, 2);
}

TEST_F(BagsTest, ARockBagWithoutSpaceIsFullFromTheStart) {
    // Zero is the edge where full and empty coincide: Count is 0, yet the sign must show and a
    // fragment must be refused.
    build(0);
    start();
    EXPECT_TRUE(sign_->activeSelf());
    addFragment(5);
    EXPECT_EQ(rockBag_->Count, 0);
}

TEST_F(BagsTest, GemTokensTravelHiddenAndLeaveNewestFirstVisibleAgain) {
    build(3);
    start();
    engine::GameObject* salePoint = world().createObject("SalePoint");
    std::vector<engine::Ref<engine::GameObject>> tokens;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* token = world().createObject("token" + std::to_string(i));
        // Placed away from the character so that a local position of zero afterwards can only come
        // from AddGem.
        token->transform().setPosition({5.f, 0.f, 5.f});
        token->addComponent<FragmentSell>();
        tokens.push_back(token);
        gemBag_->AddGem(token, 10 * (i + 1), nullptr);
    }
    EXPECT_EQ(gemBag_->CountGems(), 3);
    for (auto& t : tokens) {
        EXPECT_FALSE(t->activeSelf());
        EXPECT_EQ(t->transform().parent(), &character_->transform());
        EXPECT_EQ(t->transform().localPosition(), engine::Vec3(0.f));
    }
    // Moving the character after the tokens were taken in shows that they travel as its children:
    // the one released below starts at the new spot, not at (0, 0, 0).
    character_->transform().setPosition({1.f, 0.f, 2.f});
    gemBag_->RemoveGems(&salePoint->transform());
    EXPECT_EQ(gemBag_->CountGems(), 2);
    engine::GameObject* newest = tokens[2].get();
    EXPECT_TRUE(newest->activeSelf());
    EXPECT_EQ(newest->transform().parent(), nullptr);
    EXPECT_EQ(newest->transform().position(), engine::Vec3(1.f, 0.f, 2.f)) << "it leaves from where it was carried";
    auto* sell = newest->getComponent<FragmentSell>();
    EXPECT_EQ(sell->ReturnValue(), 30);
    EXPECT_EQ(sell->PointToGo().get(), &salePoint->transform());
    EXPECT_FALSE(tokens[1]->activeSelf());

    gemBag_->RemoveGems(&salePoint->transform());
    gemBag_->RemoveGems(&salePoint->transform());
    gemBag_->RemoveGems(&salePoint->transform());
    EXPECT_EQ(gemBag_->CountGems(), 0);
}

}  // namespace

}  // namespace game
