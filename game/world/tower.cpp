#include "game/world/tower.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "game/world/tile_states.h"

namespace game {

// Its tiles and count are found from the tiles below it when it is created.
void Tower::describe(engine::ComponentType<Tower>&) {}

namespace {

std::vector<TileStates*> switchedOnTiles(const engine::GameObject& root) {
    std::vector<TileStates*> tiles;
    for (TileStates* tile : root.getComponentsInChildren<TileStates>())
        if (tile->enabled()) tiles.push_back(tile);
    return tiles;
}

}  // namespace

void Tower::onCreate() {
    Tiles.clear();
    for (TileStates* tile : switchedOnTiles(gameObject())) Tiles.emplace_back(tile);
    AmountTile = TileCount() - 1;
}

void Tower::RemoveAmountTile() { AmountTile -= 1; }

void Tower::LoadAmountTile(std::int32_t amountTile) {
    AmountTile = amountTile;
    for (std::int32_t i = TileCount() - 1; i >= 0; --i)
        if (TileStates* tile = Tiles[static_cast<std::size_t>(i)].get()) tile->gameObject().setActive(i <= AmountTile);
}

void Tower::SetTilesToBeDestroyable() {
    for (auto& ref : Tiles)
        if (TileStates* tile = ref.get(); tile && tile->IsFinalBlock) tile->CanBeDestroyed = true;
}

// A tile broken earlier in this frame is still in the scene until the frame ends; it no longer stands, or two
// final blocks blasted in one frame would each see the other and the gate would never show.
bool Tower::CheckAllTilesActive() const {
    std::size_t standing = 0;
    for (TileStates* tile : switchedOnTiles(gameObject())) standing += !tile->broken() || tile->breaking();
    return standing == 1;
}

}  // namespace game
