#include "engine/data/scene_staging.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/data/registry.h"
#include "engine/data/scene_file.h"
#include "engine/data/scene_prefetch.h"

namespace engine {

SceneStaging::SceneStaging(World& world) : world_(world) {}

SceneStaging::~SceneStaging() = default;

void SceneStaging::endOfFrame() {
    std::optional<FinishedPrefetch> ready = takeFinishedPrefetch();
    // The file being staged read again (the gate entered after it opened) keeps what is built of it.
    if (ready && !(scene_ && ready->file == file_)) {
        scene_.reset();
        // A file that did not read, or a registry with problems, is left to the load, which reports why.
        if (ready->scene.json && ready->scene.errors.empty() && registry::problems().empty()) {
            file_ = std::move(ready->file);
            scene_ = std::make_unique<StagedScene>(world_, std::move(*ready->scene.json), std::move(ready->display));
        }
    }
    if (!scene_) return;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSecondsPerFrame));
    while (scene_->buildNext() && Clock::now() < until) {
    }
}

std::optional<std::vector<GameObject*>> SceneStaging::load(const std::filesystem::path& file) {
    std::unique_ptr<StagedScene> scene = std::move(scene_);
    if (!scene || file != file_) return std::nullopt;
    return scene->load();
}

}  // namespace engine
