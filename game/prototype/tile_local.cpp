/*
 * Prepares three equal columns of slots and parents added tiles to a stacking point. getSpaces
 * must run before AddTile, since without slots a tile is only counted.
 */
#include "game/prototype/tile_local.h"

#include <algorithm>

#include "engine/data/registry.h"

namespace game {

void tileLocal::describe(engine::ComponentType<tileLocal>& type) {
    STACKMINE_FIELD(type, localSpawn);
    STACKMINE_FIELD(type, spaceTiles);
}

void tileLocal::getSpaces() {
    // Rounds up: 8 spaces give i = 0, 3 and 6, so each column gets 3 slots.
    for (std::int32_t i = 0; i < spaceTiles; i += 3) {
        tileLocalOne.emplace_back();
        tileLocalTwo.emplace_back();
        tileLocalThree.emplace_back();
    }
    // The clamp keeps a negative spaceTiles from becoming a huge unsigned size.
    instance.resize(instance.size() + static_cast<std::size_t>(std::max(spaceTiles, 0)));
}

void tileLocal::AddTile(engine::GameObject& littleTile) {
    if (countTiles != 0 && countTiles >= spaceTiles) return;
    ++countTiles;
    // The first column has a third of the count's slots: past its end the tile is counted but not stacked.
    for (std::size_t i = 0; i < tileLocalOne.size() && static_cast<std::int32_t>(i) < countTiles; ++i) {
        // Slots below the count may already be taken, so the search goes on to the first free one.
        if (tileLocalOne[i]) continue;
        tileLocalOne[i] = &littleTile;
        engine::Transform* point = localSpawn.empty() ? nullptr : localSpawn[0].get();
        littleTile.transform().setParent(point ? point : &transform());
        littleTile.transform().setPosition(engine::Vec3(0.f));
        return;
    }
}

}  // namespace game
