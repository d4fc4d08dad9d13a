/*
 * Turns parsed project.json data into a ProjectSettings value and holds the one in use.
 * parseProject starts from defaults and hands the settings, with a Reader that collects errors, to
 * the section readers; a bad entry is reported and skipped, so the good parts still apply.
 * Sections are read in dependency order, because collision rules name layers and firstScene names
 * a scene. setProject makes a result current, and project() returns it, opening the default
 * content folder when nothing was set before. LayerMask's name helpers ask project() on each call,
 * so their answers follow the current settings.
 */
#include "engine/data/project.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/data/content.h"
#include "engine/data/layer_mask.h"
#include "engine/object/log.h"

namespace engine {

namespace detail {
std::string describeJson(const nlohmann::json& j);  // registry.cpp
}

namespace {

using nlohmann::json;

struct ProjectState {
    ProjectSettings settings;
    bool set = false;
};

// A function-local static is built on first call, so code running during static initialization can
// use it too.
ProjectState& projectState() {
    static ProjectState s;
    return s;
}

// Holds references to the caller's file name and error list, so it must not outlive the
// parseProject call that makes it.
struct Reader {
    const std::string& file;
    std::vector<LoadError>& errors;
    void error(std::string path, std::string message) {
        errors.push_back(LoadError{file, std::move(path), std::move(message)});
    }
    void expected(const std::string& path, std::string_view what, const json& got) {
        error(path, "expected " + std::string(what) + ", got " + detail::describeJson(got));
    }
    // A list of strings; bad entries are reported and skipped.
    std::vector<std::string> names(const json& j, const std::string& path) {
        std::vector<std::string> out;
        std::unordered_set<std::string> listed;  // a search of `out` per entry made long lists quadratic
        if (!j.is_array()) {
            expected(path, "a list of names", j);
            return out;
        }
        // Error paths use the index in the source list, not in `out`: ["A", "", "A", "B"] reports
        // /1 and /2 and returns A, B.
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_string() || j[i].get_ref<const std::string&>().empty()) {
                expected(path + "/" + std::to_string(i), "a name", j[i]);
                continue;
            }
            if (!listed.insert(j[i].get<std::string>()).second) {
                error(path + "/" + std::to_string(i), "\"" + j[i].get<std::string>() + "\" is listed twice");
                continue;
            }
            out.push_back(j[i].get<std::string>());
        }
        return out;
    }
};

// `layer` must be 0..31, since a shift outside the type's width is undefined; callers check the
// range first. The unsigned 1 keeps layer 31 valid.
std::uint32_t bit(int layer) { return std::uint32_t(1) << layer; }

void readLayers(const json& j, ProjectSettings& s, Reader& r) {
    if (!j.is_array()) return r.expected("/layers", "a list of layer names by index (\"\" for unused)", j);
    if (j.size() > ProjectSettings::kLayerCount)
        r.error("/layers", "at most 32 layers, got " + std::to_string(j.size()));
    // A given list replaces the defaults entirely, so layer 0 keeps the name "Default" only if the
    // list says so. Entries past the limit are reported above and ignored below.
    s.layers = {};
    for (std::size_t i = 0; i < j.size() && i < ProjectSettings::kLayerCount; ++i) {
        std::string path = "/layers/" + std::to_string(i);
        if (!j[i].is_string()) {
            r.expected(path, "a layer name or \"\"", j[i]);
            continue;
        }
        const std::string& name = j[i].get_ref<const std::string&>();
        // Empty names may repeat, as they mark unused slots. A repeated real name leaves its slot
        // unnamed instead of shifting later ones, so layer numbers still match list positions.
        if (!name.empty() && s.layerIndex(name) >= 0) {
            r.error(path, "layer name \"" + name + "\" is used twice");
            continue;
        }
        s.layers[i] = name;
    }
}

// Resolves a layer given by name or by number 0..31; a number works even for an unnamed layer.
// Returns -1 after reporting, so callers only need to skip the entry.
int layerOf(const json& j, const std::string& path, const ProjectSettings& s, Reader& r) {
    if (j.is_string()) {
        int layer = s.layerIndex(j.get_ref<const std::string&>());
        if (layer < 0) r.error(path, "unknown layer " + j.dump());
        return layer;
    }
    if (j.is_number_integer() && j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() < 32) return j.get<int>();
    r.expected(path, "a layer name", j);
    return -1;
}

