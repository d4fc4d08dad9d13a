// The field registry: each component type describes, once, its fields, the void methods buttons may call and the
// rules a load must satisfy, in a static member defined in its .cpp; the register lists (engine/register_types.cpp,
// game/register_types.cpp) add the types in order. The scene loader, the validator and the tools read it; nothing
// here knows any particular module. Enums used as fields describe their value names the same way.
//
//   // player.h:   static void describe(engine::ComponentType<Player>& type);
//   void Player::describe(engine::ComponentType<Player>& type) {
//       STACKMINE_FIELD(type, _moveSpeed);          // the JSON name is the member's, less a trailing '_'
//       STACKMINE_FIELD(type, _joystick);
//       type.method("Restart", &Player::Restart);
//       type.validate([](const Player& p, engine::ValidationContext& v) {
//           if (p._moveSpeed <= 0) v.error("_moveSpeed", "must be positive");
//       });
//   }
//   // game_state.h:  void describe(engine::EnumType<GameState>& type);   (found by argument-dependent lookup)
//   void describe(engine::EnumType<GameState>& type) { type.value("Menu", GameState::Menu); ... }
//
//   engine::registerComponent<Player>();   engine::registerEnum<GameState>();   // in a register list
//
// A module adds a field type of its own by specializing engine::FieldCodec<T> (decode + describe).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <variant>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/data/field_view.h"
#include "engine/object/game_object.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"

namespace engine {

class ComponentTypeInfo;
namespace registry {
void add(std::unique_ptr<ComponentTypeInfo> type);
}

// ---------------------------------------------------------------------------------------------------------------
// Contexts the loader hands to codecs and validators

/// What a codec sees while decoding one file: the JSON path it is at, where to report errors, and how to resolve
/// references ("@id", "template:x", "kind:name"). Implemented by the scene loader; lives for one load.
class FieldContext {
public:
    virtual ~FieldContext() = default;

    /// Records an error at the current JSON path (the load goes on so every error of a file is found).
    virtual void error(std::string message) = 0;
    /// The object of this file with the given id (without '@'), or nullptr.
    virtual GameObject* objectById(std::string_view id) = 0;
    /// Layer index of a layer name of project.json, or -1.
    virtual int layerIndex(std::string_view name) = 0;
    /// Whether content/templates/<name>.json exists.
    virtual bool templateExists(std::string_view name) = 0;
    /// The asset kind:name, loaded on first use; nullptr after reporting why it could not be had.
    virtual Object* asset(std::string_view kind, std::string_view name) = 0;

    /// Current JSON path, e.g. "/objects/3/components/1/_moveSpeed".
    const std::string& path() const { return path_; }
    void push(std::string_view key);
    void push(std::size_t index);
    void pop();
    /// Jumps to `path` (the loader does this between components); forgets pushed steps.
    void setPath(std::string_view path) {
        path_.assign(path);  // keeps the buffer: the loader jumps thousands of times per file
        marks_.clear();
    }

