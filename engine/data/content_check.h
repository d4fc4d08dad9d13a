// Validation of a whole content folder (stackmine --check): project.json, every scene, every template and every
// asset file of the registered kinds, each built without running anything; every error of every file is listed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/data/load_error.h"
#include "engine/data/scene_file.h"

namespace engine {

struct ContentReport {
    std::vector<LoadError> errors;
    int scenes = 0;
    int templates = 0;
    int assets = 0;

    /// "3 scenes, 12 templates, 5 assets".
    std::string counts() const;
};

/// Checks the content folder in use (engine/data/content.h), re-reading project.json.
ContentReport checkContent();

/// A rule over every scene that only the content check applies: what the game runs without but a tool relies on
/// (the names the autoplay bot finds things by). Register at start-up.
void addContentCheckRule(SceneRule rule);

/// A rule for what no single scene shows (a key two scenes both use): `makeRule` is called at the start of each
/// check, and the rule it returns sees every scene of that check in turn, so it may keep what it saw.
void addContentCheckPass(std::function<SceneRule()> makeRule);

}  // namespace engine
