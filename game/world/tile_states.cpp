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

STACKMINE_ENUM(MyFragment) {
    type.value("DarkBlue", MyFragment::DarkBlue)
        .value("DarkPink", MyFragment::DarkPink)
        .value("Green", MyFragment::Green)
        .value("LemonGreen", MyFragment::LemonGreen)
        .value("LightBlue", MyFragment::LightBlue)
        .value("LightGray", MyFragment::LightGray)
        .value("LightPink", MyFragment::LightPink)
        .value("LightYellow", MyFragment::LightYellow)
        .value("OceanGreen", MyFragment::OceanGreen)
        .value("Orange", MyFragment::Orange)
        .value("Purple", MyFragment::Purple)
        .value("Red", MyFragment::Red)
        .value("Yellow", MyFragment::Yellow);
}

STACKMINE_ENUM(GemToDrop) {
    type.value("Topazio", GemToDrop::Topazio)
        .value("Esmeralda", GemToDrop::Esmeralda)
        .value("Rubi", GemToDrop::Rubi)
        .value("Diamante", GemToDrop::Diamante);
}

STACKMINE_COMPONENT(TileStates) { TileStates::registerFields(type); }

void TileStates::registerFields(engine::ComponentType<TileStates>& type) {
    type.field("durability", &TileStates::durability)
        .field("_animator", &TileStates::_animator)
        .field("canSpawnGem", &TileStates::canSpawnGem)
        .field("SelectTheFragmentDrop", &TileStates::SelectTheFragmentDrop)
        .field("SelectTheGemToDrop", &TileStates::SelectTheGemToDrop)
        .field("IsFinalBlock", &TileStates::IsFinalBlock)
        .field("CanBeDestroyed", &TileStates::CanBeDestroyed);
}

void TileStates::onStart() { _tower = gameObject().getComponentInParent<Tower>(true); }

void TileStates::LostDurability(std::int32_t force) {
    if (IsFinalBlock && !CanBeDestroyed) return;
    if (broken_) return;
    if (_animator) _animator->SetTrigger("hit");
    durability -= force;
    if (durability <= 0) OnDestroyTile();
}

void TileStates::OnDestroyTile() {
    broken_ = true;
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
    world().destroy(gameObject());
}