    /// Keeps one path step for a scope.
    class Step {
    public:
        template <class K>
        Step(FieldContext& ctx, K key) : ctx_(ctx) {
            ctx_.push(key);
        }
        ~Step() { ctx_.pop(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        FieldContext& ctx_;
    };

private:
    std::string path_;
    std::vector<std::size_t> marks_;
};

/// What a validator sees after a file is built (fields set, references resolved, nothing created yet).
class ValidationContext {
public:
    virtual ~ValidationContext() = default;
    /// Error at `field` of the component being validated (`field` may go deeper: "_prices/2"; "" for the
    /// component itself).
    virtual void error(std::string_view field, std::string message) = 0;
    /// Error at `field` of another object or component built by this load (or at its own path if not known).
    virtual void errorAt(const Object& where, std::string_view field, std::string message) = 0;
    /// "file: /json/path" of an object or component built by this load, for messages; "" if it is not from it.
    virtual std::string locationOf(const Object& what) const = 0;
    /// The file being checked, as shown in messages ("content/scenes/Level1.json").
    virtual const std::string& file() const = 0;
    /// True while validating a template (one copy's tree) rather than a scene.
    virtual bool isTemplate() const = 0;
    /// The root objects built by this load, in file order.
    virtual const std::vector<GameObject*>& roots() const = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Codecs: one per field type. decode() reads JSON into the value (reporting problems through the context);
// describe() names the type for tools and messages.

template <class T, class Enable = void>
struct FieldCodec;  // no codec for this field type: specialize engine::FieldCodec<T> or use a supported type

#define STACKMINE_PLAIN_CODEC(T)                                                   \
    template <>                                                                    \
    struct FieldCodec<T> {                                                         \
        static void decode(const nlohmann::json& json, T& out, FieldContext& ctx); \
        static std::string describe();                                             \
    }
STACKMINE_PLAIN_CODEC(bool);
STACKMINE_PLAIN_CODEC(int);
STACKMINE_PLAIN_CODEC(float);
STACKMINE_PLAIN_CODEC(double);
STACKMINE_PLAIN_CODEC(std::string);
STACKMINE_PLAIN_CODEC(Vec2);
STACKMINE_PLAIN_CODEC(Vec3);
STACKMINE_PLAIN_CODEC(Vec4);  // also accepts "#rrggbb" / "#rrggbbaa" for colours
STACKMINE_PLAIN_CODEC(Quat);  // euler degrees [x, y, z]
STACKMINE_PLAIN_CODEC(LayerMask);
STACKMINE_PLAIN_CODEC(TemplateRef);
STACKMINE_PLAIN_CODEC(MethodBinding);
#undef STACKMINE_PLAIN_CODEC

// --- enums ---

/// The value names of one enum type, for fields of that type. Filled by its describe(EnumType<E>&).
class EnumTypeInfo {
public:
    /// `forget` clears the typed lookup of the enum when the registry drops it (see RegistryScope).
    EnumTypeInfo(std::string name, void (*forget)()) : name_(std::move(name)), forget_(forget) {}
    const std::string& name() const { return name_; }
    void forget() const { forget_(); }
    struct Value {
        std::string name;
        std::int64_t value;
    };
    const std::vector<Value>& values() const { return values_; }
    const Value* find(std::string_view name) const;
    const Value* find(std::int64_t value) const;

protected:
    void add(std::string name, std::int64_t value) { values_.push_back(Value{std::move(name), value}); }

private:
    std::string name_;
    void (*forget_)();
    std::vector<Value> values_;
};

template <class E>
class EnumType : public EnumTypeInfo {
public:
    explicit EnumType(std::string name) : EnumTypeInfo(std::move(name), [] { slot() = nullptr; }) {}
    EnumType& value(std::string name, E v) {
        add(std::move(name), static_cast<std::int64_t>(v));
        return *this;
    }
    /// The registration of E, or nullptr if registerEnum<E>() was not called.
    static EnumType* registered() { return slot(); }
    static EnumType*& slot() {
        static EnumType* instance = nullptr;
        return instance;
    }
};

namespace detail {
void decodeEnum(const nlohmann::json& json, std::int64_t& out, const EnumTypeInfo* type, const char* cppName,
                FieldContext& ctx);
std::string describeEnum(const EnumTypeInfo* type, const char* cppName);
}  // namespace detail

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void decode(const nlohmann::json& json, E& out, FieldContext& ctx) {
        std::int64_t v = static_cast<std::int64_t>(out);
        detail::decodeEnum(json, v, EnumType<E>::registered(), typeid(E).name(), ctx);
        out = static_cast<E>(v);
    }
    static std::string describe() { return detail::describeEnum(EnumType<E>::registered(), typeid(E).name()); }
};

// --- lists ---

namespace detail {
/// Checks `json` is an array and calls `element(i, item)` for each with the path pushed; false if not an array.
bool forEachElement(const nlohmann::json& json, FieldContext& ctx,
                    const std::function<void(std::size_t, const nlohmann::json&)>& element);
}  // namespace detail

template <class T>
struct FieldCodec<std::vector<T>> {
    static void decode(const nlohmann::json& json, std::vector<T>& out, FieldContext& ctx) {
        std::vector<T> values;
        bool isList = detail::forEachElement(json, ctx, [&](std::size_t, const nlohmann::json& item) {
            T value{};
            FieldCodec<T>::decode(item, value, ctx);
            values.push_back(std::move(value));
        });
        if (isList) out = std::move(values);
    }
    static std::string describe() { return "list of " + FieldCodec<T>::describe(); }
};

// --- references ---

namespace detail {
using ComponentTest = bool (*)(const Component&);
using ObjectTest = bool (*)(const Object&);
/// "@id" -> the object; null -> nullptr without error.
GameObject* decodeObjectRef(const nlohmann::json& json, FieldContext& ctx);
Transform* decodeTransformRef(const nlohmann::json& json, FieldContext& ctx);
/// "@id" (first component passing `isA`) or "@id/Type" (the first Type there, which must pass `isA`).
Component* decodeComponentRef(const nlohmann::json& json, FieldContext& ctx, const std::type_info& wanted,
                              ComponentTest isA);
/// "kind:name" -> the loaded asset, which must pass `isA`.
Object* decodeAssetRef(const nlohmann::json& json, FieldContext& ctx, const std::type_info& wanted, ObjectTest isA);
/// Registered name of a component type, else its C++ name.
std::string componentTypeName(const std::type_info& type);
/// The readable C++ name of a type ("engine::Camera").
std::string demangle(const char* name);
/// A member's name as a field name: without one trailing '_'.
std::string fieldName(std::string_view member);
/// The asset kind whose objects are of this C++ type ("material"), else its C++ name.
std::string assetKindName(const std::type_info& type);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
    static void decode(const nlohmann::json& json, Ref<T>& out, FieldContext& ctx) {
        if constexpr (std::is_same_v<T, GameObject>) {
            out = detail::decodeObjectRef(json, ctx);
        } else if constexpr (std::is_same_v<T, Transform>) {
            out = detail::decodeTransformRef(json, ctx);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            Component* c = detail::decodeComponentRef(json, ctx, typeid(T), [](const Component& c) {
                if constexpr (std::is_same_v<T, Component>) return true;  // any component will do
                else return dynamic_cast<const T*>(&c) != nullptr;
            });
            out = Ref<T>(dynamic_cast<T*>(c));
        } else if constexpr (std::is_base_of_v<Object, T>) {
            Object* o = detail::decodeAssetRef(json, ctx, typeid(T), [](const Object& o) {
                return dynamic_cast<const T*>(&o) != nullptr;
            });
            out = Ref<T>(dynamic_cast<T*>(o));
        } else {
            static_assert(std::is_base_of_v<Object, T>, "Ref fields must designate an engine::Object");
        }
    }
    static std::string describe() {
        if constexpr (std::is_same_v<T, GameObject>) {
            return "ref to an object (\"@id\")";
        } else if constexpr (std::is_base_of_v<Component, T>) {
            return "ref to a " + detail::componentTypeName(typeid(T)) + " (\"@id\" or \"@id/Type\")";
        } else {
            return "asset " + detail::assetKindName(typeid(T)) + " (\"kind:name\")";
        }
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Component types

/// One registered field: decodes its JSON into the member of a component of the owning type.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> decode;
    std::function<std::string()> describe;
    /// The member of `c` (a component of the owning type) as tools see it live.
    std::function<FieldView(Component&)> view;
};

/// One method buttons may call: void() or void(bool|int|float|std::string).
struct MethodInfo {
    enum class Argument { None, Bool, Int, Float, String };
    std::string name;
    Argument argument = Argument::None;
    std::function<void(Object&, const MethodArgument&)> call;
};

/// Type-erased view of one registered component type.
class ComponentTypeInfo {
public:
    virtual ~ComponentTypeInfo() = default;

