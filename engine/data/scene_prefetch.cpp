#include "engine/data/scene_prefetch.h"

#include <chrono>
#include <future>
#include <system_error>
#include <thread>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"

namespace engine {
namespace {

struct Held {
    std::filesystem::path file;
    std::string display;
    std::future<PrefetchedScene> result;
};

// One at a time: a game loads one scene next. The worker is detached, so dropping its future never waits for it;
// what it reads then goes with the last owner of the shared result.
std::optional<Held>& held() {
    static std::optional<Held> slot;
    return slot;
}

}  // namespace

void prefetchScene(const std::string& name) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)name;
#else
    std::filesystem::path relative;
    try {
        relative = sceneFilePath(name);
    } catch (const LoadFailure&) {
        return;
    }
    std::filesystem::path file = contentDir() / relative;
    if (held() && held()->file == file) return;
    held().reset();
    // The display name is made here: the content folder's names are the main thread's.
    std::string display = contentDisplayPath(relative);
    auto read = [file, display] {
        PrefetchedScene scene;
        scene.json = readJsonFile(file, display, scene.errors);
        return scene;
    };
    std::packaged_task<PrefetchedScene()> task(std::move(read));
    std::future<PrefetchedScene> result = task.get_future();
    try {
        std::thread(std::move(task)).detach();
    } catch (const std::system_error&) {
        return;  // no thread to spare: the load reads the file itself
    }
    held() = Held{file, std::move(display), std::move(result)};
#endif
}

std::optional<PrefetchedScene> takePrefetchedScene(const std::filesystem::path& file) {
    std::optional<Held> taken;
    taken.swap(held());
    if (!taken || taken->file != file) return std::nullopt;
    if (taken->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    return taken->result.get();
}

std::optional<FinishedPrefetch> takeFinishedPrefetch() {
    if (!held() || held()->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    std::optional<Held> taken;
    taken.swap(held());
    return FinishedPrefetch{std::move(taken->file), std::move(taken->display), taken->result.get()};
}

}  // namespace engine
