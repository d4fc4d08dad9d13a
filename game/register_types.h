// The game's part of the program's composition: its component types and enums. Call engine::registerTypes()
// first; calling this again does nothing.
#pragma once

namespace game {

void registerTypes();

}  // namespace game