    const std::string& name() const { return name_; }
    std::type_index cppType() const { return cppType_; }
    /// A new, unattached component of this type; nullptr for an abstract (base-only) type.
    std::unique_ptr<Component> create() const { return factory_ ? factory_() : nullptr; }
    bool canCreate() const { return static_cast<bool>(factory_); }
    /// Whether `c` is of this type (or derived from it).
    virtual bool isInstance(const Component& c) const = 0;

    /// Fields in registration order, those of registered bases (type.base<B>()) first.
    const std::vector<const FieldInfo*>& fields() const;
    const FieldInfo* findField(std::string_view name) const;
    const std::vector<const MethodInfo*>& methods() const;
    const MethodInfo* findMethod(std::string_view name) const;
    /// Runs the validators of this type and its registered bases on `c`.
    void validate(const Component& c, ValidationContext& ctx) const;

protected:
    ComponentTypeInfo(std::string name, std::type_index cppType) : name_(std::move(name)), cppType_(cppType) {}
    void addField(FieldInfo field);
    void addMethod(MethodInfo method);
    void addValidator(std::function<void(const Component&, ValidationContext&)> validator);
    void addBase(std::type_index base) { bases_.push_back(base); }

    std::function<std::unique_ptr<Component>()> factory_;

private:
    friend void registry::add(std::unique_ptr<ComponentTypeInfo> type);
    /// Builds the flat lists from the registered bases; false when a base is not registered.
    bool flatten();

