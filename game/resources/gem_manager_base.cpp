/*
 * Builds a pool of gems from one template, warms it up and then serves it. onStart creates the
 * pool first because the warm-up already draws on it. Afterwards Spawn hands gems out, and each
 * comes back through KillTile, the way back it receives when handed out.
 */
#include "game/resources/gem_manager_base.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "game/economy/gem.h"
#include "game/resources/pooled_drop.h"

namespace game {

void GemManagerBase::describe(engine::ComponentType<GemManagerBase>& type) {
    STACKMINE_FIELD(type, _tileFragPrefab);
    STACKMINE_FIELD(type, CountPool);
    type.validate([](const GemManagerBase& g, engine::ValidationContext& v) {
        CheckPoolTemplate(g._tileFragPrefab, "Gem", "_tileFragPrefab", v);
    });
}

Gem* GemManagerBase::tempGem() const { return _tempGem.get(); }

void GemManagerBase::onStart() {
    createPool();
    SpawnTotal();
}

void GemManagerBase::createPool() {
    _pool = std::make_unique<engine::ObjectPool<Gem>>(PooledDropActions<Gem>(world(), _tileFragPrefab), false,
                                                      kIdleGems, kIdleGems);
}

void GemManagerBase::SpawnTotal() {
    for (std::int32_t i = 0; i < CountPool; ++i) {
        Spawn(transform());
        // Null when the pass got no gem, so there is nothing to return.
        if (Gem* gem = _tempGem.get()) KillTile(*gem);
    }
}

void GemManagerBase::Spawn(const engine::Transform& tilePosition) {
    // A failed take stores null here, so tempGem() never goes on showing the gem of an earlier
    // Spawn.
    _tempGem = HandOutDrop(_pool.get(), *this, tilePosition.position());
}

void GemManagerBase::KillTile(Gem& tilefrag) {
    ReturnDrop(_pool.get(), tilefrag);
    _tempGem = nullptr;
}

}  // namespace game
