// Scene staging: a scene file read ahead (scene_prefetch.h) is built a little after each frame, inactive and outside
// the open scene (StagedScene), so that the frame which then loads it only unloads the old scene and switches the new
// one on. A level change's fade is long enough to build a whole level this way.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/service.h"

namespace engine {

class GameObject;
class StagedScene;
class World;

class SceneStaging final : public Service {
public:
    /// Wall time each frame gives the build: a piece more only while the frame's share is not spent.
    static constexpr double kSecondsPerFrame = 100e-6;

    explicit SceneStaging(World& world);
    ~SceneStaging() override;

    /// Takes a read-ahead that is done (dropping a scene of another file staged before: it is stale), then builds
    /// pieces of the staged scene for about kSecondsPerFrame (one at least).
    void endOfFrame() override;

    /// The staged scene of `file`, loaded now (World::loadSceneNow's loader calls it): what is left of it is built,
    /// then it is checked and switched on as loadSceneJson does, and throws as that does. nullopt when no scene or
    /// another one is staged: the caller loads the file itself. Either way nothing stays staged.
    std::optional<std::vector<GameObject*>> load(const std::filesystem::path& file);

    /// Whether a scene is being staged (for tests and benchmarks).
    bool staging() const { return scene_ != nullptr; }

private:
    World& world_;
    std::filesystem::path file_;
    std::unique_ptr<StagedScene> scene_;
};

}  // namespace engine
