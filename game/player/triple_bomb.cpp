/*
 * Describes the component with an empty body: no fields, no checks.
 */
#include "game/player/triple_bomb.h"

#include "engine/data/registry.h"

void TripleBomb::describe(engine::ComponentType<TripleBomb>&) {}
