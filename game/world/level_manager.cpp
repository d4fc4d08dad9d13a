#include "game/world/level_manager.h"

#include "engine/data/registry.h"
#include "engine/object/log.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/world/get_towers.h"
#include "game/world/level_system.h"
#include "game/world/tile_states.h"
#include "game/world/tower.h"

namespace game {

using Orvel::Utilities::DataManager;

void LevelManager::describe(engine::ComponentType<LevelManager>& type) {
    STACKMINE_FIELD(type, _finalTower);
    STACKMINE_FIELD(type, _towers);
    STACKMINE_FIELD(type, ChangeLevel);
    type.validate([](const LevelManager& m, engine::ValidationContext& v) {
        if (!m._towers) v.error("_towers", "needs the level's GetTowers");
        if (!m._finalTower) v.error("_finalTower", "needs the level's final Tower");
        if (!m.ChangeLevel) v.error("ChangeLevel", "needs the gate object");
        if (m._towers && m._finalTower) {
            const engine::Transform& registry = m._towers->transform();
            const engine::Transform& final = m._finalTower->transform();
            bool registered = &final == &registry || final.isDescendantOf(&registry);
            std::size_t tiles = m._finalTower->gameObject().getComponentsInChildren<TileStates>(true).size();
            // Among the registered towers, a final tower of several tiles keeps the level from ever opening it.
            if (registered && tiles > 1)
                v.error("_finalTower", "the final tower must not be among the towers of _towers (it has " +
                                           std::to_string(tiles) + " tiles)");
        }
    });
}

void LevelManager::onStart() {
    if (LevelSystem::Instance) LevelSystem::Instance->LoadData();
    // No more tiles can have been broken than the level has (and counting on from a huge value would overflow).
    CountDestroyedTiles = DataManager::LoadInRange(SaveKeys::DestroyedTiles, 0, LevelTileCount());
    // The first check must see the restored towers, whichever of the two started first.
    if (_towers && !_towers->loaded()) _towers->LoadTowers();
    CheckDestroyAllNormalTiles();
}

void LevelManager::IncreaseDestroyedTiles() {
    // Never past the tiles the level has, even counting on from a saved count clamped to them (a level whose towers
    // are not set has no known size, and counts every tile broken in it).
    std::int32_t tiles = LevelTileCount();
    if (tiles == 0 || CountDestroyedTiles < tiles) CountDestroyedTiles += 1;
    {
        // The count and the towers are one commit: a game killed in between would restart with them disagreeing.
        Orvel::Utilities::SaveTransaction together;
        DataManager::SaveData(SaveKeys::DestroyedTiles, CountDestroyedTiles);
        if (_towers) _towers->SaveTowers();
    }
    CheckDestroyAllNormalTiles();
    if (_finalTower && _finalTower->CheckAllTilesActive()) EnableChangeLevel();
}

void LevelManager::CheckDestroyAllNormalTiles() {
    bool minedDown = _towers && _towers->CheckDestroyLastTile();
    engine::log::debug(std::string("Next Level Check: ") + (minedDown ? "True" : "False"));
    if (minedDown && _finalTower) _finalTower->SetTilesToBeDestroyable();
}

void LevelManager::EnableChangeLevel() {
    if (ChangeLevel) ChangeLevel->setActive(true);
    // The walk to the open gate gives the next level time to be read and built on the side, however busy the machine
    // (the gate's fade alone is a few milliseconds of a headless run).
    if (LevelSystem* system = LevelSystem::Instance.get()) system->prefetchNextLevel();
}

void LevelManager::NextLevel() {
    // Every write of the level change is one commit: a process killed midway restarts in the finished level as it
    // was when the gate was entered, or in the next one, never in between.
    Orvel::Utilities::SaveTransaction wholeChange;
    if (OnLevelChanged.hasSubscribers()) OnLevelChanged.announce();
    CountDestroyedTiles = 0;
    DataManager::SaveData(SaveKeys::DestroyedTiles, 0);
    DataManager::SaveData(SaveKeys::AnimalIsHired, true);
    if (LevelSystem* system = LevelSystem::Instance.get()) {
        system->_levelIndex += 1;
        system->LoadLevel();
    }
}

std::int32_t LevelManager::LevelTileCount() const {
    return (_towers ? _towers->GetMaxTiles() : 0) + (_finalTower ? _finalTower->TileCount() : 0);
}

std::int32_t LevelManager::GetCurrentTiles() const { return _towers ? _towers->GetAmountTiles() : 0; }

std::int32_t LevelManager::GetMaxTiles() const { return _towers ? _towers->GetMaxTiles() : 0; }

}  // namespace game
