/*
 * Goes through a content folder and gathers the problems in one ContentReport instead of stopping
 * at the first. The project is opened first because its scene list is read next; then come the
 * scene files, the templates and the assets. Assets are last so that an error a scene has already
 * listed can be left out. Rules and passes added through the two registration functions sit in
 * static lists and apply to the scene files of later checks.
 */
#include "engine/data/content_check.h"

#include <algorithm>
#include <filesystem>

#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/registry.h"
#include "engine/data/scene_file.h"
#include "engine/data/template.h"

namespace engine {
namespace {

// Opening the folder with an error_code does not throw, so a missing folder gives an empty list.
// Directory order is unspecified; sorting keeps the report in the same order from run to run.
std::vector<std::string> jsonFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

void append(std::vector<LoadError>& to, const std::vector<LoadError>& from) { to.insert(to.end(), from.begin(), from.end()); }

// A local static is built on first use, so rules can be registered while other globals are still
// being constructed.
std::vector<SceneRule>& contentCheckRules() {
    static std::vector<SceneRule> rules;
    return rules;
}

std::vector<std::function<SceneRule()>>& contentCheckPasses() {
    static std::vector<std::function<SceneRule()>> passes;
    return passes;
}

}  // namespace

std::string ContentReport::counts() const {
    // Only a count of one drops the plural: 1, 0 and 2 give "1 scene, 0 templates, 2 assets".
    auto n = [](int count, const char* what) { return std::to_string(count) + " " + what + (count == 1 ? "" : "s"); };
    return n(scenes, "scene") + ", " + n(templates, "template") + ", " + n(assets, "asset");
}

ContentReport checkContent() {
    ContentReport report;
    // Re-open so project.json's own errors are listed and no cached result hides a changed file.
    append(report.errors, openContent(contentDir(), contentDisplayName()));
    for (auto& p : registry::problems()) report.errors.push_back(LoadError{"field registry", "", p});

    // Taken after openContent, which replaces the settings in use.
    const ProjectSettings& settings = project();
    // Each listed scene by the loader's own rules: a name that stays inside scenes/, and a plain file there (the
    // files themselves are checked below with every other scene file).
    for (std::size_t i = 0; i < settings.scenes.size(); ++i) {
        // An empty message means the entry passed; the error is pushed below only once a message
        // is filled in.
        LoadError at{contentDisplayPath("project.json"), "/scenes/" + std::to_string(i), ""};
        try {
            std::filesystem::path relative = sceneFilePath(settings.scenes[i]);
            if (std::string why = notAReadableFile(contentDir() / relative); !why.empty())
                at.message = "scene file " + contentDisplayPath(relative) + ": " + why;
        } catch (const LoadFailure& e) {
            // The first error's text is kept, but placed at the project.json entry that names the
            // scene.
            at.message = e.errors().front().message;
        }
        if (!at.message.empty()) report.errors.push_back(std::move(at));
    }
    // A copy, so the rules made by the passes last for this check alone and carry nothing over to
    // the next.
    std::vector<SceneRule> sceneRules = contentCheckRules();
    for (auto& makeRule : contentCheckPasses()) sceneRules.push_back(makeRule());
    for (auto& name : jsonFilesIn(contentDir() / "scenes")) {
        std::filesystem::path relative = std::filesystem::path("scenes") / (name + ".json");
        append(report.errors, checkSceneFile(contentDir() / relative, contentDisplayPath(relative), sceneRules));
        ++report.scenes;
    }
    for (auto& name : jsonFilesIn(contentDir() / "templates")) {
        append(report.errors, checkTemplate(name));
        ++report.templates;
    }
    for (const AssetKind* kind : allAssetKinds()) {
        for (auto& name : assetFileNames(kind->name)) {
            std::vector<LoadError> why;
            // The asset itself is not used here; the call is made for the errors it leaves in
            // `why`.
            findAsset(kind->name, name, &why);
            // An asset already reported by a scene that refers to it is listed once.
            for (auto& e : why)
                if (std::find_if(report.errors.begin(), report.errors.end(), [&](const LoadError& x) {
                        return x.file == e.file && x.path == e.path && x.message == e.message;
                    }) == report.errors.end())
                    report.errors.push_back(e);
            ++report.assets;
        }
    }
    return report;
}

void addContentCheckRule(SceneRule rule) { contentCheckRules().push_back(std::move(rule)); }

void addContentCheckPass(std::function<SceneRule()> makeRule) { contentCheckPasses().push_back(std::move(makeRule)); }

}  // namespace engine
