#include "game/player/triple_bomb.h"

#include "engine/data/registry.h"

STACKMINE_COMPONENT(TripleBomb) {}
