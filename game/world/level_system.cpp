#include "game/world/level_system.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/registry.h"
#include "engine/data/scene_prefetch.h"
#include "engine/object/log.h"
#include "engine/object/world.h"
#include "game/core/data_manager.h"
#include "game/core/save_keys.h"
#include "game/world/get_towers.h"
#include "game/world/level_manager.h"

namespace game {

using Orvel::Utilities::DataManager;

void LevelSystem::describe(engine::ComponentType<LevelSystem>& type) {
    STACKMINE_FIELD(type, _levelIndex);
    STACKMINE_FIELD(type, _saleGemUnlock);
    STACKMINE_FIELD(type, _levelName);
    type.validate([](const LevelSystem& s, engine::ValidationContext& v) {
        if (s._levelName.empty()) v.error("_levelName", "needs at least one level scene");
        const auto& scenes = engine::project().scenes;
        if (scenes.empty()) return;
        for (std::size_t i = 0; i < s._levelName.size(); ++i)
            if (std::find(scenes.begin(), scenes.end(), s._levelName[i]) == scenes.end())
                v.error("_levelName/" + std::to_string(i),
                        "\"" + s._levelName[i] + "\" is not a scene of the project (project.json \"scenes\")");
    });
}

engine::SceneRule checkLevelScenes() {
    struct Named {
        std::string file;      // the scene file the list names
        std::string name;      // as the list names it
        std::string location;  // "file: /json/path" of the list entry
    };
    struct Seen {
        std::map<std::string, bool> levels;  // scene file -> whether it holds a LevelManager
        std::vector<Named> named;            // list entries whose scene was not seen yet
    };
    auto seen = std::make_shared<Seen>();
    return [seen](engine::ValidationContext& v) {
        if (v.isTemplate()) return;
        bool isLevel = false;
        for (engine::GameObject* root : v.roots())
            isLevel = isLevel || !root->getComponentsInChildren<LevelManager>(true).empty();
        seen->levels[v.file()] = isLevel;
        auto noLevel = [](const std::string& name) {
            return "\"" + name + "\" holds no LevelManager, so it is no level: playing would reach it and go no "
                                  "further";
        };
        for (engine::GameObject* root : v.roots())
            for (LevelSystem* system : root->getComponentsInChildren<LevelSystem>(true))
                for (std::size_t i = 0; i < system->levelNames().size(); ++i) {
                    const std::string& name = system->levelNames()[i];
                    std::string file;
                    try {
                        file = engine::contentDisplayPath(engine::sceneFilePath(name));
                    } catch (const engine::LoadFailure&) {
                        continue;  // not a scene of the project: reported by the list's own rule
                    }
                    const std::string field = "_levelName/" + std::to_string(i);
                    if (auto it = seen->levels.find(file); it == seen->levels.end())
                        seen->named.push_back({file, name, v.locationOf(*system) + "/" + field});
                    else if (!it->second)
                        v.errorAt(*system, field, noLevel(name));
                }
        if (isLevel) return;
        for (const Named& n : seen->named)
            if (n.file == v.file())
                v.error("objects", noLevel(n.name) + " (it is named by the level list at " + n.location + ")");
    };
}

void LevelSystem::onEnable() { levelChanged_ = LevelManager::OnLevelChanged.subscribe(*this, [this] { SaveData(); }); }

void LevelSystem::onDisable() {
    LevelManager::OnLevelChanged.unsubscribe(levelChanged_);
    levelChanged_ = 0;
}

void LevelSystem::onStart() {
    LoadData();
    LoadLevel();
}

void LevelSystem::onQuit() {
    // A quit before the first frame has loaded nothing: saving then would write the defaults over the progress.
    if (dataLoaded_) SaveData();
}

void LevelSystem::LoadData() {
    // The saved index is where a run starts; once a level is loaded this object holds the index, and reading it back
    // from a store that could not take the last write (a full or read-only disk) would send a gate to the same level.
    if (lastLoadedIndex_ < 0) {
        _levelIndex = DataManager::LoadData<int>(SaveKeys::LevelIndex);
        if (!_levelName.empty() && !validIndex(_levelIndex)) {
            // An index past the list would load a scene that does not exist (or read past the list).
            engine::log::warning("saved LevelIndex " + std::to_string(_levelIndex) + " is outside the " +
                                 std::to_string(_levelName.size()) + " level scenes; starting at the first level");
            _levelIndex = 0;
        }
    }
    _saleGemUnlock = DataManager::LoadData<bool>(SaveKeys::SaleGemDesbloqueada);
    dataLoaded_ = true;
    OnLoadData.announce();
}

void LevelSystem::SaveData() {
    // One commit for the whole save: a game killed midway keeps the money and the gem counts of one moment, and
    // seven writes cost about what one does (bench_economy FrameSaves).
    Orvel::Utilities::SaveTransaction whole;
    DataManager::SaveData(SaveKeys::LevelIndex, _levelIndex);
    DataManager::SaveData(SaveKeys::SaleGemDesbloqueada, _saleGemUnlock);
    OnSaveData.announce();
}

void LevelSystem::prefetchNextLevel() const {
    if (_levelName.empty()) return;
    std::int32_t next = validIndex(_levelIndex + 1) ? _levelIndex + 1 : 0;  // after the last level, the first
    engine::prefetchScene(_levelName[static_cast<std::size_t>(next)]);
}

void LevelSystem::LoadLevel() {
    if (_levelName.empty()) {
        engine::log::error("LevelSystem has no level scenes; nothing to load");
        return;
    }
    // The wrap's resets and the saves are one commit: a process killed midway restarts at one level or the other.
    Orvel::Utilities::SaveTransaction wholeChange;
    // The index moved since the last load (a level change): the level is loaded even if its scene is the open one
    // (a list of one level, or the same scene again at the wrap).
    bool indexChanged = lastLoadedIndex_ >= 0 && _levelIndex != lastLoadedIndex_;
    if (static_cast<std::size_t>(_levelIndex) == _levelName.size()) {
        _levelIndex = 0;
        DataManager::SaveData(SaveKeys::LevelIndex, 0);
        if (LevelManager* level = LevelManager::Instance.get(); level && level->_towers) level->_towers->ResetSave();
        DataManager::SaveData(SaveKeys::DestroyedTiles, 0);
        DataManager::SaveData(SaveKeys::UpgradeBomb, 0);
        DataManager::SaveData(SaveKeys::UpgradeBag, 0);
        DataManager::SaveData(SaveKeys::UpgradeBelt, 0);
        DataManager::SaveData(SaveKeys::AnimalIsHired, true);
    } else if (!validIndex(_levelIndex)) {
        engine::log::warning("level index " + std::to_string(_levelIndex) + " is outside the " +
                             std::to_string(_levelName.size()) + " level scenes; going to the first level");
        _levelIndex = 0;
    }
    SaveData();
    lastLoadedIndex_ = _levelIndex;
    const std::string& next = _levelName[static_cast<std::size_t>(_levelIndex)];
    if (indexChanged || next != world().sceneName()) {
        SaveData();
        world().loadScene(next);
    }
}

}  // namespace game
