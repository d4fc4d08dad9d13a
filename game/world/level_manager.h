// LevelManager: one per level scene. Counts the broken tiles, opens the final tower once the ordinary towers
// are mined down, shows the gate once the final tower is gone, and leaves the level: announces the level
// change, clears the level's count and has the level system load the next level.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/event.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "game/core/singleton.h"

namespace game {

class Tower;
class GetTowers;

class LevelManager : public Singleton<LevelManager> {
public:
    static void describe(engine::ComponentType<LevelManager>& type);

    /// The level change: announced once per level left, before the index advances and the next scene is
    /// requested. Its listeners reset what belongs to one level. Lives for the whole run.
    static inline engine::Event<> OnLevelChanged;

    engine::Ref<Tower> _finalTower;
    engine::Ref<GetTowers> _towers;
    /// Tiles broken in this level so far, final blocks included (saved as "DestroyedTiles").
    std::int32_t CountDestroyedTiles = 0;
    /// The gate to the next level, switched off until the final tower is gone.
    engine::Ref<engine::GameObject> ChangeLevel;

    /// Counts a broken tile (called while the tile is still in the scene), saves the progress and runs the checks.
    void IncreaseDestroyedTiles();
    /// Opens the final tower when every ordinary tower is mined down (logs "Next Level Check: True/False").
    void CheckDestroyAllNormalTiles();
    /// Shows the gate.
    void EnableChangeLevel();
    /// Leaves the level for the next one (the first again after the last).
    void NextLevel();
    std::int32_t GetCurrentTiles() const;
    std::int32_t GetMaxTiles() const;

protected:
    void onStart() override;

private:
    // Every tile of the level, the final tower's included: the most CountDestroyedTiles can reach.
    std::int32_t LevelTileCount() const;
};

}  // namespace game
