// Templates: stored object trees in content/templates/<name>.json (one root object, the scene file's object
// format). A copy is built with its fields and the references inside it resolved (they point into the copy),
// created and enabled at once, and started before its first frame. Parsed files are cached for the process.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/data/load_error.h"
#include "engine/object/math.h"

namespace engine {

class GameObject;
class Transform;

/// A copy of the template with its root at world `position` and `rotation` (its scale from the file), under
/// `parent` if given, in the parent's world (else the current world). Throws LoadFailure when the ref is empty or
/// the template has errors; nothing is created then. The copy belongs to its world like any object.
GameObject* instantiate(const TemplateRef& ref, Vec3 position, Quat rotation, Transform* parent = nullptr);
/// A copy at the pose written in the template file (local to `parent` if given).
GameObject* instantiate(const TemplateRef& ref, Transform* parent = nullptr);

/// Whether content/templates/<name>.json exists.
bool templateExists(std::string_view name);
/// Every error of the template (built once in a scratch world; cached).
const std::vector<LoadError>& checkTemplate(const std::string& name);
/// The display path of a template file ("content/templates/bomb.json").
std::string templateDisplayPath(std::string_view name);
/// Forgets parsed templates (done by openContent).
void clearTemplateCache();

namespace detail {
/// The parsed template, or nullptr after appending why it cannot be had.
const nlohmann::json* templateJson(const std::string& name, std::vector<LoadError>& errors);
/// Names of the templates `name` refers to (after checkTemplate).
const std::vector<std::string>& templateReferences(const std::string& name);
}  // namespace detail

}  // namespace engine
