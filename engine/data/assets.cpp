/*
 * Turns named content files into objects through registered kinds and keeps each result, loaded or
 * failed, in one process-wide cache. findAsset() fills the cache on the first request for a kind
 * and name and answers later ones from it, while addAsset() puts a ready-made object there
 * directly. Clearing the cache leaves the kinds registered, so assets can be loaded again on
 * demand.
 */
#include "engine/data/assets.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/data/content.h"

namespace engine {
namespace {

struct CachedAsset {
    std::unique_ptr<Object> object;
    std::vector<LoadError> errors;  // why it could not be loaded (kept so every later request says the same)
};

struct AssetState {
    std::vector<std::unique_ptr<AssetKind>> kinds;
    std::map<std::string, CachedAsset, std::less<>> cache;  // "kind:name"
    bool listening = false;
};

AssetState& assetState() {
    // Never destroyed: assets are Objects, and at exit the object table they unregister from may be gone already.
    static AssetState& s = *new AssetState;
    // The flag is set before the callback is handed over, so coming back here through
    // clearAssets() cannot register it twice.
    if (!s.listening) {
        s.listening = true;
        onContentOpened([] { clearAssets(); });
    }
    return s;
}

std::string key(std::string_view kind, std::string_view name) {
    return std::string(kind) + ":" + std::string(name);
}

}  // namespace

bool registerAssetKind(AssetKind kind) {
    auto& s = assetState();
    for (auto& k : s.kinds) {
        if (k->name != kind.name) continue;
        // The loader is not compared: a repeat with the same type and folder keeps the loader
        // registered first.
        if (k->type == kind.type && k->folder == kind.folder) return true;  // the same kind again: nothing to do
        std::fprintf(stderr, "assets: kind \"%s\" registered twice\n", kind.name.c_str());
        return false;
    }
    // Each kind has its own allocation, so pointers given out by findAssetKind() stay valid when
    // the vector grows.
    s.kinds.push_back(std::make_unique<AssetKind>(std::move(kind)));
    return true;
}

const AssetKind* findAssetKind(std::string_view kind) {
    for (auto& k : assetState().kinds)
        if (k->name == kind) return k.get();
    return nullptr;
}

const AssetKind* findAssetKind(std::type_index type) {
    for (auto& k : assetState().kinds)
        if (k->type == type) return k.get();
    return nullptr;
}

std::vector<const AssetKind*> allAssetKinds() {
    std::vector<const AssetKind*> out;
    for (auto& k : assetState().kinds) out.push_back(k.get());
    return out;
}

Object* findAsset(std::string_view kind, std::string_view name, std::vector<LoadError>* errors) {
    auto& s = assetState();
    std::string k = key(kind, name);
    auto it = s.cache.find(k);
    if (it == s.cache.end()) {
        CachedAsset entry;
        const AssetKind* assetKind = findAssetKind(kind);
        if (!assetKind) {
            std::string known;
            for (auto& x : s.kinds) known += (known.empty() ? "" : ", ") + x->name;
            entry.errors.push_back(LoadError{k, "", "unknown asset kind \"" + std::string(kind) + "\"" +
                                                        (known.empty() ? "" : " (known: " + known + ")")});
        } else if (!isContentFileName(name)) {
            entry.errors.push_back(LoadError{k, "", "an asset name is a file name, without path steps"});
        } else {
            // With folder "sounds" and name "coin" this gives sounds/coin.json under the content
            // directory.
            std::filesystem::path relative = std::filesystem::path(assetKind->folder) / (std::string(name) + ".json");
            // The request points at this entry's error list and at the local json below, so a
            // loader must not keep it after returning.
            AssetRequest request{std::string(kind), std::string(name), contentDir() / relative,
                                 contentDisplayPath(relative), nullptr, &entry.errors};
            std::optional<nlohmann::json> json;
            // A missing file is no error yet: the loader still runs, with a null json, and may
            // build the asset some other way. Only a null result without errors becomes "no such
            // asset".
            if (std::filesystem::exists(request.file)) {
                json = readJsonFile(request.file, request.displayFile, entry.errors);
                request.json = json ? &*json : nullptr;
            }
            if (entry.errors.empty()) {
                try {
                    entry.object = assetKind->load(request);
                } catch (const std::exception& e) {
                    entry.errors.push_back(LoadError{request.displayFile, "", e.what()});
                    entry.object.reset();
                }
            }
            if (!entry.object && entry.errors.empty())
                entry.errors.push_back(LoadError{request.displayFile, "", "no such asset (" + k + ")"});
            // One reported error is enough to discard the object, even if the loader returned one.
            if (!entry.errors.empty()) entry.object.reset();
        }
        // Stored only after loading, so the loader may itself look up other assets and change the
        // map meanwhile.
        it = s.cache.emplace(std::move(k), std::move(entry)).first;
    }
    // Errors are appended, so a caller can gather those of several lookups in one list.
    if (!it->second.object && errors) errors->insert(errors->end(), it->second.errors.begin(), it->second.errors.end());
    return it->second.object.get();
}

Object* addAsset(std::string_view kind, std::string_view name, std::unique_ptr<Object> asset) {
    // An existing entry is overwritten: its old object is destroyed and a remembered failure
    // forgotten.
    auto& entry = assetState().cache[key(kind, name)];
    entry.errors.clear();
    entry.object = std::move(asset);
    return entry.object.get();
}

std::vector<std::string> assetFileNames(std::string_view kind) {
    std::vector<std::string> out;
    const AssetKind* k = findAssetKind(kind);
    if (!k) return out;
    std::error_code ec;
    std::filesystem::path folder = contentDir() / k->folder;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

void clearAssets() { assetState().cache.clear(); }

namespace detail {
std::string componentTypeName(const std::type_info& type);
std::string assetKindName(const std::type_info& type) {
    if (const AssetKind* k = findAssetKind(std::type_index(type))) return k->name;
    return "asset";
}
}  // namespace detail

}  // namespace engine
