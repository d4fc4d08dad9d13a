// Every change of the money is seen, heard and felt: the money plate pops, each kind of purchase or gain plays its
// own sound and gives its own haptic pattern; on Level1's own HUD, money earned at a place flies there as coins, and
// a purchase bursts at its place and says what it gave.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/vibration.h"
#include "engine/data/scene_file.h"
#include "engine/object/world.h"
#include "engine/render/particle_burst.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/companions/pet_function.h"
#include "game/companions/pet_scrol.h"
#include "game/core/data_manager.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem_trade.h"
#include "game/economy/ui_manager.h"
#include "game/economy/upgrade_area.h"
#include "game/economy/upgrade_manager.h"
#include "game/feel/coin_flights.h"
#include "game/feel/reward_feedback.h"
#include "game/feel/rising_text.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

class RewardFeedbackTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        economy_ = make<EconomyManager>("Economy");
        feedback_ = make<RewardFeedback>("HUD");
        // The feedback's own transform plays the plate, so the tests read the pop from
        // feedback_->transform().
        feedback_->_moneyPlate = &feedback_->transform();
        feedback_->_audioSource = feedback_->gameObject().addComponent<engine::AudioSource>();
        // Each slot gets a sound of its own, owned by clips_ while the slots keep plain pointers.
        // The isPlaying checks need a real clip behind every kind of reward.
        for (auto* clip : {&feedback_->_purchaseClip, &feedback_->_hireClip, &feedback_->_depositClip,
                           &feedback_->_gemSaleClip, &feedback_->_freedClip, &feedback_->_petAtWorkClip,
                           &feedback_->_unlockClip}) {
            clips_.push_back(std::make_unique<engine::AudioClip>("reward", std::vector<float>(4410, 0.1f)));
            *clip = clips_.back().get();
        }
        frame();
    }
    void frame() { world().step(1.f / 60.f); }
    EconomyManager* economy_ = nullptr;
    RewardFeedback* feedback_ = nullptr;
    std::vector<std::unique_ptr<engine::AudioClip>> clips_;
};

TEST_F(RewardFeedbackTest, TheDepositThatUnlocksTheGemShopGivesWayToTheUnlocksSound) {
    // Money for the deposit has to be there first: Spend refuses an amount that is not covered.
    economy_->Earn(50, MoneySource::FragmentSale);
    const GemTrade* shop = make<GemTrade>("GemShop");
    frame();
    engine::Audio& audio = world().service<engine::Audio>();
    // Counted from here because the earning above may have left voices of its own playing.
    const int quiet = audio.voiceCount();
    economy_->Spend(10, MoneySource::GemShopDeposit);
    ASSERT_EQ(audio.voiceCount(), quiet + 1);
    // Announced with no frame in between, so the deposit's sound cannot have run out. The count
    // staying at quiet + 1 means the unlock replaced that voice instead of adding one.
    GemTrade::OnUnlocked.announce(*shop);
    EXPECT_EQ(audio.voiceCount(), quiet + 1) << "the unlock alone";
    EXPECT_TRUE(feedback_->_audioSource->isPlaying());
}

TEST_F(RewardFeedbackTest, ThePlatePopsAtEveryChangeAndSettles) {
    economy_->Earn(40, MoneySource::FragmentSale);
    frame();
    EXPECT_GT(feedback_->transform().localScale().x, 1.f);
    // 40 frames at 1/60 s are two thirds of a second, enough for the pop to end back at scale 1.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_FLOAT_EQ(feedback_->transform().localScale().x, 1.f);
}

