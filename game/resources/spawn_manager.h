// SpawnManager: the scene's thirteen fragment pools, one per fragment colour, so a broken tile finds the pool of
// its colour.
#pragma once

#include "engine/object/ref.h"
#include "game/core/singleton.h"
#include "game/world/tile_drops.h"

namespace game {

class SpawnManagerBase;

class SpawnManager : public Singleton<SpawnManager> {
public:
    static void describe(engine::ComponentType<SpawnManager>& type);

    engine::Ref<SpawnManagerBase> _spawnDarkBlue;
    engine::Ref<SpawnManagerBase> _spawnDarkPink;
    engine::Ref<SpawnManagerBase> _spawnGreen;
    engine::Ref<SpawnManagerBase> _spawnLemonGreen;
    engine::Ref<SpawnManagerBase> _spawnLightBlue;
    engine::Ref<SpawnManagerBase> _spawnLightGray;
    engine::Ref<SpawnManagerBase> _spawnLightPink;
    engine::Ref<SpawnManagerBase> _spawnLightYellow;
    engine::Ref<SpawnManagerBase> _spawnOceanGreen;
    engine::Ref<SpawnManagerBase> _spawnOrange;
    engine::Ref<SpawnManagerBase> _spawnPurple;
    engine::Ref<SpawnManagerBase> _spawnRed;
    engine::Ref<SpawnManagerBase> _spawnYellow;

    /// The pool of `colour`, or nullptr for a value outside the thirteen colours (or a pool not set).
    SpawnManagerBase* PoolFor(MyFragment colour) const;
};

}  // namespace game