    std::string name_;
    std::type_index cppType_;
    std::vector<std::unique_ptr<FieldInfo>> ownFields_;
    std::vector<std::unique_ptr<MethodInfo>> ownMethods_;
    std::vector<std::function<void(const Component&, ValidationContext&)>> validators_;
    std::vector<std::type_index> bases_;
    std::vector<const FieldInfo*> fields_;
    std::vector<const MethodInfo*> methods_;
};

/// The registration of one component type T, handed to T::describe.
template <class T>
class ComponentType final : public ComponentTypeInfo {
public:
    using Type = T;

    ComponentType(std::string name) : ComponentTypeInfo(std::move(name), typeid(T)) {
        static_assert(std::is_base_of_v<Component, T>, "a registered component type must be an engine::Component");
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }

    bool isInstance(const Component& c) const override { return dynamic_cast<const T*>(&c) != nullptr; }

    /// A field of T (or of a base of T). Its type needs a FieldCodec.
    template <class M, class C>
    ComponentType& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base of it");
        FieldInfo info;
        info.name = std::move(name);
        info.decode = [member](Component& c, const nlohmann::json& json, FieldContext& ctx) {
            FieldCodec<M>::decode(json, static_cast<T&>(c).*member, ctx);
        };
        info.describe = [] { return FieldCodec<M>::describe(); };
        info.view = [member](Component& c) { return detail::viewField(static_cast<T&>(c).*member); };
        addField(std::move(info));
        return *this;
    }

    /// A method buttons may call: void() or void(bool|int|float|std::string [const&]), const or not.
    template <class C>
    ComponentType& method(std::string name, void (C::*fn)()) {
        return addMethod0<C>(std::move(name), [fn](T& t) { (t.*fn)(); });
    }
    template <class C>
    ComponentType& method(std::string name, void (C::*fn)() const) {
        return addMethod0<C>(std::move(name), [fn](T& t) { (t.*fn)(); });
    }
    template <class C, class A>
    ComponentType& method(std::string name, void (C::*fn)(A)) {
        return addMethod1<C, std::remove_cvref_t<A>>(std::move(name), [fn](T& t, const auto& a) { (t.*fn)(a); });
    }
    template <class C, class A>
    ComponentType& method(std::string name, void (C::*fn)(A) const) {
        return addMethod1<C, std::remove_cvref_t<A>>(std::move(name), [fn](T& t, const auto& a) { (t.*fn)(a); });
    }

    /// A rule checked after every load that builds a T (scene or template copy); report through `ctx`.
    ComponentType& validate(std::function<void(const T&, ValidationContext&)> rule) {
        addValidator([rule = std::move(rule)](const Component& c, ValidationContext& ctx) {
            rule(static_cast<const T&>(c), ctx);
        });
        return *this;
    }

