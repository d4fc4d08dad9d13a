// Assets: shared, named objects (materials, clips, meshes...) designated in scene data as "kind:name".
// Each module registers its kinds with a loader; an asset is loaded on first use from
// content/<folder>/<name>.json (or made in code) and kept for the process (until openContent switches folders).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/data/load_error.h"
#include "engine/object/object.h"

namespace engine {

/// What a loader gets: which asset, its file and parsed JSON, and where to report problems.
struct AssetRequest {
    std::string kind;
    std::string name;
    std::filesystem::path file;  ///< content/<folder>/<name>.json
    std::string displayFile;     ///< the same as messages show it
    const nlohmann::json* json;  ///< the parsed file, or nullptr when there is no such file
    std::vector<LoadError>* errors;

    /// Reports a problem at `jsonPath` of the asset's file ("/color/2").
    void error(std::string jsonPath, std::string message) const {
        errors->push_back(LoadError{displayFile, std::move(jsonPath), std::move(message)});
    }
};

/// Builds the asset, or returns nullptr after reporting why (nullptr without a report when json is null means
/// "no such asset").
using AssetLoader = std::function<std::unique_ptr<Object>(const AssetRequest&)>;

struct AssetKind {
    std::string name;    ///< "material"
    std::string folder;  ///< "materials" (under the content folder)
    std::type_index type;
    AssetLoader load;
};

/// Registers a kind (false, with a message on stderr, when the name is taken by another kind; registering the
/// same kind again does nothing).
bool registerAssetKind(AssetKind kind);

/// Registers a kind whose assets are T (from a register list, engine/register_types.cpp):
///   engine::registerAssetKind<Material>("material", "materials", Material::loadAsset);
template <class T>
bool registerAssetKind(std::string name, std::string folder,
                       std::function<std::unique_ptr<T>(const AssetRequest&)> loader) {
    return registerAssetKind(AssetKind{std::move(name), std::move(folder), typeid(T),
                                       [loader = std::move(loader)](const AssetRequest& r) {
                                           return std::unique_ptr<Object>(loader(r));
                                       }});
}

const AssetKind* findAssetKind(std::string_view kind);
/// The kind whose assets are of this C++ type, or nullptr.
const AssetKind* findAssetKind(std::type_index type);
std::vector<const AssetKind*> allAssetKinds();

/// The asset kind:name, loaded on first use. On failure returns nullptr and, if `errors` is given, appends why
/// (the same errors every time until the cache is dropped).
Object* findAsset(std::string_view kind, std::string_view name, std::vector<LoadError>* errors = nullptr);
/// Typed form; throws LoadFailure when the asset cannot be had or is not a T.
template <class T>
T* asset(std::string_view kind, std::string_view name) {
    std::vector<LoadError> errors;
    Object* o = findAsset(kind, name, &errors);
    T* t = dynamic_cast<T*>(o);
    if (!t && errors.empty())
        errors.push_back(LoadError{std::string(kind) + ":" + std::string(name), "", "is not of the expected type"});
    if (!t) throw LoadFailure(std::move(errors));
    return t;
}
/// Adds an asset made in code (replacing a cached one of the same kind and name; refs to that one go null).
Object* addAsset(std::string_view kind, std::string_view name, std::unique_ptr<Object> asset);
/// The names of the asset files of a kind (content/<folder>/*.json, sorted), for --check.
std::vector<std::string> assetFileNames(std::string_view kind);
/// Drops every cached asset (their refs go null); done by openContent.
void clearAssets();

}  // namespace engine
