// GemTrade: the gem trade point. While the gem shop is locked, the player standing in its trigger volume pays money
// into it, one portion per interval, until the deposits reach the unlock price (a label shows what is missing, a
// bar what is paid). Once unlocked, for good, the gem bag standing there sends its tokens one per TimeRate seconds
// to the gem sale point, where each is sold.
#pragma once

#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class GemTrade : public engine::Component {
public:
    static void describe(engine::ComponentType<GemTrade>& type);

    /// Money the deposits must reach to unlock the gem shop.
    std::int32_t _myPriceToUnlock = 0;
    /// Money taken by one deposit.
    std::int32_t _coinPerTime = 0;
    /// Seconds between two deposits.
    float _timeBetweenDiscount = 1.f;
    /// Money deposited so far, over every visit and restart (saved as "GemDeposit").
    std::int32_t _amountDeposited = 0;
    /// Seconds gathered towards the next deposit; kept when the player leaves.
    float _timerAux = 0.f;
    /// The gem sale point tokens are sent to.
    engine::Ref<engine::Transform> _myPSellPoint;
    /// Seconds between two tokens sent.
    float TimeRate = 0.5f;
    /// Seconds gathered towards the next token.
    float Timer = 0.f;
    /// Tokens still to send in this visit (the bag's count on entry).
    std::int32_t CountGems = 0;
    /// The missing amount, price minus deposits, in "D2".
    engine::Ref<engine::Text> _valueTxt;
    /// Filled by deposits over price.
    engine::Ref<engine::Image> _progressBar;
    /// The locked shop's display, hidden once the shop is unlocked.
    engine::Ref<engine::GameObject> CanvasGemShop;
    /// The marker over the shop (the tutorial shows it), put away when a bag steps on the pad; may be unset.
    engine::Ref<engine::GameObject> Arrow;

    /// The trade point's sound, unless it is still sounding.
    void PlaySound();
    /// Whether the gem shop is unlocked (the level system's flag; the saved one in a level opened on its own).
    static bool SaleGemUnlocked();
    /// Announced by the deposit that unlocks the gem shop.
    static inline engine::Event<const GemTrade&> OnUnlocked;

protected:
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

private:
    void Deposit();
    void ShowMissing();
    void SetFillAmountInProgressBar();

    engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace game
