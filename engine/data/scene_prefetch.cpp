#include "engine/data/scene_prefetch.h"

#include <future>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"

namespace engine {
namespace {

struct Held {
    std::filesystem::path file;
    std::future<PrefetchedScene> result;
};

// One at a time: a game loads one scene next. Its future waits for the worker when it is dropped.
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
    held() = Held{file, std::async(std::launch::async, std::move(read))};
#endif
}

std::optional<PrefetchedScene> takePrefetchedScene(const std::filesystem::path& file) {
    std::optional<Held> taken;
    taken.swap(held());
    if (!taken || taken->file != file) return std::nullopt;
    return taken->result.get();
}

}  // namespace engine
