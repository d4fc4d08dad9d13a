// EconomyManager: the money and the four gem counters of the current level scene. Read from the save store
// when the level system announces its load and written back when it announces a save; the gem counters go back
// to 0 on every level change, money is kept. Every change of the money goes through Earn or Spend, which save it
// and announce it in one place.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/event.h"
#include "engine/object/ref.h"
#include "game/core/singleton.h"
#include "game/economy/money_change.h"

namespace engine {
class AudioSource;
}

namespace game {

class EconomyManager : public Singleton<EconomyManager> {
public:
    static void describe(engine::ComponentType<EconomyManager>& type);

    std::int32_t _allMoneyToGetInLevel = 0;  // kept for scene data; nothing reads it
    std::int32_t _money = 0;
    std::int32_t _allMoneyGet = 0;  // money earned in this scene; not saved
    std::int32_t diamond = 0;
    std::int32_t emerald = 0;
    std::int32_t ruby = 0;
    std::int32_t topazio = 0;

    /// Every change of the money, once it is saved: the HUD's counter and the reward feedback follow it.
    static inline engine::Event<const MoneyChange&> OnMoneyChanged;

    /// Adds `amount` to the money and to what this scene earned, up to the largest int32 (money never wraps);
    /// saves the money, plays the earning sound and announces the change. Nothing for an amount of 0 or less, and
    /// nothing saved or announced when the money is at the limit already. `place`: where in the world it was earned.
    void Earn(std::int32_t amount, MoneySource source, std::optional<engine::Vec3> place = std::nullopt);
    /// Takes `price` when the money covers it, saves and announces the change; false, with nothing taken, when it
    /// does not or the price is negative. `place`: where in the world the purchase was made.
    bool Spend(std::int32_t price, MoneySource source, std::optional<engine::Vec3> place = std::nullopt);
    /// The money covers `price` (never a negative one).
    bool CanAfford(std::int32_t price) const;

    /// Plays the earning sound unless it is still playing.
    void PlaySound();

protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;

private:
    // Level change: the gems belong to one level.
    void ResetGems();
    void LoadFromSave();
    void WriteToSave() const;
    // Saves the money and announces that it moved by `amount`.
    void Announce(std::int32_t amount, MoneySource source, std::optional<engine::Vec3> place);

    // The earning sound on the manager's own object.
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Event<>::Token levelChanged_ = 0;
    engine::Event<>::Token loadData_ = 0;
    engine::Event<>::Token saveData_ = 0;
    // Only values read from the save are current: a fresh scene's economy, before its level has loaded it (a quit
    // in the frame the scene came up), holds zeros that must not overwrite the stored ones.
    bool loadedFromSave_ = false;
};

}  // namespace game
