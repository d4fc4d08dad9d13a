// The small value types component headers use for scene data (template references, button bindings, layer
// masks) and the registration types a component's describe() is declared with. Light on purpose: headers include
// this; only the .cpp that defines describe() includes engine/data/registry.h.
#pragma once

#include <string>
#include <utility>
#include <variant>

#include "engine/data/layer_mask.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"

namespace engine {

template <class T>
class ComponentType;
template <class E>
class EnumType;
class ValidationContext;
struct MethodInfo;

/// Names a template (content/templates/<name>.json). JSON: "template:name", or null for none.
/// Copies are made with engine::instantiate (engine/data/template.h).
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    explicit operator bool() const { return !name_.empty(); }
    bool operator==(const TemplateRef&) const = default;

private:
    std::string name_;
};

/// The optional argument a bound method takes (none, bool, int, float or string).
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;

/// A button binding: a method registered on a component type, called on one target.
/// JSON: {"target": "@gate/UpgradeManager", "method": "UpgradeBomb"}, optionally "argument": <value> for a method
/// taking one. The target "@id" (no type) binds the object itself, whose only method is "SetActive" (bool).
class MethodBinding {
public:
    MethodBinding() = default;
    MethodBinding(Ref<Object> target, const MethodInfo* method, MethodArgument argument = {})
        : target_(target), method_(method), argument_(std::move(argument)) {}

    /// Calls the method; does nothing when the binding is empty or its target was destroyed.
    void invoke() const;
    /// A method is bound and its target is alive.
    bool valid() const { return method_ && target_; }
    Object* target() const { return target_.get(); }
    /// The bound method's name ("" when empty).
    const std::string& methodName() const;
    const MethodArgument& argument() const { return argument_; }

private:
    Ref<Object> target_;
    const MethodInfo* method_ = nullptr;
    MethodArgument argument_;
};

}  // namespace engine
