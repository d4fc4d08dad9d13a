// The content check's rule (engine::addContentCheckRule) for where things are sold: every sale area's sale point
// must lie inside a money area's trigger volume, and every gem trade point's inside a gem sale point's, since
// items are sold only when their glide passes through that volume.
#pragma once

namespace engine {
class ValidationContext;
}

namespace game {

void checkSalePoints(engine::ValidationContext& v);

}  // namespace game
