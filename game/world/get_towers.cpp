#include "game/world/get_towers.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/data/content.h"
#include "engine/data/load_error.h"
#include "engine/data/project.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/log.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/world/level_manager.h"
#include "game/world/tower.h"

namespace game {

using Orvel::Utilities::DataManager;

void GetTowers::describe(engine::ComponentType<GetTowers>& type) {
    STACKMINE_FIELD(type, _saveName);
    type.validate([](const GetTowers& g, engine::ValidationContext& v) {
        if (g._saveName.empty()) v.error("_saveName", "needs the save key of this level's tower progress");
        // The tower list would overwrite that value (or be overwritten by it) at every save.
        for (const engine::KnownSaveKey& key : SaveKeys::All)
            if (g._saveName == key.name)
                v.error("_saveName", "\"" + g._saveName + "\" is one of the game's own save keys; give the "
                                     "level a key of its own");
    });
}

engine::SceneRule checkTowerSaveKeysAcrossLevels() {
    // Key -> "file: /json/path" of the first GetTowers using it, for this one check.
    auto firstUse = std::make_shared<std::map<std::string, std::string>>();
    return [firstUse](engine::ValidationContext& v) {
        if (v.isTemplate()) return;
        // Only the listed scenes are played; a file left beside them shares nothing with them.
        bool listed = false;
        for (const std::string& name : engine::project().scenes) {
            try {
                listed = listed || engine::contentDisplayPath(engine::sceneFilePath(name)) == v.file();
            } catch (const engine::LoadFailure&) {
                // A bad name is the project file's own error, reported with it.
            }
        }
        if (!listed) return;
        for (engine::GameObject* root : v.roots())
            for (GetTowers* towers : root->getComponentsInChildren<GetTowers>(true)) {
                if (towers->saveName().empty()) continue;
                auto [at, fresh] = firstUse->emplace(towers->saveName(), v.locationOf(*towers) + "/_saveName");
                if (!fresh)
                    v.errorAt(*towers, "_saveName",
                              "\"" + towers->saveName() + "\" is also the tower save key of " + at->second +
                                  "; each level needs a key of its own, or they overwrite each other's progress");
            }
    };
}

void GetTowers::onCreate() {
    _towers.clear();
    for (Tower* tower : gameObject().getComponentsInChildren<Tower>())
        if (tower->enabled()) _towers.emplace_back(tower);
}

void GetTowers::onStart() {
    levelChanged_ = LevelManager::OnLevelChanged.subscribe(*this, [this] { ResetSave(); });
    if (!loaded_) LoadTowers();
}

void GetTowers::onDisable() {
    // Made once before the first frame; switching the registry on again does not renew it.
    LevelManager::OnLevelChanged.unsubscribe(levelChanged_);
    levelChanged_ = 0;
}

void GetTowers::LoadTowers() {
    loaded_ = true;
    TilesRemaining.clear();
    if (DataManager::HasData(_saveName)) {
        std::vector<int> saved = DataManager::LoadData<std::vector<int>>(_saveName).value_or(std::vector<int>{});
        if (saved.size() == _towers.size()) {
            TilesRemaining = std::move(saved);
            for (std::size_t i = 0; i < _towers.size(); ++i) {
                Tower* tower = _towers[i].get();
                if (!tower) continue;
                // A hand-edited entry outside the tower would count tiles that do not exist.
                std::int32_t top = std::clamp(TilesRemaining[i], -1, tower->TileCount() - 1);
                if (top != TilesRemaining[i])
                    engine::log::warning("tower progress \"" + _saveName + "\": entry " + std::to_string(i) + " (" +
                                         std::to_string(TilesRemaining[i]) + ") is outside the tower; using " +
                                         std::to_string(top));
                TilesRemaining[i] = top;
                tower->LoadAmountTile(top);
            }
            return;
        }
        // Reading it would run past the list or leave towers unrestored: start from the scene instead.
        // The next broken tile saves a list of the right length.
        engine::log::warning("tower progress \"" + _saveName + "\" has " + std::to_string(saved.size()) +
                             " entries for " + std::to_string(_towers.size()) +
                             " towers; ignoring it, the towers start as the level builds them");
    }
    for (auto& ref : _towers) TilesRemaining.push_back(ref ? ref->AmountTile : -1);
}

void GetTowers::SaveTowers() {
    TilesRemaining.resize(_towers.size(), -1);
    for (std::size_t i = 0; i < _towers.size(); ++i)
        if (Tower* tower = _towers[i].get()) TilesRemaining[i] = tower->AmountTile;
    DataManager::SaveData(_saveName, TilesRemaining);
}

void GetTowers::ResetSave() {
    TilesRemaining.resize(_towers.size(), -1);
    for (std::size_t i = 0; i < _towers.size(); ++i)
        if (Tower* tower = _towers[i].get()) TilesRemaining[i] = tower->TileCount() - 1;
    DataManager::SaveData(_saveName, TilesRemaining);
}

bool GetTowers::CheckDestroyLastTile() const {
    for (auto& ref : _towers)
        if (ref && ref->AmountTile >= 1) return false;
    return true;
}

std::int32_t GetTowers::GetAmountTiles() const {
    std::int32_t sum = 0;
    for (auto& ref : _towers)
        if (ref) sum += ref->AmountTile + 1;
    return sum;
}

std::int32_t GetTowers::GetMaxTiles() const {
    std::int32_t sum = 0;
    for (auto& ref : _towers)
        if (ref) sum += ref->TileCount();
    return sum;
}

}  // namespace game
