// UpgradeGain: what one bought level of an upgrade gave, as the upgrade manager announces it
// (UpgradeManager::OnUpgraded), so the purchase can show it ("+1 BAG" and the new bag size).
#pragma once

#include <cstdint>

namespace game {

enum class UpgradeKind { Bomb, Bag, Belt };

struct UpgradeGain {
    UpgradeKind kind;
    /// The upgrade's value before and after: bomb power, bag spaces or belt length.
    std::int32_t before, after;
};

}  // namespace game
