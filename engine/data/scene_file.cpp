#include "engine/data/scene_file.h"

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/data/assets.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/scene_prefetch.h"
#include "engine/data/scene_staging.h"
#include "engine/data/template.h"
#include "engine/object/world.h"

namespace engine {

namespace detail {
std::string describeJson(const nlohmann::json& j);  // registry.cpp
}

namespace {

using nlohmann::json;
using detail::describeJson;

// The list is created on the first call, so a rule can be added from another file's static
// initialiser without depending on the order in which those run.
std::vector<SceneRule>& sceneValidators() {
    static std::vector<SceneRule> rules;
    return rules;
}

// Edit distance, for "did you mean" hints on misspelt types and fields.
std::size_t distance(std::string_view a, std::string_view b) {
    // One row of the edit table is kept and overwritten for each letter of a. After i letters,
    // row[j] is the cost of turning them into the first j letters of b. For "ab" and "b" the row
    // goes from 0,1 to 1,1 to 2,1, so the distance is 1.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value must be saved before the cell is overwritten, because it is the
            // diagonal neighbour of the next column.
            std::size_t up = row[j];
            // Case is ignored, so "Position" is at distance 0 from "position". The cast matters
            // because std::tolower is undefined for a negative char, which bytes outside ASCII can
            // be.
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

std::string suggestion(std::string_view wrong, const std::vector<std::string>& known) {
    std::string best;
    // The limit grows with the length of the word: 7 letters allow 2 edits and 12 letters allow 4.
    // The 1 is added because the test below is a strict less-than, which also makes the earlier
    // name win a tie.
    std::size_t bestDistance = std::max<std::size_t>(2, wrong.size() / 3) + 1;
    for (auto& k : known) {
        std::size_t d = distance(wrong, k);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return best.empty() ? "" : " (did you mean \"" + best + "\"?)";
}

// Where an object or component came from, for messages. A load names thousands of objects in a handful of files,
// so the file name is shared, and the path is a stretch of Session::paths rather than a string of its own.
struct Location {
    const std::string* file = nullptr;
    // An offset rather than a view, since the shared string may move in memory as it grows.
    std::size_t at = 0;
    std::size_t size = 0;
};

// Play keeps what was built, or throws if there were errors. Check destroys the result either way
// and just hands back the errors.
enum class Mode { Play, Check };

/// How deep objects may nest, template copies included (content needs under ten).
constexpr int kMaxObjectDepth = 100;

// One top-level build (a scene file, or one template copy) with the template files it pulls in.
struct Session {
    World& world;
    Mode mode;
    std::vector<LoadError> errors;
    struct Built {
        Component* component;
        const ComponentTypeInfo* type;
        Location location;
    };
    std::vector<Built> components;                   // every component built, in order, for the validators
    std::vector<std::pair<const Object*, Location>> objects;  // every object entry built; a later one wins
    std::string paths;                               // the paths of every Location, end to end
    std::vector<std::string> templateStack;          // template instances being built (cycle guard)
    std::set<std::string> templatesReferenced;       // by TemplateRef fields
    std::set<std::string> assetsReported;            // asset files whose errors were listed already
    std::deque<std::string> files;                   // every file built, for Location (stable addresses)
    int depth = 0;                                   // objects being built, one inside the next (templates too)

    Session(World& w, Mode m) : world(w), mode(m) {}

    // The start is taken before the path is appended. With 10 characters stored already, a path of
    // 9 gives at = 10 and size = 9, and the next one starts at 19.
    Location place(const std::string* file, std::string_view path) {
        Location l{file, paths.size(), path.size()};
        paths += path;
        return l;
    }
    // The view holds until the next place(), which may reallocate the string. Copy it if it has to
    // live longer.
    std::string_view pathOf(const Location& l) const { return std::string_view(paths).substr(l.at, l.size); }

    void locate(const Object* object, Location l) {
        objects.emplace_back(object, l);
        indexStale_ = true;
    }
    void locate(const Component* component, Location l) {
        // The component an entry of a template copy overrides was built by the copy's own file a moment ago.
        for (auto it = components.rbegin(); it != components.rend(); ++it)
            if (it->component == component) {
                it->location = l;
                indexStale_ = true;
                return;
            }
    }
    /// The registered type of that name, or nullptr. A scene names a few types thousands of times: each is looked
    /// up in the registry's sorted map once.
    const ComponentTypeInfo* findType(const std::string& name) {
        auto it = types_.find(name);
        if (it == types_.end()) it = types_.emplace(name, registry::findType(name)).first;
        return it->second;
    }

    /// Where `o` was built, or nullptr. Only messages ask, so the index is made on demand.
    const Location* find(const Object* o) {
        if (indexStale_) {
            index_.clear();
            for (auto& [object, l] : objects) index_[object] = l;
            for (auto& b : components) index_[b.component] = b.location;
            indexStale_ = false;
        }
        auto it = index_.find(o);
        return it == index_.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, const ComponentTypeInfo*> types_;
    std::unordered_map<const Object*, Location> index_;
    bool indexStale_ = true;
};

// The members of a JSON object. Walking the map itself rather than items(), whose proxy makes an index string
// for every member: the loader walks every object of a file.
const json::object_t& members(const json& object) { return object.get_ref<const json::object_t&>(); }

// Looked up by the views that references are split into, without a string made for each.
struct IdHash {
    using is_transparent = void;
    // The standard guarantees that a string and a view of the same characters hash alike. Lookup
    // by view depends on that.
    std::size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
};
using Ids = std::unordered_map<std::string, GameObject*, IdHash, std::equal_to<>>;

class FileBuild final : public FieldContext {
public:
    // The file name goes into the session because locations made here are still read after a
    // nested build is gone.
    FileBuild(Session& session, std::string file) : s_(session), file_(&session.files.emplace_back(std::move(file))) {}

    // --- FieldContext ---
    void error(std::string message) override { s_.errors.push_back(LoadError{*file_, path(), std::move(message)}); }
    // Searches the ids of this file alone. An object inside a template copy is found here if an
    // override gave it an "id" in this file; otherwise the result is null.
    GameObject* objectById(std::string_view id) override {
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second;
    }
    int layerIndex(std::string_view name) override { return project().layerIndex(name); }
    bool templateExists(std::string_view name) override {
        // The qualifier is needed: this method hides the free function of the same name, and
        // without it the call would recurse.
        if (!engine::templateExists(name)) return false;
        s_.templatesReferenced.insert(std::string(name));
        return true;
    }
    Object* asset(std::string_view kind, std::string_view name) override {
        std::vector<LoadError> why;
        Object* o = findAsset(kind, name, &why);
        if (o) return o;
        std::string ref = std::string(kind) + ":" + std::string(name);
        // A single error without a path concerns the asset file as a whole and fits into one line
        // at the referring field. Otherwise the errors keep their own file and path and are added
        // separately.
        if (why.size() == 1 && why[0].path.empty()) {
            error("cannot load " + ref + ": " + why[0].text());
        } else {
            error("cannot load " + ref + " (errors in its file)");
            // insert() reports true the first time a reference is seen. Three fields naming the
            // same broken asset give three short errors here but one listing of what is wrong in
            // its file.
            if (s_.assetsReported.insert(ref).second) s_.errors.insert(s_.errors.end(), why.begin(), why.end());
        }
        return nullptr;
    }

    // --- phase 1: objects and components ---

    /// Builds the objects of a scene file ({"objects": [...]}).
    void buildScene(const json& scene) {
        if (beginScene(scene))
            while (buildNext()) {
            }
    }

    /// Starts a scene file: checks its keys and finds its list of objects (false, reported, when it has none).
    bool beginScene(const json& scene) {
        setPath("");
        if (!scene.is_object()) {
            error("expected a scene object {\"objects\": [...]}, got " + describeJson(scene));
            return false;
        }
        for (auto& [key, value] : scene.items()) {
            if (std::string_view k = key; k == "objects" || k == "comment") continue;
            Step step(*this, key);
            error("unknown key (a scene file has \"objects\")");
        }
        auto objects = scene.find("objects");
        if (objects == scene.end()) {
            error("a scene file needs \"objects\": [...]");
            return false;
        }
        Step step(*this, "objects");
        if (!objects->is_array()) {
            error("expected a list of objects, got " + describeJson(*objects));
            return false;
        }
        objects_ = &*objects;
        return true;
    }

    /// Builds the next piece of the scene begun: a root object with its children, or with deferChildren a root or
    /// one child of the root before it (then its overrides). False once every object is built.
    bool buildNext() {
        if (!deferred_.empty()) {
            buildDeferred();
            return true;
        }
        if (!objects_ || nextRoot_ >= objects_->size()) return false;
        setPath("/objects");
        Step item(*this, nextRoot_);
        if (GameObject* g = buildObject((*objects_)[nextRoot_], nullptr)) roots_.push_back(g);
        ++nextRoot_;
        return true;
    }

    /// A scene built a piece at a time (StagedScene): a root's children are pieces of their own, so that no piece is
    /// a whole tower field.
    bool deferChildren = false;

    /// Builds the one root object of a template file.
    GameObject* buildRoot(const json& root) {
        // Returns null just when the root is not a JSON object; other problems leave an object
        // behind and show up in the session's errors. Callers therefore have to look at both.
        setPath("");
        GameObject* g = buildObject(root, nullptr);
        if (g) roots_.push_back(g);
        return g;
    }

    // --- phase 2: fields (every object of the file exists now, so references resolve) ---
    void applyFields() {
        // Entries are applied in the order they were built. A nested template has already applied
        // its own by now, so if the template sets a field to 5 and the copy's entry sets it to 8,
        // the 8 is decoded last and stays.
        for (auto& p : pending_) {
            setPath(s_.pathOf(p.location));
            for (auto& [key, value] : members(*p.node)) {
                // "type" and "enabled" were used when the component was built, so they must not be
                // looked up as fields.
                if (std::string_view k = key; k == "type" || k == "enabled" || k == "comment") continue;
                Step step(*this, key);
                const FieldInfo* field = p.type->findField(key);
                if (!field) {
                    std::vector<std::string> names;
                    for (const FieldInfo* f : p.type->fields()) names.push_back(f->name);
                    error("unknown field \"" + key + "\" of " + p.type->name() + suggestion(key, names));
                    continue;
                }
                // A throwing decoder costs one field: the exception becomes an error at that
                // field's path and the loop goes on with the next.
                try {
                    field->decode(*p.component, value, *this);
                } catch (const std::exception& e) {
                    error(e.what());
                }
            }
        }
        pending_.clear();
    }

    const std::vector<GameObject*>& roots() const { return roots_; }
    const std::string& file() const { return *file_; }

    /// World roots made inactive while building, with the active flag the file gives them.
    struct Staged {
        GameObject* object;
        bool active;
    };
    // Filled for entries without a parent. Whoever finishes the build must either set these flags
    // or discard the roots, or they stay inactive in the world.
    std::vector<Staged> staged;

private:
    struct Pending {
        Component* component;
        const ComponentTypeInfo* type;
        // Points into the parsed file and is not a copy, so the JSON must outlive applyFields().
        const json* node;
        Location location;
    };

    // The keys of an object entry, found in one walk over it (null when absent).
    struct EntryKeys {
        const json* id = nullptr;
        const json* name = nullptr;
        const json* active = nullptr;
        const json* layer = nullptr;
        const json* tag = nullptr;
        const json* transform = nullptr;
        const json* components = nullptr;
        const json* children = nullptr;
        const json* templateRef = nullptr;
        const json* overrides = nullptr;

        // By length first: this runs for every key of every object entry.
        const json** slot(std::string_view key) {
            auto is = [&](std::string_view k, const json** s) { return key == k ? s : nullptr; };
            switch (key.size()) {
                case 2: return is("id", &id);
                case 3: return is("tag", &tag);
                case 4: return is("name", &name);
                case 5: return is("layer", &layer);
                case 6: return is("active", &active);
                case 8: return key[0] == 't' ? is("template", &templateRef) : is("children", &children);
                case 9: return key[0] == 't' ? is("transform", &transform) : is("overrides", &overrides);
                case 10: return is("components", &components);
                default: return nullptr;
            }
        }
    };

    enum class Entry { Object, Override };

    // One object being built inside another, for the depth limit.
    struct Nested {
        int& depth;
        explicit Nested(int& d) : depth(++d) {}
        ~Nested() { --depth; }
    };

    // Reports every key an entry of this kind may not have and hands back the values of the others.
    EntryKeys readKeys(const json& node, Entry kind) {
        static const std::vector<std::string> objectKeys = {"id",        "name",      "active",     "layer",
                                                            "tag",       "transform", "components", "children",
                                                            "template",  "overrides", "comment"};
        // An override changes an inner object of a copy: it cannot make it a copy of something else.
        static const std::vector<std::string> overrideKeys = {"id",        "name",       "active",   "layer",  "tag",
                                                              "transform", "components", "children", "comment"};
        EntryKeys found;
        for (auto& [key, value] : members(node)) {
            const json** slot = found.slot(key);
            bool known = slot ? kind == Entry::Object || (slot != &found.templateRef && slot != &found.overrides)
                              : std::string_view(key) == "comment";
            if (known) {
                if (slot) *slot = &value;
                continue;
            }
            const auto& keys = kind == Entry::Object ? objectKeys : overrideKeys;
            Step step(*this, key);
            error("unknown key \"" + key + "\" of " + (kind == Entry::Object ? "an object" : "an override") +
                  suggestion(key, keys));
        }
        return found;
    }

    // Returns true if the key held a usable value. When it is absent or of the wrong type, out is
    // left alone, so the caller's default stands.
    bool readBool(const json* value, const char* key, bool& out) {
        if (!value) return false;
        Step step(*this, key);
        if (!value->is_boolean()) {
            error("expected true or false, got " + describeJson(*value));
            return false;
        }
        out = value->get<bool>();
        return true;
    }

    GameObject* buildObject(const json& node, Transform* parent) {
        if (!node.is_object()) {
            error("expected an object, got " + describeJson(node));
            return nullptr;
        }
        // The build, and every later walk of the tree, recurses per level: a tree far deeper than any content
        // needs would overflow the stack instead of being reported.
        if (s_.depth >= kMaxObjectDepth) {
            error("objects nested more than " + std::to_string(kMaxObjectDepth) + " deep (children of children...)");
            return nullptr;
        }
        Nested nested(s_.depth);
        EntryKeys k = readKeys(node, Entry::Object);

        bool active = true;
        bool activeGiven = readBool(k.active, "active", active);
        GameObject* g = nullptr;
        bool instance = k.templateRef != nullptr;
        bool copied = false;
        Ids copyIds;
        if (instance) {
            bool templateActive = true;
            g = buildInstance(*k.templateRef, templateActive, copyIds);
            copied = g != nullptr;
            if (copied && !activeGiven) active = templateActive;
        }
        if (!g) {
            // Also the stand-in for a template that failed, so the rest of the entry is still checked.
            g = s_.world.createObject(k.id && k.id->is_string() ? k.id->get<std::string>() : "GameObject", parent);
        } else if (parent) {
            g->transform().setParent(parent, false);
        }
        if (parent) {
            g->setActive(active);  // under a staged (inactive) root: no hook runs
        } else {
            g->setActive(false);
            staged.push_back(Staged{g, active});
        }
        s_.locate(g, s_.place(file_, path()));
        if (deferChildren && !parent && k.children && k.children->is_array() && !k.children->empty()) {
            // The children are built by the next pieces, then the overrides: the order the recursion has.
            EntryKeys own = k;
            own.children = nullptr;
            applyKeys(own, g, instance);
            deferred_.push_back(Deferred{g, k.children, k.overrides, k.templateRef, instance, copied,
                                         std::move(copyIds), path()});
            return g;
        }
        applyKeys(k, g, instance);
        applyEntryOverrides(k.overrides, *g, instance, copied, copyIds, k.templateRef);
        return g;
    }

    void applyEntryOverrides(const json* overrides, GameObject& g, bool instance, bool copied, const Ids& copyIds,
                             const json* templateRef) {
        if (!overrides) return;
        Step step(*this, "overrides");
        if (!instance) {
            error("only a template copy has inner objects to override");
        } else if (copied) {  // else the template's errors are listed already
            applyOverrides(*overrides, g, copyIds, templateRef->get<std::string>());
        }
    }

    // A root whose children (and overrides) are still to be built, as buildObject would have built them.
    struct Deferred {
        GameObject* root;
        const json* children;
        const json* overrides;
        const json* templateRef;
        bool instance, copied;
        Ids copyIds;
        std::string path;
        std::size_t next = 0;
    };

    void buildDeferred() {
        Deferred& d = deferred_.front();
        setPath(d.path);
        if (d.next < d.children->size()) {
            Step step(*this, "children");
            Step item(*this, d.next);
            Nested inRoot(s_.depth);  // one level down, as inside the root's own build
            const json& child = (*d.children)[d.next++];
            buildObject(child, &d.root->transform());
            return;
        }
        applyEntryOverrides(d.overrides, *d.root, d.instance, d.copied, d.copyIds, d.templateRef);
        deferred_.pop_front();
    }

    // The keys an object entry shares with an override of a copy's child: everything but what makes the object.
    void applyKeys(const EntryKeys& k, GameObject* g, bool instance) {
        // A bad value is reported and that key skipped, while the keys after it are still handled.
        // One load can thus list several mistakes of the same entry.
        if (const json* id = k.id) {
            Step step(*this, "id");
            // The type test has to stay first, because get_ref() throws on a value that is not a
            // string.
            if (!id->is_string() || id->get_ref<const std::string&>().empty() ||
                id->get_ref<const std::string&>().find('/') != std::string::npos) {
                error("expected an id (a name without '/'), got " + describeJson(*id));
            } else if (auto [it, fresh] = ids_.emplace(id->get<std::string>(), g); !fresh) {
                // emplace() leaves the earlier entry in place, so references keep resolving to the
                // first object with this id while the rest of the file is checked.
                error("duplicate id \"" + id->get<std::string>() + "\" (first used at " +
                      firstUse(it->second) + ")");
            }
        }
        if (const json* name = k.name) {
            Step step(*this, "name");
            if (name->is_string()) {
                g->setName(name->get<std::string>());
            } else {
                error("expected a name, got " + describeJson(*name));
            }
        }
        // A layer is given by name or by number. The number is compared as 64 bits so that a huge
        // one is not cut down into the valid range: 4294967297 would typically become 1 as an int,
        // but here it is rejected.
        if (const json* layer = k.layer) {
            Step step(*this, "layer");
            if (layer->is_string()) {
                int index = project().layerIndex(layer->get_ref<const std::string&>());
                if (index < 0) {
                    std::vector<std::string> names;
                    // Layers without a name are left out, as an empty string is no use as a hint.
                    for (auto& n : project().layers)
                        if (!n.empty()) names.push_back(n);
                    error("unknown layer " + layer->dump() + suggestion(layer->get<std::string>(), names) +
                          " (layers are named in project.json)");
                } else {
                    g->setLayer(index);
                }
            } else if (layer->is_number_integer() && layer->get<std::int64_t>() >= 0 && layer->get<std::int64_t>() < 32) {
                g->setLayer(layer->get<int>());
            } else {
                error("expected a layer name or 0..31, got " + describeJson(*layer));
            }
        }
        if (const json* tag = k.tag) {
            Step step(*this, "tag");
            if (!tag->is_string()) {
                error("expected a tag, got " + describeJson(*tag));
            } else if (!project().hasTag(tag->get_ref<const std::string&>())) {
                error("unknown tag " + tag->dump() + suggestion(tag->get<std::string>(), project().tags) +
                      " (tags are listed in project.json)");
            } else {
                g->setTag(tag->get<std::string>());
            }
        }
        if (const json* t = k.transform) {
            Step step(*this, "transform");
            readTransform(*t, g->transform());
        }
        if (const json* list = k.components) {
            Step step(*this, "components");
            if (!list->is_array()) {
                error("expected a list of components, got " + describeJson(*list));
            } else {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    Step item(*this, i);
                    buildComponent((*list)[i], *g, instance);
                }
            }
        }
        if (const json* list = k.children) {
            Step step(*this, "children");
            if (!list->is_array()) {
                error("expected a list of objects, got " + describeJson(*list));
            } else {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    Step item(*this, i);
                    // The result can be dropped: the child hangs under this object already, and a
                    // null was reported inside.
                    buildObject((*list)[i], &g->transform());
                }
            }
        }
    }

    // "overrides": {"<id in the template>": {keys of an object entry}}: fields, components and children of the
    // copy's inner objects, so a copy differs from its template by a few lines. References in the values are this
    // file's; an override's "id" names the child in this file, so its references can reach it.
    void applyOverrides(const json& overrides, GameObject& root, const Ids& copyIds, const std::string& ref) {
        if (!overrides.is_object())
            return error("expected {\"<id in the template>\": {...}}, got " + describeJson(overrides));
        for (auto& [id, entry] : members(overrides)) {
            Step step(*this, id);
            auto target = copyIds.find(id);
            if (target == copyIds.end()) {
                std::vector<std::string> known;
                for (auto& [name, object] : copyIds)
                    if (object != &root) known.push_back(name);
                std::sort(known.begin(), known.end());
                std::string list;
                for (auto& k : known) list += (list.empty() ? "" : ", ") + k;
                error("no object with id \"" + id + "\" in " + ref + suggestion(id, known) +
                      (known.empty() ? " (it names none of its objects)" : " (its ids: " + list + ")"));
                continue;
            }
            if (target->second == &root) {
                error("\"" + id + "\" is the copy's root: set its keys on the entry itself");
                continue;
            }
            if (!entry.is_object()) {
                error("expected the keys to override, got " + describeJson(entry));
                continue;
            }
            EntryKeys k = readKeys(entry, Entry::Override);
            GameObject& child = *target->second;
            if (bool active = true; readBool(k.active, "active", active)) child.setActive(active);  // under a staged root
            applyKeys(k, &child, true);
        }
    }

    void readTransform(const json& t, Transform& transform) {
        if (!t.is_object()) return error("expected {\"position\", \"rotation\", \"scale\"}, got " + describeJson(t));
        for (auto& [key, value] : members(t)) {
            Step step(*this, key);
            std::string_view k = key;  // compared by length first, unlike a std::string against a char*
            if (k == "position") {
                Vec3 p = transform.localPosition();
                FieldCodec<Vec3>::decode(value, p, *this);
                transform.setLocalPosition(p);
            } else if (k == "rotation") {
                Quat r = transform.localRotation();
                FieldCodec<Quat>::decode(value, r, *this);
                transform.setLocalRotation(r);
            } else if (k == "scale") {
                Vec3 sc = transform.localScale();
                if (value.is_number()) {
                    float k = value.get<float>();
                    sc = Vec3(k);
                } else {
                    FieldCodec<Vec3>::decode(value, sc, *this);
                }
                // What divides by the scale later (the inverse of the world matrix, a collider's shape) breaks on 0.
                if (sc.x == 0.f || sc.y == 0.f || sc.z == 0.f)
                    error("a scale of 0 flattens the object and its colliders to nothing, got " + describeJson(value));
                transform.setLocalScale(sc);
            } else {
                error("unknown key \"" + key + "\" of a transform (position, rotation, scale)");
            }
        }
    }

    void buildComponent(const json& entry, GameObject& g, bool overrideExisting) {
        if (!entry.is_object()) return error("expected {\"type\": \"Name\", fields...}, got " + describeJson(entry));
        // One walk for both keys: the map's own find compares a whole key with memcmp at every node.
        const json* typeNode = nullptr;
        const json* enabledNode = nullptr;
        for (auto& [key, value] : members(entry)) {
            if (std::string_view k = key; k == "type") {
                typeNode = &value;
            } else if (k == "enabled") {
                enabledNode = &value;
            }
        }
        if (!typeNode) return error("a component needs \"type\"");
        const ComponentTypeInfo* type = nullptr;
        {
            Step typeStep(*this, "type");
            if (!typeNode->is_string()) return error("expected a component type name, got " + describeJson(*typeNode));
            const std::string& typeName = typeNode->get_ref<const std::string&>();
            if (typeName == "Transform") return error("the transform is set with the object's \"transform\" key");
            type = s_.findType(typeName);
            if (!type) {
                std::vector<std::string> names;
                for (auto* t : registry::allTypes()) names.push_back(t->name());
                return error("unknown component type \"" + typeName + "\"" + suggestion(typeName, names));
            }
        }

        Location location = s_.place(file_, path());
        bool enabled = true;
        bool enabledGiven = readBool(enabledNode, "enabled", enabled);
        Component* c = nullptr;
        if (overrideExisting) {
            // On a template copy, an entry of a type the root already has sets fields on that component.
            for (auto& existing : g.components())
                if (registry::typeOf(*existing) == type) {
                    c = existing.get();
                    break;
                }
        }
        if (!c) {
            if (!type->canCreate()) return error(type->name() + " is registered as a base type only and cannot be added");
            std::unique_ptr<Component> made = type->create();
            made->setEnabled(enabled);  // before attaching: no hook can run
            c = g.addComponent(std::move(made));
            s_.components.push_back(Session::Built{c, type, location});
        } else {
            if (enabledGiven) c->setEnabled(enabled);  // the object is inactive while building: this only sets the flag
            s_.locate(c, location);
        }
        pending_.push_back(Pending{c, type, &entry, location});
    }

    GameObject* buildInstance(const json& ref, bool& activeOut, Ids& copyIds);

    std::string firstUse(const GameObject* object) {
        const Location* l = s_.find(object);
        return l ? std::string(s_.pathOf(*l)) : "";
    }

    Session& s_;
    const std::string* file_;
    Ids ids_;
    std::vector<Pending> pending_;
    std::vector<GameObject*> roots_;
    const json* objects_ = nullptr;  // the list of the scene begun
    std::size_t nextRoot_ = 0;
    std::deque<Deferred> deferred_;
};

// Builds the template named by an object entry's "template" key as that entry's object. The copy's own ids and
// references stay inside it; the entry may then override its name, pose, fields, add children and override its
// inner objects by their ids.
GameObject* FileBuild::buildInstance(const json& ref, bool& activeOut, Ids& copyIds) {
    Step step(*this, "template");
    static constexpr std::string_view prefix = "template:";
    // The last test refuses "template:" with nothing behind it. From "template:door" the name
    // "door" remains.
    if (!ref.is_string() || !ref.get_ref<const std::string&>().starts_with(prefix) ||
        ref.get_ref<const std::string&>().size() == prefix.size()) {
        error("expected \"template:name\", got " + describeJson(ref));
        return nullptr;
    }
    std::string name = ref.get<std::string>().substr(prefix.size());
    // The stack holds the templates being built right now. If A contains B and B contains A, the
    // inner A is still on it and is refused. Two copies of A side by side are fine, because the
    // first is popped before the second starts.
    if (std::find(s_.templateStack.begin(), s_.templateStack.end(), name) != s_.templateStack.end()) {
        error("template \"" + name + "\" contains a copy of itself");
        return nullptr;
    }
    if (!engine::templateExists(name)) {
        error("dangling reference " + ref.get<std::string>() + ": no file templates/" + name + ".json");
        return nullptr;
    }
    std::vector<LoadError> why;
    const json* root = detail::templateJson(name, why);
    if (!root) {
        s_.errors.insert(s_.errors.end(), why.begin(), why.end());
        return nullptr;
    }
    s_.templateStack.push_back(name);
    FileBuild nested(s_, templateDisplayPath(name));
    GameObject* g = nested.buildRoot(*root);
    // Runs while the nested ids are still in place, so the template's references resolve inside
    // the template. It also comes before this file's fields, which lets the entry override them.
    nested.applyFields();
    s_.templateStack.pop_back();
    if (!g) return nullptr;
    // The ids can be moved out now that the nested fields are decoded; the caller needs them to
    // find the targets of its overrides.
    copyIds = std::move(nested.ids_);
    // The nested build staged its root; this build takes it over (and stages it again if it is a root here).
    activeOut = nested.staged.empty() ? true : nested.staged.front().active;
    // If g stayed in this list too, the template's flag could replace the entry's, or a discarded
    // build would destroy it twice.
    for (auto& st : nested.staged)
        if (st.object != g) staged.push_back(st);
    return g;
}

// Turns what validators report into errors with a file and a path. The caller sets the current
// component with at(); null stands for the file as a whole.
class Validation final : public ValidationContext {
public:
    Validation(Session& s, const FileBuild& top, bool isTemplate) : s_(s), top_(top), isTemplate_(isTemplate) {}

    void at(const Location* current) { here_ = current ? current : &topLocation_; }
    void error(std::string_view field, std::string message) override {
        s_.errors.push_back(LoadError{*here_->file, join(s_.pathOf(*here_), field), std::move(message)});
    }
    void errorAt(const Object& where, std::string_view field, std::string message) override {
        const Location* found = s_.find(&where);
        // An object that this session did not place has no location, so the error goes to the
        // component being validated.
        const Location& l = found ? *found : *here_;
        s_.errors.push_back(LoadError{*l.file, join(s_.pathOf(l), field), std::move(message)});
    }
    std::string locationOf(const Object& what) const override {
        const Location* l = s_.find(&what);
        return l ? *l->file + ": " + std::string(s_.pathOf(*l)) : "";
    }
    const std::string& file() const override { return top_.file(); }
    bool isTemplate() const override { return isTemplate_; }
    const std::vector<GameObject*>& roots() const override { return top_.roots(); }

private:
    static std::string join(std::string_view base, std::string_view field) {
        // Base "a/b" with field "speed" gives "a/b/speed". A field that brings its own slash does
        // not get a second one, and an empty field means the base itself.
        std::string path(base);
        if (field.empty()) return path;
        return path + (field.front() == '/' ? "" : "/") + std::string(field);
    }
    Session& s_;
    const FileBuild& top_;
    bool isTemplate_;
    // Size 0 makes the path empty, so the error names just the file. It reads top_, so it must
    // stay declared after it.
    Location topLocation_{&top_.file()};
    const Location* here_ = &topLocation_;
};

// Runs even if the build has errors, so one report covers both. Components are validated in build
// order, then the scene rules run, the registered ones before those passed in. Templates stop
// after the components, as the rules are meant for whole scenes.
void runValidators(Session& s, const FileBuild& top, bool isTemplate, const std::vector<SceneRule>& moreRules = {}) {
    Validation v(s, top, isTemplate);
    for (auto& built : s.components) {
        v.at(&built.location);
        try {
            built.type->validate(*built.component, v);
        } catch (const std::exception& e) {
            // An exception ends one validator and not the run; it becomes an error at that
            // component.
            v.error("", std::string("validation failed: ") + e.what());
        }
    }
    if (isTemplate) return;
    v.at(nullptr);
    // as_const gives both addresses the same type, without which the braced list would not
    // compile.
    for (const std::vector<SceneRule>* rules : {&std::as_const(sceneValidators()), &moreRules})
        for (auto& rule : *rules) {
            try {
                rule(v);
            } catch (const std::exception& e) {
                v.error("", std::string("validation failed: ") + e.what());
            }
        }
}

// Nothing of a failed build may ever run: its roots stay inactive and are destroyed at the end of the frame.
void discard(Session& s, const FileBuild& build) {
    // Last first, as the world destroys a whole scene (each root is then found at the end of its list).
    for (auto it = build.staged.rbegin(); it != build.staged.rend(); ++it) s.world.destroy(*it->object);
}

void addRegistryProblems(std::vector<LoadError>& errors, const std::string& file) {
    for (auto& p : registry::problems()) errors.push_back(LoadError{file, "", "field registry: " + p});
}

// Templates referred to by the scene (and by those templates, and so on) must be sound too: a broken one would
// otherwise fail only when the game first makes a copy, in the middle of play.
void checkReferencedTemplates(Session& s) {
    std::vector<std::string> work(s.templatesReferenced.begin(), s.templatesReferenced.end());
    // A name is queued once, when it first enters this set. Templates that refer to each other
    // therefore do not keep the loop going: after A and B have been checked, neither is added
    // again.
    std::set<std::string> seen(work.begin(), work.end());
    while (!work.empty()) {
        std::string name = work.back();
        work.pop_back();
        const auto& errors = checkTemplate(name);
        s.errors.insert(s.errors.end(), errors.begin(), errors.end());
        for (auto& ref : detail::templateReferences(name))
            if (seen.insert(ref).second) work.push_back(ref);
    }
}

// A scene's checks once its fields are set: the validators, then the templates it refers to.
void checkScene(Session& s, const FileBuild& build, Mode mode, const std::vector<SceneRule>& moreRules = {}) {
    runValidators(s, build, false, moreRules);
    if (mode == Mode::Play && s.errors.empty()) checkReferencedTemplates(s);
}

// A checked scene's end: nothing of it when it has errors, else its roots as the file has them, their components
// created and enabled at the end of the load's batch.
std::vector<GameObject*> finishScene(Session& s, FileBuild& build, Mode mode, std::vector<LoadError>* errorsOut) {
    if (errorsOut) *errorsOut = s.errors;
    if (!s.errors.empty() || mode == Mode::Check) {
        discard(s, build);
        if (mode == Mode::Play) throw LoadFailure(std::move(s.errors));
        return {};
    }
    for (auto& st : build.staged) st.object->setActive(st.active);
    return build.roots();
}

std::vector<GameObject*> buildScene(World& world, const json& scene, const std::string& display, Mode mode,
                                    std::vector<LoadError>* errorsOut, const std::vector<SceneRule>& moreRules = {}) {
    Session s(world, mode);
    World::Batch batch(world);
    FileBuild build(s, display);
    build.buildScene(scene);
    build.applyFields();
    checkScene(s, build, mode, moreRules);
    return finishScene(s, build, mode, errorsOut);
}

}  // namespace

// --- a scene staged a piece at a time ---

struct StagedScene::Impl {
    Impl(World& w, json j, std::string display)
        : world(w), scene(std::move(j)), session(w, Mode::Play), build(session, std::move(display)) {
        build.deferChildren = true;
    }
    World& world;
    json scene;  // the build points into it until the end
    Session session;
    FileBuild build;
    bool begun = false, fieldsSet = false, checked = false, loaded = false;
    std::vector<Ref<GameObject>> roots;  // the staged roots, to destroy if the scene is never loaded
};

StagedScene::StagedScene(World& world, json scene, std::string display)
    : impl_(std::make_unique<Impl>(world, std::move(scene), std::move(display))) {}

StagedScene::~StagedScene() {
    if (impl_->loaded) return;
    for (auto& ref : impl_->roots)
        if (GameObject* g = ref.get()) impl_->world.destroy(*g);
}

bool StagedScene::buildNext() {
    Impl& m = *impl_;
    if (m.loaded || m.checked) return false;
    World::Staging staging(m.world);
    const std::size_t known = m.build.staged.size();
    if (!m.begun) {
        m.begun = true;
        m.build.beginScene(m.scene);
    } else if (m.fieldsSet) {
        m.checked = true;
        checkScene(m.session, m.build, Mode::Play);
    } else if (!m.build.buildNext()) {
        m.fieldsSet = true;
        m.build.applyFields();  // every object is there now, as references need
    }
    for (std::size_t i = known; i < m.build.staged.size(); ++i) m.roots.emplace_back(m.build.staged[i].object);
    return true;
}

std::vector<GameObject*> StagedScene::load() {
    Impl& m = *impl_;
    while (buildNext()) {
    }
    m.loaded = true;
    World::Batch batch(m.world);
    m.world.adoptStaged();
    return finishScene(m.session, m.build, Mode::Play, nullptr);
}

// --- public ---

std::vector<GameObject*> loadSceneJson(World& world, const json& scene, const std::string& display) {
    // Problems in the registry would make field errors misleading, so the load is refused before
    // an object is created.
    if (!registry::problems().empty()) {
        std::vector<LoadError> errors;
        addRegistryProblems(errors, display);
        throw LoadFailure(std::move(errors));
    }
    return buildScene(world, scene, display, Mode::Play, nullptr);
}

// file is what gets opened, while display is the name that error messages carry.
std::vector<GameObject*> loadSceneFile(World& world, const std::filesystem::path& file, const std::string& display) {
    std::vector<LoadError> errors;
    auto json = readJsonFile(file, display, errors);
    if (!errors.empty()) throw LoadFailure(std::move(errors));
    return loadSceneJson(world, *json, display);
}

std::filesystem::path sceneFilePath(const std::string& name) {
    // A scene name is a single path part: "level1" gives scenes/level1.json, relative to the
    // content folder. An empty name or one with a slash of either kind throws.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        throw LoadFailure({LoadError{contentDisplayPath("scenes"), "", "bad scene name \"" + name + "\""}});
    return std::filesystem::path("scenes") / (name + ".json");
}

std::vector<GameObject*> loadSceneByName(World& world, const std::string& name) {
    std::filesystem::path relative = sceneFilePath(name);
    std::filesystem::path file = contentDir() / relative;
    if (SceneStaging* staging = world.findService<SceneStaging>())
        if (auto staged = staging->load(file)) return std::move(*staged);
    if (auto ahead = takePrefetchedScene(file)) {
        if (!ahead->errors.empty() || !ahead->json) throw LoadFailure(std::move(ahead->errors));
        return loadSceneJson(world, *ahead->json, contentDisplayPath(relative));
    }
    return loadSceneFile(world, file, contentDisplayPath(relative));
}

void useSceneFiles(World& world) {
    world.service<SceneStaging>();  // builds the scenes read ahead
    world.setSceneLoader([](World& w, const std::string& name) { loadSceneByName(w, name); });
}

std::vector<LoadError> checkSceneJson(const json& scene, const std::string& display,
                                      const std::vector<SceneRule>& moreRules) {
    std::vector<LoadError> errors;
    {
        // The scene is really built, but in a World of its own that ends with this block, so the
        // game's world is not touched. The errors are copied out before that.
        World scratch;
        buildScene(scratch, scene, display, Mode::Check, &errors, moreRules);
    }
    return errors;
}

std::vector<LoadError> checkSceneFile(const std::filesystem::path& file, const std::string& display,
                                      const std::vector<SceneRule>& moreRules) {
    std::vector<LoadError> errors;
    auto json = readJsonFile(file, display, errors);
    // A file that cannot be parsed is reported through the returned list, not by a throw as in
    // loadSceneFile().
    if (!json) return errors;
    auto more = checkSceneJson(*json, display, moreRules);
    errors.insert(errors.end(), more.begin(), more.end());
    return errors;
}

// The rule applies to scene loads and scene checks from now on, not to templates.
void addSceneValidator(SceneRule rule) { sceneValidators().push_back(std::move(rule)); }

namespace detail {

// Builds one copy and returns its root, or throws LoadFailure after discarding what was made. With
// validate false the component validators are skipped, but errors from building and decoding still
// fail the copy.
GameObject* buildTemplateCopy(World& world, const std::string& name, const json& root, const Vec3* position,
                              const Quat* rotation, Transform* parent, bool validate) {
    Session s(world, Mode::Play);
    World::Batch batch(world);
    FileBuild build(s, templateDisplayPath(name));
    // With its own name on the stack, a template that contains itself is caught at the first inner
    // entry.
    s.templateStack.push_back(name);
    GameObject* g = build.buildRoot(root);
    build.applyFields();
    if (validate) runValidators(s, build, true);
    if (!s.errors.empty() || !g) {
        discard(s, build);
        // Keeps the exception from carrying an empty list when there is no object and no reason
        // was recorded.
        if (s.errors.empty()) s.errors.push_back(LoadError{build.file(), "", "the template builds nothing"});
        throw LoadFailure(std::move(s.errors));
    }
    bool active = build.staged.empty() ? true : build.staged.front().active;
    if (parent) g->transform().setParent(parent, false);
    // The pose is applied when both parts are given; with one of them missing, the copy keeps the
    // pose from its file. Parent and pose come before activation, so hooks that run then see the
    // final placement.
    if (position && rotation) g->transform().setPositionAndRotation(*position, *rotation);
    // Whatever the copy's active flag, everything else staged (nothing, for a template) comes up with it.
    for (auto& st : build.staged)
        if (st.object != g) st.object->setActive(st.active);
    g->setActive(active);
    return g;
}

std::vector<LoadError> checkTemplateJson(const std::string& name, const json& root,
                                         std::vector<std::string>& referencedTemplates) {
    std::vector<LoadError> errors;
    {
        // Declared first so that it is destroyed last: the session, the batch and the build all
        // refer to it.
        World scratch;
        Session s(scratch, Mode::Check);
        World::Batch batch(scratch);
        FileBuild build(s, templateDisplayPath(name));
        s.templateStack.push_back(name);
        // The result is not needed, because a root that builds nothing has already left an error
        // in the session.
        build.buildRoot(root);
        build.applyFields();
        runValidators(s, build, true);
        discard(s, build);
        errors = std::move(s.errors);
        // Replaces what the caller's list held with the sorted names that fields refer to.
        // Templates copied in place are not among them unless a field names them too; those were
        // built as part of this one.
        referencedTemplates.assign(s.templatesReferenced.begin(), s.templatesReferenced.end());
    }
    return errors;
}

}  // namespace detail

}  // namespace engine
