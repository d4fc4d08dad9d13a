/*
 * Turns money, upgrade, pet and unlock events into sounds, haptics, bursts, labels and flying
 * coins. A purchase passes through changed(), which remembers its place, and then upgraded(),
 * which uses that place up for the label, so the money event has to arrive before the upgrade
 * event. Earned money launches coins instead, and onLateUpdate moves them and starts the plate's
 * pop when some land. pop() itself only resets a timer, which the same late update turns into a
 * scale.
 */
#include "game/feel/reward_feedback.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/vibration.h"
#include "engine/data/registry.h"
#include "engine/object/transform.h"
#include "engine/object/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"
#include "game/core/spawn_template.h"
#include "game/companions/pet_function.h"
#include "game/companions/pet_scrol.h"
#include "game/economy/economy_manager.h"
#include "game/economy/gem_trade.h"
#include "game/economy/upgrade_manager.h"
#include "game/feel/coin_flights.h"
#include "game/feel/rising_text.h"

namespace game {

namespace {

constexpr float kPopSeconds = 0.25f;
constexpr float kPopScale = 0.18f;  // the plate grows by this share at the top of its pop
constexpr std::int32_t kMostCoinsInAir = 64;
constexpr float kGainLabelStep = 1.15f;  // a gain label's height and a gap, as a share of its height

// Builds the label from the difference and the new total: a Bag gain from 6 to 7 reads "+1 BAG
// (7)". A negative difference gets no extra sign, since to_string already writes the minus.
std::string GainText(const UpgradeGain& gain) {
    const char* what = gain.kind == UpgradeKind::Bomb ? " POWER" : gain.kind == UpgradeKind::Bag ? " BAG" : " BELT";
    // Widened before the subtraction, so the difference is taken in 64 bits.
    const std::int64_t more = static_cast<std::int64_t>(gain.after) - gain.before;
    return (more >= 0 ? "+" : "") + std::to_string(more) + what + " (" + std::to_string(gain.after) + ")";
}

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
    STACKMINE_FIELD(type, _coinLayer);
    STACKMINE_FIELD(type, _coinTarget);
    STACKMINE_FIELD(type, _coinSprite);
    STACKMINE_FIELD(type, _coinsPerGain);
    STACKMINE_FIELD(type, _maxCoinsInAir);
    STACKMINE_FIELD(type, _coinSeconds);
    STACKMINE_FIELD(type, _coinStagger);
    STACKMINE_FIELD(type, _purchaseVfx);
    STACKMINE_FIELD(type, _gainLabel);
    STACKMINE_FIELD(type, _placeHeight);
    type.validate([](const RewardFeedback& r, engine::ValidationContext& v) {
        if (r._coinsPerGain < 0) v.error("_coinsPerGain", "must be 0 or more");
        if (r._maxCoinsInAir < 0 || r._maxCoinsInAir > kMostCoinsInAir)
            v.error("_maxCoinsInAir", "must be 0.." + std::to_string(kMostCoinsInAir));
        // Written as a negated comparison so that NaN, which fails every ordering test, is
        // reported too.
        if (!(r._coinSeconds > 0.f)) v.error("_coinSeconds", "must be positive, or no coin lands");
        if (!(r._coinStagger >= 0.f)) v.error("_coinStagger", "must be 0 or more");
    });
}

RewardFeedback::RewardFeedback() = default;
RewardFeedback::~RewardFeedback() = default;

void RewardFeedback::onStart() {
    // The limit is clamped before the cast, because a negative value turned into size_t would
    // become a huge one. This runs before the subscriptions below, so the handlers find the coin
    // flights in place.
    coins_ = std::make_unique<CoinFlights>(
        world(),
        CoinFlights::Settings{_coinSprite, _coinSeconds, _coinStagger,
                                    static_cast<std::size_t>(std::clamp(_maxCoinsInAir, 0, kMostCoinsInAir))},
        _coinLayer);
    EconomyManager::OnMoneyChanged.subscribe(*this, [this](const MoneyChange& c) { changed(c); });
    UpgradeManager::OnUpgraded.subscribe(*this, [this](const UpgradeGain& g) { upgraded(g); });
    using engine::HapticPattern;
    PetFunction::OnFreed.subscribe(*this, [this](const PetFunction& pet) {
        reward(_freedClip, HapticPattern::Double);
        burstAt(pet.transform().position());
    });
    PetScrol::OnPetPutToWork.subscribe(*this,
                                       [this](const PetFunction&) { reward(_petAtWorkClip, HapticPattern::Tick); });
    GemTrade::OnUnlocked.subscribe(*this, [this](const GemTrade&) {
        if (_audioSource) _audioSource->Stop();  // the unlock owns its moment: the deposit that made it gives way
        reward(_unlockClip, HapticPattern::Double);
    });
}

void RewardFeedback::reward(const engine::Ref<engine::AudioClip>& clip, engine::HapticPattern feel) {
    if (_audioSource) _audioSource->PlayOneShot(clip);
    world().service<engine::Vibration>().play(feel);
}

// Sorts a money change into a purchase or an earning. Both get a haptic, but a purchase pops the
// plate at once and shows its effects in the world, while an earning leaves the pop to its coins
// if any were launched.
void RewardFeedback::changed(const MoneyChange& change) {
    if (change.source == MoneySource::Load) return;  // nothing was gained: the saved money is only shown
    const engine::Ref<engine::AudioClip>* clip = nullptr;
    engine::HapticPattern feel = engine::HapticPattern::Tick;
    bool purchase = false;
    switch (change.source) {
        case MoneySource::Upgrade: clip = &_purchaseClip, feel = engine::HapticPattern::Double, purchase = true; break;
        case MoneySource::Helper: clip = &_hireClip, feel = engine::HapticPattern::Double, purchase = true; break;
        case MoneySource::GemShopDeposit: clip = &_depositClip, purchase = true; break;
        case MoneySource::GemSale: clip = &_gemSaleClip; break;
        case MoneySource::FragmentSale:
        case MoneySource::PetCoin:
        case MoneySource::Load: break;  // a coin: the economy's own earning sound plays
    }
    // FragmentSale and PetCoin leave the pointer null, so they pass an empty clip here and still
    // give the Tick haptic.
    reward(clip ? *clip : engine::Ref<engine::AudioClip>(), feel);

    if (purchase) {
        pop();
        if (!change.place) return;
        // Kept for upgraded(), which learns what was bought but not where. A purchase without a
        // place has already returned above and leaves this untouched.
        purchasePlace_ = change.place;
        burstAt(*change.place);
        if (change.source == MoneySource::Helper) showAt(*change.place, "+ HELPER");
        return;
    }
    // Earned somewhere on screen: its coins carry it to the plate, which pops as they land.
    std::optional<engine::Vec2> from;
    if (change.place) from = world().service<engine::UiSystem>().projectToScreen(*change.place);
    // A negative coin count becomes 0 before the cast to an unsigned size.
    const std::size_t sent =
        from && coins_ ? coins_->launch(*from, static_cast<std::size_t>(std::max(_coinsPerGain, 0))) : 0;
    // With no place, no screen position or no coin launched, nothing will land later to start the
    // pop, so it starts here.
    if (sent == 0) pop();
}

void RewardFeedback::upgraded(const UpgradeGain& gain) {
    if (!purchasePlace_) return;  // granted, not bought here: nothing to show where
    showAt(*purchasePlace_, GainText(gain));
    // Cleared so that one purchase place serves one gain: a later upgrade that was granted without
    // a purchase does not put its label at the old spot.
    purchasePlace_.reset();
}

void RewardFeedback::burstAt(engine::Vec3 place) {
    SpawnTemplate(_purchaseVfx, place + engine::Vec3(0.f, _placeHeight, 0.f), engine::identityQuat());
}

void RewardFeedback::showAt(engine::Vec3 place, const std::string& gained) {
    engine::GameObject* label =
        SpawnTemplate(_gainLabel, place + engine::Vec3(0.f, _placeHeight, 0.f), engine::identityQuat());
    if (!label) return;
    auto* rising = label->getComponent<RisingText>();
    if (!rising) return;
    rising->setText(gained);
    // Purchases made in quick succession stack their labels instead of covering each other: the older ones move
    // up on screen by a label's height (their pivot), however steeply the camera looks at them.
    std::erase_if(gainLabels_, [](const engine::Ref<RisingText>& r) { return !r; });
    // The new label joins the list only after this loop, so it keeps its own pivot. With three
    // labels up, the oldest has been moved twice, by 2.3 heights in all, and the middle one once,
    // by 1.15. Expired refs were erased above because each entry is dereferenced here.
    for (const engine::Ref<RisingText>& older : gainLabels_)
        if (auto* canvas = older->gameObject().getComponentInChildren<engine::Canvas>())
            canvas->pivot.y -= kGainLabelStep;
    gainLabels_.push_back(rising);
}

void RewardFeedback::onLateUpdate() {
    const float dt = world().clock().deltaTime();
    if (coins_ && coins_->inAir() > 0) {
        engine::UiSystem& ui = world().service<engine::UiSystem>();
        std::optional<engine::UiRect> layer, target;
        // The rectangles are read from the layout on each frame with coins in the air, so the
        // coins follow a plate that moves. Either one stays empty if its ref is unset or its
        // object has no node in the layout.
        for (const engine::UiNode& n : ui.layout()) {
            if (_coinLayer && n.object == &_coinLayer->gameObject()) layer = n.screen;
            if (_coinTarget && n.object == &_coinTarget->gameObject()) target = n.screen;
        }
        // A plate out of sight (the tutorial has not shown it yet) takes its coins at once.
        if (!layer || !target) coins_->advance(std::numeric_limits<float>::infinity(), {}, {});
        else if (coins_->advance(dt, *layer, target->center()) > 0) pop();
    }
    // Half a sine wave over kPopSeconds: at 0.125 s u is 0.5 and the scale peaks at 1.18, and at
    // 0.25 s it is back to 1. Clamping u makes the last step land on the rest scale even after a
    // long frame, before -1 marks the pop as over. The scale is written as an absolute value, so
    // the plate's rest scale is taken to be 1 on each axis.
    if (popping_ >= 0.f && _moneyPlate) {
        popping_ += dt;
        const float u = std::min(popping_ / kPopSeconds, 1.f);
        const float s = 1.f + kPopScale * std::sin(u * 3.14159265f);
        _moneyPlate->setLocalScale(engine::Vec3(s, s, 1.f));
        if (u >= 1.f) popping_ = -1.f;
    }
}

}  // namespace game
