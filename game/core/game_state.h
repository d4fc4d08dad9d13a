// The global state of the game, held by GameManager and announced when it changes.
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"

namespace game {

enum class GameState : std::int32_t { Menu = 0, Setup = 1, Game = 2, Drawing = 3, GameOver = 4 };
/// Its value names in scene data.
void describe(engine::EnumType<GameState>& type);

}  // namespace game
