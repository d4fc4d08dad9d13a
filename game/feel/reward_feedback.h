// RewardFeedback: every reward is seen, heard and felt. It listens to the economy's announcement
// (EconomyManager::OnMoneyChanged): money earned at a place in the world sends coins flying from there to the money
// plate, whose coin pops as they land; a purchase bursts where it was made and a label rising from there says what
// it gave ("+1 BAG (7)", from UpgradeManager::OnUpgraded); an opened cage bursts too. Each kind of reward plays its
// own sound over the rest of the mix (the source ducks the others) and gives its own haptic pattern. The counter
// itself shows the new money at once (the HUD writes it), so what a player reads is always what is saved. The
// player's sound and vibration switches silence it like everything else.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/vibration.h"
#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/money_change.h"
#include "game/economy/upgrade_gain.h"

namespace engine {
class Transform;
}
namespace game {

class CoinFlights;
class RisingText;

class RewardFeedback : public engine::Component {
public:
    static void describe(engine::ComponentType<RewardFeedback>& type);
    RewardFeedback();
    ~RewardFeedback() override;

    /// What pops on the money plate (its coin: the whole plate would grow into its neighbours).
    engine::Ref<engine::Transform> _moneyPlate;
    /// Plays the reward sounds (its duck lowers the explosions under them).
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::AudioClip> _purchaseClip, _hireClip, _depositClip, _gemSaleClip;
    /// Rewards that move no money: an animal freed, a pet put to work from the safari panel, the gem shop unlocked.
    engine::Ref<engine::AudioClip> _freedClip, _petAtWorkClip, _unlockClip;

    /// The flying coins: a layer stretched over the HUD they fly in, the spot on the plate they fly to and the
    /// sprite they are copies of. Without a layer or a sprite the plate pops at once.
    engine::Ref<engine::RectTransform> _coinLayer;
    engine::Ref<engine::RectTransform> _coinTarget;
    engine::TemplateRef _coinSprite;
    std::int32_t _coinsPerGain = 3;
    std::int32_t _maxCoinsInAir = 12;
    float _coinSeconds = 0.55f;
    float _coinStagger = 0.08f;
    /// The burst at the place of a purchase (and at a cage opened), and the rising label saying what a purchase
    /// gave (a RisingText).
    engine::TemplateRef _purchaseVfx;
    engine::TemplateRef _gainLabel;
    /// How far above a place its burst and label start, world units.
    float _placeHeight = 1.6f;

    /// Coins flying now (for tests and tools); null before the first frame.
    const CoinFlights* coinFlights() const { return coins_.get(); }

protected:
    void onStart() override;
    void onLateUpdate() override;

private:
    void changed(const MoneyChange& change);
    void reward(const engine::Ref<engine::AudioClip>& clip, engine::HapticPattern feel);
    void upgraded(const UpgradeGain& gain);
    void burstAt(engine::Vec3 place);
    void showAt(engine::Vec3 place, const std::string& gained);
    void pop() { popping_ = 0.f; }

    float popping_ = -1.f;   // seconds into the plate's pop; < 0: none
    std::unique_ptr<CoinFlights> coins_;
    // The place of the purchase just made, until the upgrade manager says what it gave.
    std::optional<engine::Vec3> purchasePlace_;
    // The labels of earlier purchases still rising: each new one pushes them up on screen.
    std::vector<engine::Ref<RisingText>> gainLabels_;
};

}  // namespace game
