// RewardFeedback: every change of the money is seen, heard and felt. It listens to the economy's announcement
// (EconomyManager::OnMoneyChanged): the money plate pops, each kind of gain or purchase plays its own sound over
// the rest of the mix (the source ducks the others) and gives its own haptic pattern. The counter itself shows the
// new money at once (the HUD writes it), so what a player reads is always what is saved. The player's sound and
// vibration switches silence it like everything else.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/vibration.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "game/economy/money_change.h"

namespace engine {
class Transform;
}

namespace game {

class RewardFeedback : public engine::Component {
public:
    static void describe(engine::ComponentType<RewardFeedback>& type);

    /// The money plate, which pops.
    engine::Ref<engine::Transform> _moneyPlate;
    /// Plays the reward sounds (its duck lowers the explosions under them).
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::AudioClip> _purchaseClip, _hireClip, _depositClip, _gemSaleClip;
    /// Rewards that move no money: an animal freed, a pet put to work from the safari panel, the gem shop unlocked.
    engine::Ref<engine::AudioClip> _freedClip, _petAtWorkClip, _unlockClip;

protected:
    void onStart() override;
    void onLateUpdate() override;

private:
    void changed(const MoneyChange& change);
    void reward(const engine::Ref<engine::AudioClip>& clip, engine::HapticPattern feel);

    float popping_ = -1.f;   // seconds into the plate's pop; < 0: none
};

}  // namespace game
