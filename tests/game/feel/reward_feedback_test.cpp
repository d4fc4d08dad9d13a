// Every change of the money is seen, heard and felt: the money plate pops, each kind of purchase or gain plays its
// own sound and gives its own haptic pattern.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/vibration.h"
#include "engine/object/world.h"
#include "game/companions/pet_function.h"
#include "game/companions/pet_scrol.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem_trade.h"
#include "game/feel/reward_feedback.h"
#include "game/support/game_fixture.h"

namespace game {

namespace {

class RewardFeedbackTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        economy_ = make<EconomyManager>("Economy");
        feedback_ = make<RewardFeedback>("HUD");
        feedback_->_moneyPlate = &feedback_->transform();
        feedback_->_audioSource = feedback_->gameObject().addComponent<engine::AudioSource>();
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

TEST_F(RewardFeedbackTest, ThePlatePopsAtEveryChangeAndSettles) {
    economy_->Earn(40, MoneySource::FragmentSale);
    frame();
    EXPECT_GT(feedback_->transform().localScale().x, 1.f);
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_FLOAT_EQ(feedback_->transform().localScale().x, 1.f);
}

TEST_F(RewardFeedbackTest, EachRewardKindSoundsAndFeelsItsOwnAndTheSwitchesSilenceIt) {
    economy_->Earn(500, MoneySource::FragmentSale);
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
        for (int i = 0; i < 30; ++i) frame();  // the last reward's sound is over
        const int felt = v.count(c.feel);
        c.act();
        EXPECT_EQ(feedback_->_audioSource->isPlaying(), c.sounds);
        EXPECT_EQ(v.count(c.feel), felt + 1);
    }
    v.setEnabled(false);
    const int before = v.pulses();
    economy_->Spend(25, MoneySource::Upgrade);
    EXPECT_EQ(v.pulses(), before) << "vibration switched off";
}

}  // namespace

}  // namespace game
