// LevelSystem: the persistent manager of the level list and the current level index. Loads and saves what
// carries over between levels (level index and gem shop unlock here; others, such as the economy, load and save
// their own values when it announces a load or a save) and loads the scene of the current level, starting over
// at the first level after the last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/scene_file.h"
#include "engine/object/event.h"
#include "game/core/singleton.h"

namespace game {

/// The content check's pass (engine::addContentCheckPass): every scene a level list names must be a level, one
/// that holds a LevelManager (not empty, not the boot scene), or playing would reach a scene with no way on.
engine::SceneRule checkLevelScenes();

class LevelSystem : public PersistentSingleton<LevelSystem> {
public:
    static void describe(engine::ComponentType<LevelSystem>& type);

    /// Index of the current level in the list of level scenes (saved as "LevelIndex").
    std::int32_t _levelIndex = 0;
    /// The gem shop is unlocked (saved as "SaleGemDesbloqueada").
    bool _saleGemUnlock = false;

    /// After LoadData has read its own values: whoever carries values over loads theirs now.
    static inline engine::Event<> OnLoadData;
    /// After SaveData has written its own values: whoever carries values over writes theirs now.
    static inline engine::Event<> OnSaveData;

    /// Reads the carried-over values, then announces OnLoadData.
    void LoadData();
    /// Writes the carried-over values, then announces OnSaveData.
    void SaveData();
    /// Loads the scene of the current level unless it is the open one; wraps to the first level after the last.
    void LoadLevel();
    /// Starts reading the next level's scene file in the background (the one a level change now would load), so
    /// that the frame which loads it does not parse it.
    void prefetchNextLevel() const;

    /// The level scenes, in playing order.
    const std::vector<std::string>& levelNames() const { return _levelName; }
    void setLevelNames(std::vector<std::string> names) { _levelName = std::move(names); }


protected:
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onQuit() override;

private:
    bool validIndex(std::int32_t index) const {
        return index >= 0 && static_cast<std::size_t>(index) < _levelName.size();
    }

    std::vector<std::string> _levelName;
    engine::Event<>::Token levelChanged_ = 0;
    // _levelIndex at the end of the last LoadLevel; -1 before the first.
    std::int32_t lastLoadedIndex_ = -1;
    // Whether LoadData has run: until then the fields hold defaults, not progress.
    bool dataLoaded_ = false;
};

}  // namespace game
