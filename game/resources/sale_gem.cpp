/*
 * Registers SaleGem without any fields, since it only marks an object.
 */
#include "game/resources/sale_gem.h"

#include "engine/data/registry.h"

namespace game {

void SaleGem::describe(engine::ComponentType<SaleGem>&) {}

}  // namespace game
