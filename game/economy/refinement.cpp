/*
 * Describes the marker with no fields or methods to register.
 */
#include "game/economy/refinement.h"

#include "engine/data/registry.h"

void Refinement::describe(engine::ComponentType<Refinement>&) {}