void readCollision(const json& j, ProjectSettings& s, Reader& r) {
    if (!j.is_object()) return r.expected("/collision", "{\"ignore\": [[a, b], ...]} and/or {\"masks\": {...}}", j);
    for (auto& [key, value] : j.items())
        if (key != "ignore" && key != "masks")
            r.error("/collision/" + key, "unknown key (collision has \"ignore\" and \"masks\")");
    // Masks only ever remove collisions from the all-collide default. A layer that is absent here,
    // or whose list is malformed, stays unlisted and imposes nothing itself.
    if (auto masks = j.find("masks"); masks != j.end()) {
        if (!masks->is_object()) {
            r.expected("/collision/masks", "{\"Layer\": [layers it collides with], ...}", *masks);
        } else {
            // The lists are gathered before any is applied, because the agreement check below
            // needs both sides of a pair.
            std::array<std::uint32_t, 32> given{};
            std::array<bool, 32> listed{};
            for (auto& [name, list] : masks->items()) {
                std::string path = "/collision/masks/" + name;
                int layer = s.layerIndex(name);
                if (layer < 0) {
                    r.error(path, "unknown layer \"" + name + "\"");
                    continue;
                }
                if (!list.is_array()) {
                    r.expected(path, "a list of layer names", list);
                    continue;
                }
                std::uint32_t m = 0;
                for (std::size_t i = 0; i < list.size(); ++i) {
                    int other = layerOf(list[i], path + "/" + std::to_string(i), s, r);
                    if (other >= 0) m |= bit(other);
                }
                given[layer] = m;
                listed[layer] = true;
            }
            // A pair must be agreed on by both sides when both are listed: a one-sided entry is a slip.
            for (int a = 0; a < 32; ++a) {
                if (!listed[a]) continue;
                for (int b = 0; b < 32; ++b) {
                    bool ab = given[a] & bit(b);
                    // `a < b` reports a disagreement once, though the loops meet the pair in both
                    // orders.
                    if (listed[b] && ab != bool(given[b] & bit(a)) && a < b)
                        r.error("/collision/masks/" + s.layers[a],
                                s.layers[a] + " and " + s.layers[b] + " disagree on whether they collide");
                    // Clearing works on both sides, so a pair collides only if no listed side
                    // omits it. With A: [B] and B: [], the pass for A keeps the pair, the pass for
                    // B clears it, and the error is reported as well. If B were unlisted, A's
                    // entry alone would decide.
                    if (!ab) s.setLayersCollide(a, b, false);
                }
            }
        }
    }
    // Applied after the masks and also only clearing, so an ignored pair stays apart even if both
    // masks list it. A pair naming one layer twice turns off collisions within that layer.
    if (auto ignore = j.find("ignore"); ignore != j.end()) {
        if (!ignore->is_array()) return r.expected("/collision/ignore", "a list of layer pairs", *ignore);
        for (std::size_t i = 0; i < ignore->size(); ++i) {
            std::string path = "/collision/ignore/" + std::to_string(i);
            const json& pair = (*ignore)[i];
            if (!pair.is_array() || pair.size() != 2) {
                r.expected(path, "a pair of layer names [a, b]", pair);
                continue;
            }
            int a = layerOf(pair[0], path + "/0", s, r);
            int b = layerOf(pair[1], path + "/1", s, r);
            if (a >= 0 && b >= 0) s.setLayersCollide(a, b, false);
        }
    }
}

}  // namespace

// These are also the settings used when project.json is missing or unreadable: one named layer,
// every pair colliding, one tag.
ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    collisionMasks.fill(0xffffffffu);
    setTags({"Untagged"});
}

int ProjectSettings::layerIndex(std::string_view name) const {
    // Unused slots hold empty names, so without this check an empty name would match the first of
    // them.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (layers[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& ProjectSettings::layerName(int layer) const {
    // The result is a reference, so the out-of-range case needs a string that outlives the call.
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? layers[static_cast<std::size_t>(layer)] : none;
}

// Reads only a's mask, which is enough while pairs are changed through setLayersCollide, as it
// keeps both masks in step.
bool ProjectSettings::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return collisionMasks[static_cast<std::size_t>(a)] & bit(b);
}

std::uint32_t ProjectSettings::collisionMask(int layer) const {
    return layer >= 0 && layer < kLayerCount ? collisionMasks[static_cast<std::size_t>(layer)] : 0u;
}