TEST_F(RewardFeedbackTest, EachRewardKindSoundsAndFeelsItsOwnAndTheSwitchesSilenceIt) {
    // 500 covers what is spent below, 25 + 45 + 10 and another 25 = 105, so no Spend is refused.
    economy_->Earn(500, MoneySource::FragmentSale);
    // Pet and shop serve as arguments for the announcements; the events alone trigger the
    // feedback.
    const PetFunction* pet = make<PetFunction>("Bear");
    const GemTrade* shop = make<GemTrade>("GemShop");
    engine::Vibration& v = world().service<engine::Vibration>();
    const struct {
        const char* what;
        std::function<void()> act;
        bool sounds;
        engine::HapticPattern feel;
    } cases[] = {
        {"an upgrade", [&] { economy_->Spend(25, MoneySource::Upgrade); }, true, engine::HapticPattern::Double},
        {"the helper", [&] { economy_->Spend(45, MoneySource::Helper); }, true, engine::HapticPattern::Double},
        {"a deposit", [&] { economy_->Spend(10, MoneySource::GemShopDeposit); }, true, engine::HapticPattern::Tick},
        {"a gem sold", [&] { economy_->Earn(30, MoneySource::GemSale); }, true, engine::HapticPattern::Tick},
        {"an animal freed", [&] { PetFunction::OnFreed.announce(*pet); }, true, engine::HapticPattern::Double},
        {"a pet put to work", [&] { PetScrol::OnPetPutToWork.announce(*pet); }, true, engine::HapticPattern::Tick},
        {"the gem shop unlocked", [&] { GemTrade::OnUnlocked.announce(*shop); }, true, engine::HapticPattern::Double},
        {"a coin (the economy's own sound)", [&] { economy_->Earn(5, MoneySource::PetCoin); }, false,
         engine::HapticPattern::Tick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Half a second. The coin case expects silence from this source right after the unlock's
        // case, and would fail if that sound were still playing.
        for (int i = 0; i < 30; ++i) frame();  // the last reward's sound is over
        // The expected pattern is counted as a difference, since several cases share a pattern.
        const int felt = v.count(c.feel);
        c.act();
        EXPECT_EQ(feedback_->_audioSource->isPlaying(), c.sounds);
        EXPECT_EQ(v.count(c.feel), felt + 1);
    }
    // Comes after the loop, which needs vibration on. The same upgrade gave a Double there; now
    // the total of pulses must not move.
    v.setEnabled(false);
    const int before = v.pulses();
    economy_->Spend(25, MoneySource::Upgrade);
    EXPECT_EQ(v.pulses(), before) << "vibration switched off";
}

// Level1 with its real HUD, seen from straight above: a world point (x, z) shows at (540 + 30x, 1200 - 30z).
class RewardMomentTest : public game_test::GameFixture {
protected:
    // The save comes before the scene is loaded, so that the level starts with the tutorial done.
    // Screen size and projector are in place before the two frames run, and the feedback is looked
    // up after them.
    void SetUp() override {
        GameFixture::SetUp();
        Orvel::Utilities::DataManager::SaveData<bool>("Tutorial", true);  // every plate shown
        engine::loadSceneByName(world(), "Level1");
        world().service<engine::Input>().setScreenSize(1080, 1920);
        world().service<engine::UiSystem>().setWorldProjector([](engine::Vec3 p, engine::Vec2) {
            // Height is ignored, so a place and a point straight above it share a pixel. The last
            // 30 is the pixels per world unit, matching the scale of the formula.
            return std::optional<engine::ProjectedPoint>({{540.f + 30.f * p.x, 1200.f - 30.f * p.z}, 30.f});
        });
        world().run(2);
        feedback_ = world().findFirst<RewardFeedback>();
        ASSERT_TRUE(feedback_ && feedback_->coinFlights() && EconomyManager::Instance);
    }
    engine::UiRect rectOf(const engine::GameObject& o) { return *world().service<engine::UiSystem>().screenRect(o); }
    float plateScale() const { return feedback_->_moneyPlate->localScale().x; }
    RewardFeedback* feedback_ = nullptr;
};

TEST_F(RewardMomentTest, CoinsFlyFromWhereMoneyWasEarnedToThePlateWhichPopsAsTheyLandAndGoBackToThePool) {
    const CoinFlights& coins = *feedback_->coinFlights();
    const engine::Vec2 plate = rectOf(feedback_->_coinTarget->gameObject()).center();
    EconomyManager::Instance->Earn(5, MoneySource::FragmentSale, engine::Vec3(4.f, 0.f, -3.f));
    // Coins count as in the air from the moment of the earning, also those still waiting to leave:
    // 3 here, with 1 visible a frame later.
    EXPECT_EQ(coins.inAir(), 3u);
    world().run(1);
    auto shown = [&] {
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : feedback_->_coinLayer->transform().children())
            if (t->gameObject().activeInHierarchy()) out.push_back(&t->gameObject());
        return out;
    };
    ASSERT_EQ(shown().size(), 1u) << "the coins leave one after another";
    // The place (4, -3) projects to 540 + 30 * 4 = 660 and 1200 + 30 * 3 = 1290. The 40 pixels
    // leave room for the coin's first movement.
    EXPECT_LT(glm::distance(rectOf(*shown()[0]).center(), engine::Vec2(660.f, 1290.f)), 40.f) << "from the place";
    EXPECT_FLOAT_EQ(plateScale(), 1.f) << "the plate waits for its coins";
    float closest = 1e9f;
    bool popped = false;
    for (int frame = 0; frame < 90 && coins.inAir() > 0; ++frame) {
        // Measured before the step, since a coin that has landed is hidden and no longer in
        // shown(); the closest distance comes from frames in which it was still visible.
        for (engine::GameObject* coin : shown())
            closest = std::min(closest, glm::distance(rectOf(*coin).center(), plate));
        world().run(1);
        popped = popped || plateScale() > 1.f;
    }
    EXPECT_EQ(coins.inAir(), 0u);
    EXPECT_LT(closest, 60.f) << "they end at the plate";
    EXPECT_TRUE(popped);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(coins.pool().CountInactive(), 3u) << "back in the pool";

    // A stream of sales reuses them and never has more in the air than the cap.
    for (int i = 0; i < 40; ++i) {
        // No frame runs between the earnings, so no coin can land and make room: the cap alone
        // holds the number down.
        EconomyManager::Instance->Earn(5, MoneySource::PetCoin, engine::Vec3(0.f));
        EXPECT_LE(coins.inAir(), static_cast<std::size_t>(feedback_->_maxCoinsInAir));
    }
    world().run(240);
    EXPECT_EQ(coins.inAir(), 0u);
    // As many were created as the cap allows and no more, so the three from the first earning were
    // used again.
    EXPECT_EQ(coins.pool().CountCreated(), static_cast<std::size_t>(feedback_->_maxCoinsInAir));
}

