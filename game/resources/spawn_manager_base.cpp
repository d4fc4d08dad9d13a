/*
 * Runs a pool of TileFrag objects made from one template. createPool builds it at start, Spawn
 * takes a fragment out and KillTile gives it back; both pass the raw pool pointer, which is null
 * until createPool has run.
 */
#include "game/resources/spawn_manager_base.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "game/resources/pooled_drop.h"
#include "game/resources/tile_frag.h"

namespace game {

void SpawnManagerBase::describe(engine::ComponentType<SpawnManagerBase>& type) {
    STACKMINE_FIELD(type, _tileFragPrefab);
    type.validate([](const SpawnManagerBase& s, engine::ValidationContext& v) {
        CheckPoolTemplate(s._tileFragPrefab, "TileFrag", "_tileFragPrefab", v);
    });
}

void SpawnManagerBase::createPool() {
    // A second call would replace the pool and destroy the earlier one.
    _pool = std::make_unique<engine::ObjectPool<TileFrag>>(PooledDropActions<TileFrag>(world(), _tileFragPrefab),
                                                           false, kIdleFragments, kIdleFragments);
}

void SpawnManagerBase::Spawn(const engine::Transform& tilePosition) {
    // Only the position is passed on, not the tile's rotation or scale.
    HandOutDrop(_pool.get(), *this, tilePosition.position());
}

void SpawnManagerBase::KillTile(TileFrag& tilefrag) { ReturnDrop(_pool.get(), tilefrag); }

}  // namespace game
