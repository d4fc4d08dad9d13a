/*
 * Registers a component without fields; its presence alone marks the object.
 */
#include "game/resources/sale_gem.h"

#include "engine/data/registry.h"

void SaleGem::describe(engine::ComponentType<SaleGem>&) {}
