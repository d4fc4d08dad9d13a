// Where each gem kind is counted: the EconomyManager counter and the saved key of a kind (Topazio, Esmeralda,
// Rubi, Diamante = 0..3). Shared by the gems, the tokens and the HUD.
#pragma once

#include <cstdint>

namespace game {

class EconomyManager;

/// Most gems of one kind a save may hold: a level drops far fewer (the counts go back to 0 at every level change),
/// and each counted gem is a token object in the gem bag.
constexpr std::int32_t kMaxGemCount = 999;

/// The counter of kind `kind` (0..3) on `economy`, or nullptr for a value outside the four kinds.
std::int32_t* GemCounter(EconomyManager& economy, std::int32_t kind);

}  // namespace game
