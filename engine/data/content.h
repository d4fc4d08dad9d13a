// The content folder in use (project.json, scenes/, templates/, one folder per asset kind) and how its files are
// named in messages. Defaults to the content/ folder beside the executable; the app's --content changes it.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/load_error.h"

namespace engine {

/// The content/ folder beside the executable, else content/ in the working folder.
std::filesystem::path defaultContentDir();
/// The content folder (absolute or as given). Main thread only.
const std::filesystem::path& contentDir();
/// Switches to `folder`: reads its project.json (engine/data/project.h) and drops cached templates and assets.
/// `display` is how messages name the folder (default: the folder as given). Returns project.json's errors;
/// the parts that are fine are used, the rest keep their defaults.
std::vector<LoadError> openContent(std::filesystem::path folder, std::string display = {});
/// Opens the default folder on first use without telling the listeners: what the caches hold was read from
/// that same folder, and clearing them could free a template that is being copied right now.
std::vector<LoadError> openDefaultContentOnFirstUse();
/// Whether openContent ran (the default folder is opened on first use otherwise).
bool contentOpened();
/// How messages show the content folder ("content", or the --content folder as given).
const std::string& contentDisplayName();
/// How messages show a file of the content folder: "content/scenes/Demo.json" for "scenes/Demo.json".
std::string contentDisplayPath(const std::filesystem::path& relative);

/// Called after every openContent (caches of loaded content register here at start-up).
void onContentOpened(std::function<void()> listener);

/// Whether `name` can name a file under a content folder (a template, an asset): no path steps.
bool isContentFileName(std::string_view name);

/// Why `file` cannot be read as a content file ("no such file", "not a file": a folder, a device), or "".
std::string notAReadableFile(const std::filesystem::path& file);

/// Reads and parses a JSON file. On failure (missing, unreadable, invalid JSON, a key repeated in one object)
/// appends an error naming `display` and returns nullopt.
std::optional<nlohmann::json> readJsonFile(const std::filesystem::path& file, const std::string& display,
                                           std::vector<LoadError>& errors);
/// Same for text already in memory.
std::optional<nlohmann::json> parseJsonText(std::string_view text, const std::string& display,
                                            std::vector<LoadError>& errors);

}  // namespace engine
