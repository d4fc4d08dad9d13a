/*
 * Registers the names that scene data uses for drops and tile fields, and carries a hit through to
 * the tile's removal. LostDurability filters and subtracts; the hit that uses up the durability
 * runs OnDestroyTile, which updates the tower, then the level, then spawns the drops and destroys
 * the object.
 */
#include "game/world/tile_states.h"

#include "engine/anim/animator.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "game/resources/gem_manager.h"
#include "game/resources/gem_manager_base.h"
#include "game/resources/spawn_manager.h"
#include "game/resources/spawn_manager_base.h"
#include "game/world/level_manager.h"
#include "game/world/tower.h"

namespace game {

void describe(engine::EnumType<MyFragment>& type) {
    type.value("DarkBlue", MyFragment::DarkBlue);
    type.value("DarkPink", MyFragment::DarkPink);
    type.value("Green", MyFragment::Green);
    type.value("LemonGreen", MyFragment::LemonGreen);
    type.value("LightBlue", MyFragment::LightBlue);
    type.value("LightGray", MyFragment::LightGray);
    type.value("LightPink", MyFragment::LightPink);
    type.value("LightYellow", MyFragment::LightYellow);
    type.value("OceanGreen", MyFragment::OceanGreen);
    type.value("Orange", MyFragment::Orange);
    type.value("Purple", MyFragment::Purple);
    type.value("Red", MyFragment::Red);
    type.value("Yellow", MyFragment::Yellow);
}

void describe(engine::EnumType<GemToDrop>& type) {
    type.value("Topazio", GemToDrop::Topazio);
    type.value("Esmeralda", GemToDrop::Esmeralda);
    type.value("Rubi", GemToDrop::Rubi);
    type.value("Diamante", GemToDrop::Diamante);
}

void TileStates::describe(engine::ComponentType<TileStates>& type) {
    STACKMINE_FIELD(type, durability);
    STACKMINE_FIELD(type, _animator);
    STACKMINE_FIELD(type, canSpawnGem);
    STACKMINE_FIELD(type, SelectTheFragmentDrop);
    STACKMINE_FIELD(type, SelectTheGemToDrop);
    STACKMINE_FIELD(type, IsFinalBlock);
    STACKMINE_FIELD(type, CanBeDestroyed);
}

// Until this has run _tower is empty, and a break would skip the tower's count.
void TileStates::onStart() { _tower = gameObject().getComponentInParent<Tower>(true); }

void TileStates::LostDurability(std::int32_t force) {
    if (IsFinalBlock && !CanBeDestroyed) return;
    if (broken_) return;
    if (_animator) _animator->SetTrigger("hit");
    // Durability may go below zero: from 5, two hits of 3 leave 2, then -1, and the second breaks
    // the tile.
    durability -= force;
    if (durability <= 0) OnDestroyTile();
}

void TileStates::OnDestroyTile() {
    broken_ = true;
    // IncreaseDestroyedTiles asks the final tower whether exactly one tile stands. For its last
    // block that one is this tile, counted only while breaking_ is set; without the flag the tower
    // would find 0 and the gate would stay hidden.
    breaking_ = true;
    // The tower counts first, so the progress the level saves already leaves this tile out.
    if (_tower) _tower->RemoveAmountTile();
    if (LevelManager::Instance) LevelManager::Instance->IncreaseDestroyedTiles();
    breaking_ = false;
    // The drops, gem first; a colour or kind outside the pools drops nothing, the tile breaks all the same.
    if (canSpawnGem && GemManager::Instance)
        if (GemManagerBase* gems = GemManager::Instance->PoolFor(SelectTheGemToDrop)) gems->Spawn(transform());
    if (SpawnManager::Instance)
        if (SpawnManagerBase* frags = SpawnManager::Instance->PoolFor(SelectTheFragmentDrop)) frags->Spawn(transform());
    // Comes last because both Spawn calls above take this tile's transform.
    world().destroy(gameObject());
}

}  // namespace game
