// The spending rule and the bounds of the prices scene data sets: a price is paid only when the money covers it,
// and every price lies within 0..kMaxPrice, so no purchase adds money and no sale brings more than money can hold
// many times over.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class ValidationContext;
}

namespace game {

/// Highest price, or value of a sold item, that a scene may set.
constexpr std::int32_t kMaxPrice = 1'000'000;

/// Whether `money` covers `price`. A negative price is never covered: paying it would add money.
bool CoversPrice(std::int32_t money, std::int32_t price);

/// Reports the price at `field` of the component being validated unless it lies within 0..kMaxPrice.
void CheckPrice(engine::ValidationContext& v, const std::string& field, std::int32_t price);

}  // namespace game
