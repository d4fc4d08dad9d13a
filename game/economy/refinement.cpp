/*
 * Registers the component without fields or methods, as it has none.
 */
#include "game/economy/refinement.h"

#include "engine/data/registry.h"

namespace game {

void Refinement::describe(engine::ComponentType<Refinement>&) {}

}  // namespace game
