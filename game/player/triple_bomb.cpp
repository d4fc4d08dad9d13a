/*
 * Registers the component type without fields, since it has none.
 */
#include "game/player/triple_bomb.h"

#include "engine/data/registry.h"

namespace game {

void TripleBomb::describe(engine::ComponentType<TripleBomb>&) {}

}  // namespace game
