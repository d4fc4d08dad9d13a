/*
 * Holds the test for paying a price and the range check for prices set in scene data.
 */
#include "game/economy/price_rule.h"

#include "engine/data/registry.h"

namespace game {

bool CoversPrice(std::int32_t money, std::int32_t price) {
    // Money equal to the price covers it: 100 against 100 leaves 0. The 64-bit subtraction cannot
    // wrap.
    return price >= 0 && static_cast<std::int64_t>(money) - price >= 0;
}

void CheckPrice(engine::ValidationContext& v, const std::string& field, std::int32_t price) {
    if (price < 0)
        v.error(field, "a price must not be negative (paying it would add money), got " + std::to_string(price));
    if (price > kMaxPrice)
        v.error(field, "a price must be at most " + std::to_string(kMaxPrice) + ", got " + std::to_string(price));
}

}  // namespace game
