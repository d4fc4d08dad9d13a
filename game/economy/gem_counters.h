// Where each gem kind is counted: the EconomyManager counter and the saved key of a kind (Topazio, Esmeralda,
// Rubi, Diamante = 0..3). Shared by the gems, the tokens and the HUD.
#pragma once

#include <cstdint>

class EconomyManager;

/// The counter of kind `kind` (0..3) on `economy`, or nullptr for a value outside the four kinds.
std::int32_t* GemCounter(EconomyManager& economy, std::int32_t kind);
