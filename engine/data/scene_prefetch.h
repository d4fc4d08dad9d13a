// Scene prefetch: reads and parses a scene file on a worker thread while the game plays on, so that the frame which
// later loads that scene (a level change behind its fade) does not spend its time parsing. Only the text is read
// ahead; the scene is built when it is loaded, as always. A web page has no worker threads: there nothing is read
// ahead and the load parses the file itself.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/load_error.h"

namespace engine {

/// Starts reading content/scenes/<name>.json in the background, unless that file is being read ahead already; an
/// earlier prefetch of another file is dropped. A name that cannot name a scene file is ignored (the load reports
/// it). Main thread only.
void prefetchScene(const std::string& name);

/// What reading a file ahead gave: the parsed JSON, or the errors readJsonFile reports.
struct PrefetchedScene {
    std::optional<nlohmann::json> json;
    std::vector<LoadError> errors;
};
/// The prefetch of `file` if one is held and done, else nullopt: the load then reads the file itself, which takes no
/// longer than waiting for a worker that the machine keeps from running. Either way nothing is held after the call:
/// a prefetch is used once, and one of another file is stale. Main thread only.
std::optional<PrefetchedScene> takePrefetchedScene(const std::filesystem::path& file);

/// A read-ahead that is done, with the file it read (under contentDir()) and its name for messages.
struct FinishedPrefetch {
    std::filesystem::path file;
    std::string display;
    PrefetchedScene scene;
};
/// The prefetch held, whichever file it reads, once it is done (nullopt while none is held or it is still reading);
/// nothing is held after it is taken. Main thread only.
std::optional<FinishedPrefetch> takeFinishedPrefetch();

}  // namespace engine
