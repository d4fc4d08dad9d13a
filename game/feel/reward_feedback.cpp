#include "game/feel/reward_feedback.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/vibration.h"
#include "engine/data/registry.h"
#include "engine/object/transform.h"
#include "engine/object/world.h"
#include "game/companions/pet_function.h"
#include "game/companions/pet_scrol.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem_trade.h"

namespace game {

namespace {

constexpr float kPopSeconds = 0.25f;
constexpr float kPopScale = 0.18f;  // the plate grows by this share at the top of its pop

}  // namespace

void RewardFeedback::describe(engine::ComponentType<RewardFeedback>& type) {
    STACKMINE_FIELD(type, _moneyPlate);
    STACKMINE_FIELD(type, _audioSource);
    STACKMINE_FIELD(type, _purchaseClip);
    STACKMINE_FIELD(type, _hireClip);
    STACKMINE_FIELD(type, _depositClip);
    STACKMINE_FIELD(type, _gemSaleClip);
    STACKMINE_FIELD(type, _freedClip);
    STACKMINE_FIELD(type, _petAtWorkClip);
    STACKMINE_FIELD(type, _unlockClip);
}

void RewardFeedback::onStart() {
    EconomyManager::OnMoneyChanged.subscribe(*this, [this](const MoneyChange& c) { changed(c); });
    using engine::HapticPattern;
    PetFunction::OnFreed.subscribe(*this, [this](const PetFunction&) { reward(_freedClip, HapticPattern::Double); });
    PetScrol::OnPetPutToWork.subscribe(*this,
                                       [this](const PetFunction&) { reward(_petAtWorkClip, HapticPattern::Tick); });
    GemTrade::OnUnlocked.subscribe(*this, [this](const GemTrade&) { reward(_unlockClip, HapticPattern::Double); });
}

void RewardFeedback::reward(const engine::Ref<engine::AudioClip>& clip, engine::HapticPattern feel) {
    if (_audioSource) _audioSource->PlayOneShot(clip);
    world().service<engine::Vibration>().play(feel);
}

void RewardFeedback::changed(const MoneyChange& change) {
    if (change.source == MoneySource::Load) return;  // nothing was gained: the saved money is only shown
    popping_ = 0.f;
    const engine::Ref<engine::AudioClip>* clip = nullptr;
    engine::HapticPattern feel = engine::HapticPattern::Tick;
    switch (change.source) {
        case MoneySource::Upgrade: clip = &_purchaseClip, feel = engine::HapticPattern::Double; break;
        case MoneySource::Helper: clip = &_hireClip, feel = engine::HapticPattern::Double; break;
        case MoneySource::GemShopDeposit: clip = &_depositClip; break;
        case MoneySource::GemSale: clip = &_gemSaleClip; break;
        case MoneySource::FragmentSale:
        case MoneySource::PetCoin:
        case MoneySource::Load: break;  // a coin: the economy's own earning sound plays
    }
    reward(clip ? *clip : engine::Ref<engine::AudioClip>(), feel);
}

void RewardFeedback::onLateUpdate() {
    if (popping_ >= 0.f && _moneyPlate) {
        popping_ += world().clock().deltaTime();
        const float u = std::min(popping_ / kPopSeconds, 1.f);
        const float s = 1.f + kPopScale * std::sin(u * 3.14159265f);
        _moneyPlate->setLocalScale(engine::Vec3(s, s, 1.f));
        if (u >= 1.f) popping_ = -1.f;
    }
}

}  // namespace game
