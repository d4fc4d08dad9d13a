/*
 * Reads a component's settings straight from template JSON, without making a copy of the template,
 * and uses that lookup to check pool templates during validation.
 */
#include "game/resources/pooled_drop.h"

#include <nlohmann/json.hpp>

#include "engine/data/load_error.h"
#include "engine/data/registry.h"
#include "engine/data/template.h"

namespace game {

const nlohmann::json* TemplateComponentJson(const engine::TemplateRef& prefab, std::string_view component) {
    std::string name = prefab.name();
    // A template may be a copy of another with its own fields on top: the nearest declaration wins.
    for (int depth = 0; depth < 8 && !name.empty(); ++depth) {
        std::vector<engine::LoadError> errors;
        // Load errors are collected only to satisfy the call; the caller just gets nullptr.
        const nlohmann::json* root = engine::detail::templateJson(name, errors);
        if (!root || !root->is_object()) return nullptr;
        if (auto it = root->find("components"); it != root->end() && it->is_array())
            for (const nlohmann::json& c : *it)
                if (c.is_object() && c.value("type", "") == component) return &c;
        auto base = root->find("template");
        if (base == root->end() || !base->is_string()) return nullptr;
        std::string ref = base->get<std::string>();
        // The prefix is 9 characters long, so "template:gem" becomes "gem". A reference without it
        // leaves the name empty, which ends the loop.
        name = ref.rfind("template:", 0) == 0 ? ref.substr(9) : std::string();
    }
    // Reached on such an empty name or after eight templates without a match; the limit also stops
    // templates that copy each other in a circle.
    return nullptr;
}

void CheckPoolTemplate(const engine::TemplateRef& prefab, std::string_view component, std::string_view field,
                       engine::ValidationContext& v) {
    if (!prefab) {
        v.error(field, "the pool needs its template");
        return;
    }
    if (!engine::templateExists(prefab.name())) return;  // the reference check reports a missing file
    if (!TemplateComponentJson(prefab, component))
        v.error(field, "template:" + prefab.name() + " has no " + std::string(component) + " on its root object");
}

}  // namespace game