TEST_F(RewardMomentTest, ThePopNeverPushesTheMoneyPlateIntoTheTitleBesideIt) {
    auto* plate = feedback_->transform().find("MoneyPlate");
    auto* title = feedback_->transform().find("TitlePlate");
    ASSERT_TRUE(plate && title);
    EconomyManager::Instance->Earn(50, MoneySource::GemSale);
    bool popped = false;
    for (int frame = 0; frame < 20; ++frame) {
        world().run(1);
        popped = popped || feedback_->_moneyPlate->localScale().x > 1.f;
        const engine::UiRect a = rectOf(plate->gameObject()), b = rectOf(title->gameObject());
        // The right edge is checked after each step, because the plate is widest somewhere in the
        // middle of the pop; popped makes sure that there was a pop to check.
        EXPECT_LE(a.max.x, b.min.x) << "frame " << frame;
    }
    EXPECT_TRUE(popped);
}

TEST_F(RewardMomentTest, APurchaseBurstsAtItsPlaceARisingLabelSaysWhatItGaveAndAnOpenedCageBursts) {
    EconomyManager::Instance->Earn(5000, MoneySource::FragmentSale);
    auto* area = world().findFirst<UpgradeArea>();
    ASSERT_TRUE(area && UIManager::Instance && UpgradeManager::Instance);
    // Tells the UI at which place the purchase happens; the label and the sparks are looked for
    // there.
    UIManager::Instance->SetVisibleUpdateAt(area->transform());
    const std::int32_t bag = UpgradeManager::Instance->GetBagSpace();
    UIManager::Instance->UpgradeBagUI();
    ASSERT_EQ(UpgradeManager::Instance->GetBagSpace(), bag + 1);
    world().run(1);
    auto labels = world().findAll<RisingText>();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->_text->text, "+1 BAG (" + std::to_string(bag + 1) + ")");
    // Copied, because the label moves on: at.y is what its later height is compared with. The
    // distance to the area uses x and z alone, leaving the height out.
    const engine::Vec3 at = labels[0]->transform().position(), place = area->transform().position();
    EXPECT_LT(glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(place.x, place.z)), 0.01f) << "over the area";
    bool burst = false;
    for (engine::ParticleBurst* b : world().findAll<engine::ParticleBurst>()) {
        const engine::Vec3 p = b->transform().position();
        burst = burst || glm::distance(engine::Vec2(p.x, p.z), engine::Vec2(place.x, place.z)) < 0.01f;
    }
    EXPECT_TRUE(burst) << "sparks where it was bought";
    // 31 frames after the purchase the one label is still there, so labels[0] still points to it.
    // After 90 more it is gone, and the pointer must not be followed.
    world().run(30);
    ASSERT_EQ(world().findAll<RisingText>().size(), 1u);
    EXPECT_GT(labels[0]->transform().position().y, at.y) << "it rises";
    world().run(90);
    EXPECT_TRUE(world().findAll<RisingText>().empty()) << "and goes";

    // A level granted without a purchase (the level change sets the bag) says nothing.
    UpgradeManager::Instance->UpgradeBomb();
    // The raise above goes straight to the manager, past UIManager, whose purchase is what brought
    // the label before.
    world().run(1);
    EXPECT_TRUE(world().findAll<RisingText>().empty());

    // An opened cage bursts over its animal.
    world().run(60);
    auto* bear = world().findFirst<PetFunction>();
    ASSERT_TRUE(bear);
    // The event alone is enough for the burst. No frame runs before the count, so the burst must
    // exist as soon as the listeners have returned.
    PetFunction::OnFreed.announce(*bear);
    const engine::Vec3 cage = bear->transform().position();
    std::size_t bursts = 0;
    for (engine::ParticleBurst* b : world().findAll<engine::ParticleBurst>()) {
        const engine::Vec3 p = b->transform().position();
        bursts += glm::distance(engine::Vec2(p.x, p.z), engine::Vec2(cage.x, cage.z)) < 0.01f;
    }
    EXPECT_EQ(bursts, 1u);
}

}  // namespace

}  // namespace game
