// A live view of one registered field of one component, for tools that look into a running game (the developer
// inspector): simple values by pointer, so they are edited in place; an enum by its value with a setter; anything
// else (references, lists, templates, bindings) as read-only text. The registry builds one per field
// (FieldInfo::view).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/math.h"

namespace engine {

class EnumTypeInfo;

struct FieldView {
    using Simple = std::variant<std::monostate, bool*, int*, float*, double*, std::string*, Vec2*, Vec3*, Vec4*,
                                Quat*>;
    /// The member itself when it is a simple value; monostate otherwise.
    Simple value;
    /// For an enum field: its registered value names (nullptr if the enum is not registered), value and setter.
    const EnumTypeInfo* enumType = nullptr;
    std::int64_t enumValue = 0;
    std::function<void(std::int64_t)> setEnum;
    /// Any other value as text ("Miner", "template:bomb", "[1, 2, 3]"); empty for a type with no text form.
    std::string text;

    bool editable() const { return value.index() != 0 || static_cast<bool>(setEnum); }
};

namespace detail {
/// "Name" of an object, "Type on Name" of a component, "asset" of anything else; "none" for nullptr.
std::string targetText(const Object* target);
std::string layerMaskText(LayerMask mask);
/// The enum value's registered name, else its number.
std::string enumText(const EnumTypeInfo* type, std::int64_t value);
std::string numberText(double value);

template <class M>
constexpr bool kSimpleField = std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, float> ||
                              std::is_same_v<M, double> || std::is_same_v<M, std::string> ||
                              std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4> ||
                              std::is_same_v<M, Quat>;

template <class>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

/// A value of a field type as text; "" for a type it does not know.
template <class M>
std::string fieldText(const M& value) {
    if constexpr (std::is_same_v<M, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_arithmetic_v<M>) {
        return numberText(static_cast<double>(value));
    } else if constexpr (std::is_same_v<M, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<M>) {
        return enumText(EnumType<M>::registered(), static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<M, Vec2> || std::is_same_v<M, Vec3> || std::is_same_v<M, Vec4>) {
        std::string text = "(";
        for (int i = 0; i < M::length(); ++i) text += (i ? ", " : "") + numberText(value[i]);
        return text + ")";
    } else if constexpr (IsRef<M>::value) {
        return targetText(value.get());
    } else if constexpr (std::is_same_v<M, TemplateRef>) {
        return value.empty() ? "none" : "template:" + value.name();
    } else if constexpr (std::is_same_v<M, LayerMask>) {
        return layerMaskText(value);
    } else if constexpr (std::is_same_v<M, MethodBinding>) {
        return value.methodName().empty() ? "none" : value.methodName() + " on " + targetText(value.target());
    } else if constexpr (IsList<M>::value) {
        // Long lists are cut: the view is for reading at a glance.
        constexpr std::size_t kShown = 8;
        std::string text = "[";
        for (std::size_t i = 0; i < value.size() && i < kShown; ++i) text += (i ? ", " : "") + fieldText(value[i]);
        if (value.size() > kShown) text += ", … " + std::to_string(value.size()) + " in all";
        return text + "]";
    } else {
        return {};
    }
}

template <class M>
FieldView viewField(M& member) {
    FieldView view;
    if constexpr (kSimpleField<M>) {
        view.value = &member;
    } else if constexpr (std::is_enum_v<M>) {
        // EnumType<M> derives from EnumTypeInfo; it is complete wherever a field of M is registered.
        view.enumType = EnumType<M>::registered();
        view.enumValue = static_cast<std::int64_t>(member);
        view.setEnum = [&member](std::int64_t v) { member = static_cast<M>(v); };
    }
    if constexpr (!kSimpleField<M>) view.text = fieldText(member);
    return view;
}
}  // namespace detail

}  // namespace engine
