// Scene files: content/scenes/<name>.json builds the objects of a scene (name, active, layer, tag, transform,
// components with their fields, children); references use ids local to the file ("@gate", "@gate/ChangeLevel",
// "template:bomb", "material:rock_red"). Every error names the file and its JSON path; a file with errors builds
// nothing. The format is described in content/README.md.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/load_error.h"
#include "engine/data/registry.h"
#include "engine/object/math.h"

namespace engine {

class World;

/// Builds the scene in `file` into `world` inside a load batch: every component is created and enabled together
/// at the batch's end (start before the next frame). `display` names the file in messages. Returns the root
/// objects in file order. Throws LoadFailure (first error, and how many more) when the file has errors; nothing of
/// the file is created then (and templates it refers to are checked first, so they cannot fail later).
std::vector<GameObject*> loadSceneFile(World& world, const std::filesystem::path& file, const std::string& display);
/// Same for JSON already parsed.
std::vector<GameObject*> loadSceneJson(World& world, const nlohmann::json& scene, const std::string& display);
/// A scene file built a piece at a time while another scene plays (behind a level change's fade), so that the frame
/// which loads it does not build it all: each piece (a root object, or one child of one) is built inactive and
/// outside the open scene (World::Staging), where no search, hook or frame sees it. Its components are created and
/// enabled when it is loaded, in the order a direct load has. One at a time per world; it must not outlive its world.
class StagedScene {
public:
    StagedScene(World& world, nlohmann::json scene, std::string display);
    /// A scene never loaded leaves nothing behind (its objects are destroyed at the end of the frame; none ran).
    ~StagedScene();
    StagedScene(const StagedScene&) = delete;
    StagedScene& operator=(const StagedScene&) = delete;
    /// Builds the next piece (after every object, the file's fields, then its checks); false when nothing was left.
    bool buildNext();
    /// Builds what is left and makes the scene the open one's, as loadSceneJson does (inside World::loadSceneNow,
    /// after the old scene is unloaded). Throws LoadFailure with the errors loadSceneJson would report; nothing of
    /// the file runs then. Once.
    std::vector<GameObject*> load();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The file of scene `name`, content/scenes/<name>.json; throws LoadFailure for a name that would reach outside
/// the scenes folder (empty, or with a path separator).
std::filesystem::path sceneFilePath(const std::string& name);
/// Loads content/scenes/<name>.json.
std::vector<GameObject*> loadSceneByName(World& world, const std::string& name);
/// Makes World::loadScene / loadSceneNow build scenes from content/scenes/<name>.json.
void useSceneFiles(World& world);

/// A rule over a whole scene (not a template); ctx.roots() gives the scene's objects.
using SceneRule = std::function<void(ValidationContext&)>;

/// Every error of a scene file (fields, references, validators, then `moreRules`), without creating anything: the
/// file is built in a scratch world whose components never run.
std::vector<LoadError> checkSceneFile(const std::filesystem::path& file, const std::string& display,
                                      const std::vector<SceneRule>& moreRules = {});
std::vector<LoadError> checkSceneJson(const nlohmann::json& scene, const std::string& display,
                                      const std::vector<SceneRule>& moreRules = {});

/// A rule run after every scene build with the other validators. Register at start-up.
void addSceneValidator(SceneRule rule);

namespace detail {
/// A template copy built for play (template.cpp): the root at `position`/`rotation` under `parent` (or the file's
/// pose when those are null). Throws LoadFailure; `validate` runs the validators too.
GameObject* buildTemplateCopy(World& world, const std::string& name, const nlohmann::json& root,
                              const Vec3* position, const Quat* rotation, Transform* parent, bool validate);
/// A template built in a scratch world: its errors and the templates it refers to.
std::vector<LoadError> checkTemplateJson(const std::string& name, const nlohmann::json& root,
                                         std::vector<std::string>& referencedTemplates);
}  // namespace detail

}  // namespace engine
