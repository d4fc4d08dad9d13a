// GetTowers: the registry of a level's ordinary towers. Saves after every broken tile how far each tower has
// been mined (one list per level, under the scene-set key), restores it when the level is loaded again, and
// answers the level's questions about progress.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/scene_file.h"
#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/ref.h"

namespace game {

class Tower;

/// The content check's pass (engine::addContentCheckPass): two listed scenes that save their towers under one
/// key would overwrite each other's progress; the second one found is reported, naming the first.
engine::SceneRule checkTowerSaveKeysAcrossLevels();

class GetTowers : public engine::Component {
public:
    static void describe(engine::ComponentType<GetTowers>& type);

    /// One entry per registered tower, in registry order: its AmountTile as last saved or loaded.
    std::vector<std::int32_t> TilesRemaining;

    /// Restores every tower to its saved top, or records the towers as they are when nothing is saved.
    void LoadTowers();
    /// Copies every tower's AmountTile into TilesRemaining and saves the list.
    void SaveTowers();
    /// Saves full towers for this level (the towers in the scene are not changed).
    void ResetSave();
    /// True when every registered tower has at most its bottom tile left.
    bool CheckDestroyLastTile() const;
    /// Tiles still standing in the registered towers.
    std::int32_t GetAmountTiles() const;
    /// All tiles the registered towers were built with.
    std::int32_t GetMaxTiles() const;

    const std::string& saveName() const { return _saveName; }
    void setSaveName(std::string name) { _saveName = std::move(name); }
    /// The registered towers, in the order of the saved list.
    const std::vector<engine::Ref<Tower>>& towers() const { return _towers; }
    /// Whether LoadTowers has run (the level checks the towers only once they are restored).
    bool loaded() const { return loaded_; }


protected:
    void onCreate() override;
    void onStart() override;
    void onDisable() override;

private:
    std::string _saveName;
    std::vector<engine::Ref<Tower>> _towers;
    engine::Event<>::Token levelChanged_ = 0;
    bool loaded_ = false;
};

}  // namespace game
