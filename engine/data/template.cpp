/*
 * Turns template names into parsed JSON, check results and object copies, reading each file at
 * most once between cache clears. Instantiating and checking both go through one cache entry per
 * name, which is filled on first use and keeps failures as well as successes. Building and
 * checking objects is handed to the detail functions declared in scene_file.h. Opening content
 * empties the cache, so the next request reads from disk again.
 */
#include "engine/data/template.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/object/world.h"

namespace engine {
namespace {

struct TemplateEntry {
    bool read = false;
    std::optional<nlohmann::json> json;
    std::vector<LoadError> readErrors;
    bool checked = false;
    std::vector<LoadError> checkErrors;
    std::vector<std::string> references;
    bool validated = false;  // validators ran on a real copy once; copies of the same file give the same answer
};

struct TemplateCache {
    // Entries are handed out by reference; a std::map keeps those valid while other names are
    // added, until the cache is cleared.
    std::map<std::string, TemplateEntry, std::less<>> entries;
    std::set<std::string, std::less<>> existing;  // names whose file was found, so each is looked for once
    bool listening = false;
};

TemplateCache& cache() {
    static TemplateCache c;
    if (!c.listening) {
        c.listening = true;
        onContentOpened([] { clearTemplateCache(); });
    }
    return c;
}

std::filesystem::path relativePath(std::string_view name) {
    return std::filesystem::path("templates") / (std::string(name) + ".json");
}

TemplateEntry& entry(const std::string& name) {
    TemplateEntry& e = cache().entries[name];
    if (!e.read) {
        // Set before reading, so a bad name or broken file is not tried again until the cache is
        // cleared; its errors are replayed instead.
        e.read = true;
        if (!isContentFileName(name)) {
            e.readErrors.push_back(LoadError{templateDisplayPath(name), "", "a template name is a file name"});
        } else {
            e.json = readJsonFile(contentDir() / relativePath(name), templateDisplayPath(name), e.readErrors);
            // Keeps the rule the callers test: json is set only if reading gave no errors.
            if (!e.readErrors.empty()) e.json.reset();
        }
    }
    return e;
}

GameObject* copy(const TemplateRef& ref, const Vec3* position, const Quat* rotation, Transform* parent) {
    if (ref.empty()) throw LoadFailure({LoadError{"instantiate", "", "the template reference is empty"}});
    std::vector<LoadError> errors;
    const nlohmann::json* root = detail::templateJson(ref.name(), errors);
    if (!root) throw LoadFailure(std::move(errors));
    World& world = parent ? parent->world() : World::current();
    TemplateEntry& e = entry(ref.name());
    GameObject* g = detail::buildTemplateCopy(world, ref.name(), *root, position, rotation, parent, !e.validated);
    // Reached only if the build did not throw, so after a failed copy the next one runs the
    // validators again.
    e.validated = true;
    return g;
}

}  // namespace

GameObject* instantiate(const TemplateRef& ref, Vec3 position, Quat rotation, Transform* parent) {
    return copy(ref, &position, &rotation, parent);
}

GameObject* instantiate(const TemplateRef& ref, Transform* parent) { return copy(ref, nullptr, nullptr, parent); }

bool templateExists(std::string_view name) {
    if (!isContentFileName(name)) return false;
    // Every copy of a template that refers to another asks again: a burst of copies would look at the disk each time.
    TemplateCache& c = cache();
    if (c.existing.find(name) != c.existing.end()) return true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(contentDir() / relativePath(name), ec)) return false;
    // Only found names are remembered; a missing file, or one whose lookup fails, is looked for
    // again on the next call.
    c.existing.emplace(name);
    return true;
}

const std::vector<LoadError>& checkTemplate(const std::string& name) {
    TemplateEntry& e = entry(name);
    if (!e.checked) {
        // Set before the check runs, so a call for the same name made during it gets the list as
        // it stands instead of starting a second check.
        e.checked = true;
        if (!e.json) {
            e.checkErrors = e.readErrors;
        } else {
            e.checkErrors = detail::checkTemplateJson(name, *e.json, e.references);
        }
    }
    return e.checkErrors;
}

std::string templateDisplayPath(std::string_view name) { return contentDisplayPath(relativePath(name)); }

void clearTemplateCache() {
    cache().entries.clear();
    cache().existing.clear();
}

namespace detail {

const nlohmann::json* templateJson(const std::string& name, std::vector<LoadError>& errors) {
    TemplateEntry& e = entry(name);
    if (!e.json) {
        errors.insert(errors.end(), e.readErrors.begin(), e.readErrors.end());
        return nullptr;
    }
    // Points into the cache entry, so it must not be kept across clearTemplateCache.
    return &*e.json;
}

const std::vector<std::string>& templateReferences(const std::string& name) {
    // The check is what fills the references; they stay empty for a file that could not be read.
    checkTemplate(name);
    return entry(name).references;
}

}  // namespace detail

}  // namespace engine
