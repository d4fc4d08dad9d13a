// Project settings from content/project.json: layer names (0..31), which layers collide, the tags, the scenes in
// playing order and the first scene. A plain struct so physics and the loader can read it without knowing files.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/data/load_error.h"

namespace engine {

struct ProjectSettings {
    static constexpr int kLayerCount = 32;

    /// Layer names by index; "" for an unnamed layer. Layer 0 is "Default" unless renamed.
    std::array<std::string, kLayerCount> layers{};
    /// Bit j of collisionMasks[i]: layers i and j collide (kept symmetric). Everything collides by default.
    std::array<std::uint32_t, kLayerCount> collisionMasks{};
    /// Tags objects may carry; "Untagged" is always among them. Set through setTags.
    std::vector<std::string> tags;
    /// Scene names (files content/scenes/<name>.json), in playing order.
    std::vector<std::string> scenes;
    /// The scene the game opens with ("" when the project names none: the first of `scenes`).
    std::string firstScene;

    ProjectSettings();

    /// Index of a named layer, or -1.
    int layerIndex(std::string_view name) const;
    /// Name of a layer ("" when unnamed or out of range).
    const std::string& layerName(int layer) const;
    /// Whether colliders on layers a and b touch each other (false for an index out of 0..31).
    bool layersCollide(int a, int b) const;
    /// The layers layer `layer` collides with, as a bit mask (0 for an index out of range).
    std::uint32_t collisionMask(int layer) const;
    void setLayersCollide(int a, int b, bool collide);
    bool hasTag(std::string_view tag) const;
    void setTags(std::vector<std::string> names);
    /// firstScene, or the first listed scene, or "".
    const std::string& startScene() const;

private:
    // The tags again, for hasTag: every tagged object of every scene asks.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_set<std::string, NameHash, std::equal_to<>> tagSet_;
};

/// Reads the settings from project.json's content; problems are appended to `errors` naming `displayFile`
/// and their JSON path, and the setting concerned keeps its default.
ProjectSettings parseProject(const nlohmann::json& json, const std::string& displayFile,
                             std::vector<LoadError>& errors);

/// The settings of the content folder in use (its project.json is read when the folder is opened; until then
/// the default folder's). Valid until the next openContent / setProject.
const ProjectSettings& project();
/// Replaces the settings in use (tests; openContent does this from project.json).
void setProject(ProjectSettings settings);

}  // namespace engine
