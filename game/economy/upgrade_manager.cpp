#include "game/economy/upgrade_manager.h"

#include <algorithm>
#include <limits>

#include "engine/data/registry.h"
#include "engine/object/log.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/economy/price_rule.h"
#include "game/resources/bag_properties.h"
#include "game/world/level_manager.h"
#include "game/world/level_system.h"

namespace game {

using Orvel::Utilities::DataManager;

void UpgradeManager::describe(engine::ComponentType<UpgradeManager>& type) {
    STACKMINE_FIELD(type, _pumpPowerLevel);
    STACKMINE_FIELD(type, _bagSpaceLevel);
    STACKMINE_FIELD(type, _BeltLength);
    STACKMINE_FIELD(type, _upgradesPrices);
    type.method("UpgradeBomb", &UpgradeManager::UpgradeBomb);
    type.method("UpgradeBagSpace", &UpgradeManager::UpgradeBagSpace);
    type.method("UpgradeBeltLenght", &UpgradeManager::UpgradeBeltLenght);
    type.validate([](const UpgradeManager& m, engine::ValidationContext& v) {
        if (m._upgradesPrices.empty()) v.error("_upgradesPrices", "needs at least one price");
        for (std::size_t i = 0; i < m._upgradesPrices.size(); ++i)
            CheckPrice(v, "_upgradesPrices/" + std::to_string(i), m._upgradesPrices[i]);
        // A bag of no place takes nothing and one of millions builds millions of slots.
        for (std::size_t i = 0; i < m._bagSpaceLevel.size(); ++i)
            if (m._bagSpaceLevel[i] < 1 || m._bagSpaceLevel[i] > kMaxBagSpace)
                v.error("_bagSpaceLevel/" + std::to_string(i), "a bag space must be 1.." +
                                                                   std::to_string(kMaxBagSpace) + ", got " +
                                                                   std::to_string(m._bagSpaceLevel[i]));
        // Every getter reads an entry of its list.
        if (m._pumpPowerLevel.empty()) v.error("_pumpPowerLevel", "needs at least one bomb power");
        if (m._bagSpaceLevel.empty()) v.error("_bagSpaceLevel", "needs at least one bag space");
        if (m._BeltLength.empty()) v.error("_BeltLength", "needs at least one belt length");
    });
}

namespace {

// A level outside its list would charge for upgrades that change nothing.
std::int32_t loadLevel(std::string_view key, const std::vector<std::int32_t>& list) {
    return DataManager::LoadInRange(key, 0, static_cast<std::int32_t>(list.size()) - 1);
}

// The bag level follows the level index (the level change sets it), so past its list it is kept and reads the
// last entry; past the last level of the level system it is no level the game ever set.
std::int32_t loadBagLevel(const std::vector<std::int32_t>& list) {
    std::int32_t highest = std::numeric_limits<std::int32_t>::max();
    if (LevelSystem* system = LevelSystem::Instance.get())
        highest = static_cast<std::int32_t>(std::max(list.size(), system->levelNames().size())) - 1;
    return DataManager::LoadInRange(SaveKeys::UpgradeBag, 0, highest);
}

// `value` reads what the level gives (power, spaces, length), before and after, for the announcement.
void raise(const UpgradeManager& upgrades, std::int32_t& level, bool canRaise, std::string_view key,
           UpgradeKind kind, std::int32_t (UpgradeManager::*value)() const) {
    if (!canRaise) return;
    const std::int32_t before = (upgrades.*value)();
    level += 1;
    DataManager::SaveData(key, level);
    UpgradeManager::OnUpgraded.announce(UpgradeGain{kind, before, (upgrades.*value)()});
}

}  // namespace

void UpgradeManager::onCreate() {
    Singleton<UpgradeManager>::onCreate();
    _levelBomb = loadLevel(SaveKeys::UpgradeBomb, _pumpPowerLevel);
    _levelBag = loadBagLevel(_bagSpaceLevel);
    _levelBelt = loadLevel(SaveKeys::UpgradeBelt, _BeltLength);
}

void UpgradeManager::onEnable() {
    levelChanged_ = LevelManager::OnLevelChanged.subscribe(*this, [this] { ResetPowerBomb(); });
}

void UpgradeManager::onDisable() {
    LevelManager::OnLevelChanged.unsubscribe(levelChanged_);
    levelChanged_ = 0;
}

void UpgradeManager::onStart() {
    // The level change sets the bag level to the finished level's index, so the list should cover every level.
    // The level list lives in the first scene, so this is checked here rather than when a scene file loads.
    LevelSystem* system = LevelSystem::Instance.get();
    if (!system || _bagSpaceLevel.size() >= system->levelNames().size()) return;
    engine::log::warning("UpgradeManager._bagSpaceLevel has " + std::to_string(_bagSpaceLevel.size()) +
                         " entries for " + std::to_string(system->levelNames().size()) +
                         " levels; bag levels past it use its last entry");
}

std::int32_t UpgradeManager::entry(const std::vector<std::int32_t>& list, std::int32_t level) {
    if (list.empty()) return 0;
    std::int32_t last = static_cast<std::int32_t>(list.size()) - 1;
    return list[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

void UpgradeManager::UpgradeBomb() {
    raise(*this, _levelBomb, CheckBombUpgrade(), SaveKeys::UpgradeBomb, UpgradeKind::Bomb,
          &UpgradeManager::GetBombPower);
}

void UpgradeManager::UpgradeBagSpace() {
    raise(*this, _levelBag, CheckBagUpgrade(), SaveKeys::UpgradeBag, UpgradeKind::Bag, &UpgradeManager::GetBagSpace);
}

void UpgradeManager::UpgradeBeltLenght() {
    raise(*this, _levelBelt, CheckLengthUpgrade(), SaveKeys::UpgradeBelt, UpgradeKind::Belt,
          &UpgradeManager::GetBeltLenght);
}

std::int32_t UpgradeManager::ReturnPrice(std::int32_t index) const {
    std::int32_t count = static_cast<std::int32_t>(_upgradesPrices.size());
    if (count == 0) return 0;
    // Compared before adding, so no level overflows the sum.
    if (index >= -1 && index < count - 3) return _upgradesPrices[static_cast<std::size_t>(index + 1)];
    return _upgradesPrices.back();
}

void UpgradeManager::ResetPowerBomb() {
    _levelBomb = 0;
    DataManager::SaveData(SaveKeys::UpgradeBomb, 0);
    _levelBag = LevelSystem::Instance ? LevelSystem::Instance->_levelIndex : 0;
    DataManager::SaveData(SaveKeys::UpgradeBag, _levelBag);
    _levelBelt = 0;
    DataManager::SaveData(SaveKeys::UpgradeBelt, 0);
}

void UpgradeManager::setValueLists(std::vector<std::int32_t> pumpPower, std::vector<std::int32_t> bagSpace,
                                   std::vector<std::int32_t> beltLength) {
    _pumpPowerLevel = std::move(pumpPower);
    _bagSpaceLevel = std::move(bagSpace);
    _BeltLength = std::move(beltLength);
}

}  // namespace game
