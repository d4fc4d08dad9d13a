// UpgradeManager: the three upgrades money buys (bomb power, bag space, belt length). Per upgrade a value list
// indexed by its level, one shared price list, and the current levels, saved at once when they change. On
// every level change bomb and belt go back to level 0 and the bag to the index of the level just finished.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/event.h"
#include "game/core/singleton.h"
#include "game/economy/upgrade_gain.h"

namespace game {

class UpgradeManager : public Singleton<UpgradeManager> {
public:
    static void describe(engine::ComponentType<UpgradeManager>& type);

    /// The one price list of all three upgrades (see ReturnPrice).
    std::vector<std::int32_t> _upgradesPrices;
    std::int32_t _levelBomb = 0;
    std::int32_t _levelBag = 0;
    std::int32_t _levelBelt = 0;

    // The getters give the entry of the current level; a level past the end of its list gives the last entry
    // (and an empty list 0), so a level the list does not cover never reads past it.
    std::int32_t GetBombPower() const { return entry(_pumpPowerLevel, _levelBomb); }
    std::int32_t GetBombPower(std::int32_t index) const { return entry(_pumpPowerLevel, index); }
    std::int32_t GetBagSpace() const { return entry(_bagSpaceLevel, _levelBag); }
    std::int32_t ReturnSpacesInBag() const { return GetBagSpace(); }
    std::int32_t GetBeltLenght() const { return entry(_BeltLength, _levelBelt); }

    /// Every level bought or granted, once it is saved: what it gave.
    static inline engine::Event<const UpgradeGain&> OnUpgraded;

    /// Each raises its level by one, saves it and announces the gain, unless the level is already the last index
    /// of its list.
    void UpgradeBomb();
    void UpgradeBagSpace();
    void UpgradeBeltLenght();

    bool CheckBombUpgrade() const { return CheckCanUpgrade(_levelBomb, _pumpPowerLevel); }
    bool CheckBagUpgrade() const { return CheckCanUpgrade(_levelBag, _bagSpaceLevel); }
    bool CheckLengthUpgrade() const { return CheckCanUpgrade(_levelBelt, _BeltLength); }

    /// Price of the next upgrade for an upgrade at level `index`: entry index + 1 while index + 1 < Count − 2,
    /// else the last entry (so entry 0 and entry Count − 2 are never charged). 0 with no prices.
    std::int32_t ReturnPrice(std::int32_t index) const;

    /// Level change: bomb and belt to level 0, bag to the index of the level being finished.
    void ResetPowerBomb();

    const std::vector<std::int32_t>& pumpPowerLevel() const { return _pumpPowerLevel; }
    const std::vector<std::int32_t>& bagSpaceLevel() const { return _bagSpaceLevel; }
    const std::vector<std::int32_t>& beltLength() const { return _BeltLength; }
    void setValueLists(std::vector<std::int32_t> pumpPower, std::vector<std::int32_t> bagSpace,
                       std::vector<std::int32_t> beltLength);


protected:
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    static bool CheckCanUpgrade(std::int32_t currentUpgradeLevel, const std::vector<std::int32_t>& upgradeList) {
        return currentUpgradeLevel < static_cast<std::int32_t>(upgradeList.size()) - 1;
    }
    static std::int32_t entry(const std::vector<std::int32_t>& list, std::int32_t level);

    std::vector<std::int32_t> _pumpPowerLevel;
    std::vector<std::int32_t> _bagSpaceLevel;
    std::vector<std::int32_t> _BeltLength;
    engine::Event<>::Token levelChanged_ = 0;
};

}  // namespace game
