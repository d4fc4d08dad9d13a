/*
 * Maps a kind number to the address of its economy counter, so callers raise or lower the count in
 * place.
 */
#include "game/economy/gem_counters.h"

#include "game/economy/economy_manager.h"

namespace game {

std::int32_t* GemCounter(EconomyManager& economy, std::int32_t kind) {
    switch (kind) {
        case 0: return &economy.topazio;
        case 1: return &economy.emerald;
        case 2: return &economy.ruby;
        case 3: return &economy.diamond;
        default: return nullptr;
    }
}

}  // namespace game