// Keeps the table symmetric: for layers 2 and 5 it changes bit 5 of mask 2 and bit 2 of mask 5.
// Out-of-range layers are ignored.
void ProjectSettings::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    auto& ma = collisionMasks[static_cast<std::size_t>(a)];
    auto& mb = collisionMasks[static_cast<std::size_t>(b)];
    if (collide) {
        ma |= bit(b);
        mb |= bit(a);
    } else {
        ma &= ~bit(b);
        mb &= ~bit(a);
    }
}

bool ProjectSettings::hasTag(std::string_view tag) const { return tagSet_.find(tag) != tagSet_.end(); }

// Replaces the list and its lookup set together; hasTag searches the set, so changing `tags` alone
// would not affect it.
void ProjectSettings::setTags(std::vector<std::string> names) {
    tags = std::move(names);
    tagSet_ = {tags.begin(), tags.end()};
}

// An explicit firstScene wins, then the first listed scene; with neither, the result is an empty
// string.
const std::string& ProjectSettings::startScene() const {
    static const std::string none;
    if (!firstScene.empty()) return firstScene;
    return scenes.empty() ? none : scenes.front();
}

ProjectSettings parseProject(const json& j, const std::string& file, std::vector<LoadError>& errors) {
    ProjectSettings s;
    Reader r{file, errors};
    if (!j.is_object()) {
        r.expected("", "an object", j);
        return s;
    }
    for (auto& [key, value] : j.items()) {
        if (key == "layers" || key == "collision" || key == "tags" || key == "scenes" || key == "firstScene" ||
            key == "comment")
            continue;
        r.error("/" + key, "unknown key (project.json has layers, collision, tags, scenes, firstScene)");
    }
    // Read first: otherwise collision names would be looked up among the defaults, where only
    // "Default" exists.
    if (auto it = j.find("layers"); it != j.end()) readLayers(*it, s, r);
    if (auto it = j.find("collision"); it != j.end()) readCollision(*it, s, r);
    if (auto it = j.find("tags"); it != j.end()) {
        std::vector<std::string> tags = r.names(*it, "/tags");
        // "Untagged" is always available: it goes in front when the list omits it and keeps its
        // place when listed.
        if (std::find(tags.begin(), tags.end(), "Untagged") == tags.end()) tags.insert(tags.begin(), "Untagged");
        s.setTags(std::move(tags));
    }
    if (auto it = j.find("scenes"); it != j.end()) s.scenes = r.names(*it, "/scenes");
    if (auto it = j.find("firstScene"); it != j.end()) {
        if (!it->is_string()) {
            r.expected("/firstScene", "a scene name", *it);
        } else if (std::find(s.scenes.begin(), s.scenes.end(), it->get<std::string>()) == s.scenes.end()) {
            r.error("/firstScene", "\"" + it->get<std::string>() + "\" is not in the scene list");
        } else {
            s.firstScene = it->get<std::string>();
        }
    }
    return s;
}

const ProjectSettings& project() {
    auto& st = projectState();
    // `set` covers settings installed directly through setProject, with no folder opened. Opening
    // the default folder calls setProject whatever it finds, so this happens at most once.
    if (!st.set && !contentOpened()) {
        // Nobody opened a content folder (a unit test of another module): use the default one's settings.
        for (auto& e : openDefaultContentOnFirstUse()) log::warning(e.text());
    }
    return st.settings;
}

void setProject(ProjectSettings settings) {
    auto& st = projectState();
    // Assigns in place: a reference from project() stays valid but now shows the new settings,
    // while references to strings or list elements inside it should not be kept across this call.
    st.settings = std::move(settings);
    st.set = true;
}

}  // namespace engine

// --- LayerMask's name helpers (engine/data/layer_mask.h) ---

namespace engine {

// Combines one bit per known name: layers 1 and 3 give binary 1010, or 10. Repeated names change
// nothing, and if no name is known the mask is empty.
LayerMask LayerMask::getMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        int layer = project().layerIndex(name);
        if (layer < 0) {
            log::warning("LayerMask::getMask: unknown layer \"" + std::string(name) + "\"");
            continue;
        }
        mask.value |= std::uint32_t{1} << layer;
    }
    return mask;
}

int LayerMask::nameToLayer(std::string_view name) { return project().layerIndex(name); }

// Returns a copy, so the name survives a later change of settings.
std::string LayerMask::layerToName(int layer) { return project().layerName(layer); }

}  // namespace engine
