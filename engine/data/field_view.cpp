/*
 * Turns object targets, layer masks, enum values and numbers into the short text that fieldText
 * puts in a FieldView.
 */
#include "engine/data/field_view.h"

#include <cmath>
#include <cstdio>

#include "engine/data/registry.h"
#include "engine/object/game_object.h"

namespace engine::detail {

std::string targetText(const Object* target) {
    if (!target) return "none";
    // The dynamic type decides: an object gives its name, a component its type and owner, and what
    // is neither is called an asset.
    if (auto* object = dynamic_cast<const GameObject*>(target)) return object->name();
    if (auto* component = dynamic_cast<const Component*>(target))
        return registry::unqualified(typeNameOf(*component)) + " on " + component->gameObject().name();
    return "asset";
}

std::string layerMaskText(LayerMask mask) {
    // Tested first, or a full mask would be spelled out as 32 entries. A mask of bits 0 and 3 with
    // only layer 0 named gives "Default, 3".
    if (mask == LayerMask::all()) return "every layer";
    std::string text;
    for (int layer = 0; layer < 32; ++layer) {
        if (!mask.contains(layer)) continue;
        std::string name = LayerMask::layerToName(layer);
        text += (text.empty() ? "" : ", ") + (name.empty() ? std::to_string(layer) : name);
    }
    return text.empty() ? "no layer" : text;
}

std::string enumText(const EnumTypeInfo* type, std::int64_t value) {
    if (type)
        if (const EnumTypeInfo::Value* v = type->find(value)) return v->name;
    return std::to_string(value);
}

// The 1e15 limit keeps the cast within long long. So 3.0 gives "3", 2.34567 gives "2.346", and
// infinity is left to snprintf.
std::string numberText(double value) {
    // Whole numbers without a fraction, others to a few significant digits.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

}  // namespace engine::detail