    /// Inherits the fields, methods and validators registered for the base class B.
    template <class B>
    ComponentType& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        addBase(typeid(B));
        return *this;
    }

private:
    template <class C, class Fn>
    ComponentType& addMethod0(std::string name, Fn invoke) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the registered type or a base of it");
        MethodInfo info;
        info.name = std::move(name);
        info.call = [invoke](Object& o, const MethodArgument&) { invoke(static_cast<T&>(o)); };
        addMethod(std::move(info));
        return *this;
    }
    template <class C, class Arg, class Fn>
    ComponentType& addMethod1(std::string name, Fn invoke) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the registered type or a base of it");
        static_assert(std::is_same_v<Arg, bool> || std::is_same_v<Arg, int> || std::is_same_v<Arg, float> ||
                          std::is_same_v<Arg, std::string>,
                      "a bound method's argument must be bool, int, float or std::string");
        MethodInfo info;
        info.name = std::move(name);
        if constexpr (std::is_same_v<Arg, bool>) info.argument = MethodInfo::Argument::Bool;
        if constexpr (std::is_same_v<Arg, int>) info.argument = MethodInfo::Argument::Int;
        if constexpr (std::is_same_v<Arg, float>) info.argument = MethodInfo::Argument::Float;
        if constexpr (std::is_same_v<Arg, std::string>) info.argument = MethodInfo::Argument::String;
        info.call = [invoke](Object& o, const MethodArgument& arg) {
            if (const Arg* a = std::get_if<Arg>(&arg)) invoke(static_cast<T&>(o), *a);
        };
        addMethod(std::move(info));
        return *this;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Lookup

namespace registry {
/// The type registered under `name`, or nullptr.
const ComponentTypeInfo* findType(std::string_view name);
/// The registered type of `c` (its exact C++ type), or nullptr.
const ComponentTypeInfo* typeOf(const Component& c);
const ComponentTypeInfo* typeOf(std::type_index type);
/// Every registered type, sorted by name.
std::vector<const ComponentTypeInfo*> allTypes();
/// The enum registered under `name`, or nullptr.
const EnumTypeInfo* findEnum(std::string_view name);
std::vector<const EnumTypeInfo*> allEnums();
/// Problems found while registering (duplicate names, reserved field names); reported by --check.
const std::vector<std::string>& problems();

/// Adds a described type (the registry keeps it until a RegistryScope around the call ends); its bases must be
/// registered already.
void add(std::unique_ptr<ComponentTypeInfo> type);
void addEnum(EnumTypeInfo* type);
/// "Orvel::Utilities::DataManager" -> "DataManager".
std::string unqualified(std::string_view cppName);
}  // namespace registry

/// Everything registered while a scope lives (types, enums and the problems found) is unregistered when it ends,
/// so a test that registers types of its own, or plants a registration problem, leaves the registry as it found
/// it for the tests after it. Scopes nest; each ends after the ones opened inside it.
class RegistryScope {
public:
    RegistryScope();
    ~RegistryScope();
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;

private:
    std::size_t types_, enums_, problems_;
};

/// Registered name of `c`, else its C++ type name.
std::string typeNameOf(const Component& c);

/// Registers component type T under its unqualified C++ name (or `name`), as its static
/// `describe(ComponentType<T>&)` declares it. Registering a type again does nothing.
template <class T>
void registerComponent(std::string name = {}) {
    if (registry::typeOf(std::type_index(typeid(T)))) return;
    if (name.empty()) name = detail::componentTypeName(typeid(T));
    auto type = std::make_unique<ComponentType<T>>(std::move(name));
    T::describe(*type);
    registry::add(std::move(type));
}

/// Registers the value names of enum E under its unqualified C++ name (or `name`), as the function
/// `describe(EnumType<E>&)` declared beside E gives them. Registering it again does nothing.
template <class E>
void registerEnum(std::string name = {}) {
    if (EnumType<E>::registered()) return;
    if (name.empty()) name = registry::unqualified(detail::demangle(typeid(E).name()));
    // Described once: registering again after a RegistryScope dropped it must not list the values twice.
    static EnumType<E> type = [&] {
        EnumType<E> described(std::move(name));
        describe(described);
        return described;
    }();
    EnumType<E>::slot() = &type;
    registry::addEnum(&type);
}

}  // namespace engine

/// Registers the member `member` of the type being described as a field named after it, less one trailing '_'
/// (`_moveSpeed` -> "_moveSpeed", `center_` -> "center"). `type` is the ComponentType<T>& of describe().
#define STACKMINE_FIELD(type, member)                                                 \
    (type).field(::engine::detail::fieldName(#member), &std::remove_reference_t<decltype(type)>::Type::member)
