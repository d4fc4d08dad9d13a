// MoneyChange: one change of the money, as the economy announces it (EconomyManager::OnMoneyChanged), and where it
// came from, so the HUD and the reward feedback can tell a sale from a purchase, and where in the world it was made,
// so the reward is seen there.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/object/math.h"

namespace game {

enum class MoneySource {
    Load,            ///< the money read from the save as a level comes up
    FragmentSale,    ///< a coin of a fragment the player sold
    PetCoin,         ///< a coin of a fragment the pet at work sold
    GemSale,         ///< a gem token sold at the gem shop's counter
    Upgrade,         ///< a level of an upgrade bought
    Helper,          ///< the helper worker hired
    GemShopDeposit,  ///< a portion paid into the locked gem shop
};

struct MoneyChange {
    std::int32_t amount;  ///< what the money moved by: positive when earned, negative when spent
    std::int32_t total;   ///< the money after the change
    MoneySource source;
    /// Where in the world it happened (the coin at the miner, the pad, the counter); none: nowhere in particular.
    std::optional<engine::Vec3> place;
};

}  // namespace game
