/*
 * Turns JSON values into typed C++ fields and keeps the tables of component and enum types that
 * the decoding relies on. The decoders share one habit: they check the value, report a mismatch
 * through the FieldContext, whose path says where in the JSON they are, and leave the output as it
 * was. References such as "@id/Type" are resolved in two steps, the object through the context and
 * the component type through the registry. Types enter through registry::add, which merges the
 * fields and methods of their bases into them, so a base has to be added before what derives from
 * it. A RegistryScope takes back what was registered during its lifetime.
 */
#include "engine/data/registry.h"

#include <cxxabi.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace engine {

using nlohmann::json;

namespace {

// byName owns the component infos and byType points at the same objects, so an entry has to leave
// both together. Enum infos are held by plain pointer and are not owned here. The maps with
// std::less<> can be searched with a string_view without building a string first.
struct Registry {
    std::map<std::string, std::unique_ptr<ComponentTypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentTypeInfo*> byType;
    std::map<std::string, EnumTypeInfo*, std::less<>> enums;
    std::vector<std::string> problems;
    // Names in the order they were added, so a RegistryScope can drop what came after it.
    std::vector<std::string> typeOrder, enumOrder;
};

// A function-local static is built on first use, so a registration that runs during the static
// initialisation of another source file still finds a constructed registry.
Registry& reg() {
    static Registry r;
    return r;
}

// Keys of a component entry that are not fields.
bool reservedKey(std::string_view key) { return key == "type" || key == "enabled"; }

// A bad registration is printed and recorded rather than thrown. The callers return right after
// it, so the offending entry is dropped and the earlier one stays in force.
void problem(std::string text) {
    std::fprintf(stderr, "field registry: %s\n", text.c_str());
    reg().problems.push_back(std::move(text));
}

}  // namespace

namespace detail {

// With a null buffer, __cxa_demangle returns malloc'ed memory, so the text is copied before it is
// freed. On failure the raw name is used, and free on a null pointer does nothing.
std::string demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string s = status == 0 && out ? out : name;
    std::free(out);
    return s;
}

// Drops one trailing underscore, so the member "speed_" becomes the field "speed". A name that is
// just "_" is kept, as it would otherwise end up empty.
std::string fieldName(std::string_view member) {
    if (member.size() > 1 && member.back() == '_') member.remove_suffix(1);
    return std::string(member);
}

}  // namespace detail

// --- helpers shared with the loader's messages ---

namespace detail {
// Scalars are quoted as written, while lists and objects are just named so that a message stays
// short. A string whose quoted form exceeds 60 bytes is cut to its first 57, then gets three dots
// and a closing quote.
std::string describeJson(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case json::value_t::string: {
            std::string s = j.dump();
            return s.size() > 60 ? s.substr(0, 57) + "...\"" : s;
        }
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return j.dump();
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "a value";
    }
}
}  // namespace detail

namespace {
using detail::describeJson;

// Returns void like the decoders, which lets them report and leave in one statement: return
// expected(...).
void expected(FieldContext& ctx, std::string_view what, const json& got) {
    ctx.error("expected " + std::string(what) + ", got " + describeJson(got));
}

// The range is tested on the double, because converting a double beyond float's range is
// undefined. 1e39 is therefore refused, while integers and ordinary fractions pass. On false, out
// is untouched.
bool readNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

template <int N>
void decodeVector(const json& j, glm::vec<N, float>& out, FieldContext& ctx) {
    // Indexed by N itself; the first two entries are placeholders for sizes that are not used.
    static const char* what[] = {"", "", "a list of 2 numbers", "a list of 3 numbers", "a list of 4 numbers"};
    if (!j.is_array() || j.size() != N) return expected(ctx, what[N], j);
    // Components are gathered in a local vector, so a bad third number does not leave out half
    // overwritten. Decoding stops at the first bad component, and its index is added to the path
    // for the message.
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i) {
        if (!readNumber(j[static_cast<std::size_t>(i)], v[i])) {
            FieldContext::Step step(ctx, static_cast<std::size_t>(i));
            return expected(ctx, "a number", j[static_cast<std::size_t>(i)]);
        }
    }
    out = v;
}

// The -1 for a character that is no hex digit lets the caller test both digits of a pair before
// combining them.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two digits make one channel, divided by 255: "#ff8000" gives 1, 128/255 (about 0.502) and 0.
// Alpha starts at 1 and is replaced only by the fourth pair of the nine-character form. The length
// check up front is what makes reading s[i + 1] valid.
bool parseHexColor(std::string_view s, Vec4& out) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = Vec4(c[0], c[1], c[2], c[3]);
    return true;
}

// "@id" or "@id/Type" split into its parts (views into `s`); false when the string is not a reference of that form.
bool splitObjectRef(std::string_view s, std::string_view& id, std::string_view& type) {
    // "@door/Mover" has its slash at 5, so the id is the 4 characters after '@' and the type is
    // "Mover". "@door" leaves the type empty, while "@door/" and "@/Mover" are refused. The
    // results point into s, which has to outlive them.
    if (s.size() < 2 || s[0] != '@') return false;
    std::size_t slash = s.find('/');
    id = s.substr(1, slash == std::string_view::npos ? std::string_view::npos : slash - 1);
    type = slash == std::string_view::npos ? std::string_view() : s.substr(slash + 1);
    return !id.empty() && (slash == std::string_view::npos || !type.empty());
}

// Reports a missing id itself, so callers just return on null. ref is the full text as written and
// serves the message; the search uses id alone.
GameObject* lookupObject(std::string_view ref, std::string_view id, FieldContext& ctx) {
    GameObject* g = ctx.objectById(id);
    if (!g)
        ctx.error("dangling reference " + std::string(ref) + ": no object with id \"" + std::string(id) +
                  "\" in this file");
    return g;
}

}  // namespace

// --- FieldContext ---

void FieldContext::push(std::string_view key) {
    // The length before the new segment is remembered, so pop can cut the path back without
    // searching for a slash, whatever the key contained.
    marks_.push_back(path_.size());
    path_ += '/';
    // A plain loop: find_first_of calls memchr once per character, and this runs for every key of a load.
    if (std::none_of(key.begin(), key.end(), [](char c) { return c == '~' || c == '/'; })) {
        path_ += key;  // the usual key: nothing to escape
        return;
    }
    // JSON Pointer escaping: "a/b" is written as "a~1b" and "m~n" as "m~0n". Going through the key
    // once, character by character, keeps the '~' of an escape just written from being escaped
    // again.
    for (char c : key) {
        if (c == '~') {
            path_ += "~0";
        } else if (c == '/') {
            path_ += "~1";
        } else {
            path_ += c;
        }
    }
}

void FieldContext::push(std::size_t index) {
    marks_.push_back(path_.size());
    path_ += '/';
    // A 64-bit index has at most 20 digits, so 24 bytes are enough. to_chars writes no terminator,
    // which is why the append is given the end pointer.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    path_.append(digits, end);
}

// Undoes the latest push of either kind; with nothing pushed it does nothing.
void FieldContext::pop() {
    if (marks_.empty()) return;
    path_.resize(marks_.back());
    marks_.pop_back();
}

// --- plain codecs ---

void FieldCodec<bool>::decode(const json& j, bool& out, FieldContext& ctx) {
    if (!j.is_boolean()) return expected(ctx, "true or false", j);
    out = j.get<bool>();
}
std::string FieldCodec<bool>::describe() { return "bool"; }

void FieldCodec<int>::decode(const json& j, int& out, FieldContext& ctx) {
    double d = 0;
    if (j.is_number_integer()) {
        // The unsigned case is compared as unsigned first: a value above the int64 range would
        // turn negative if it were read as signed, and could then slip past the upper limit.
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                   : (j.get<std::int64_t>() > std::numeric_limits<int>::max() ||
                                      j.get<std::int64_t>() < std::numeric_limits<int>::min()))
            return ctx.error("expected an integer that fits in 32 bits, got " + j.dump());
        out = static_cast<int>(j.get<std::int64_t>());
        return;
    }
    // The floor test turns away 3.5 and NaN. Infinity passes it, so the magnitude test is needed
    // as well, and it also keeps the cast to int within range.
    if (j.is_number_float() && (d = j.get<double>(), std::floor(d) == d) && std::fabs(d) < 2147483647.0) {
        out = static_cast<int>(d);  // 3.0 is a fine way to write 3
        return;
    }
    expected(ctx, "an integer", j);
}
std::string FieldCodec<int>::describe() { return "int"; }

void FieldCodec<float>::decode(const json& j, float& out, FieldContext& ctx) {
    if (!readNumber(j, out)) expected(ctx, "a number", j);
}
std::string FieldCodec<float>::describe() { return "float"; }

void FieldCodec<double>::decode(const json& j, double& out, FieldContext& ctx) {
    if (!j.is_number()) return expected(ctx, "a number", j);
    out = j.get<double>();
}
std::string FieldCodec<double>::describe() { return "double"; }

void FieldCodec<std::string>::decode(const json& j, std::string& out, FieldContext& ctx) {
    if (!j.is_string()) return expected(ctx, "a string", j);
    out = j.get<std::string>();
}
std::string FieldCodec<std::string>::describe() { return "string"; }

void FieldCodec<Vec2>::decode(const json& j, Vec2& out, FieldContext& ctx) { decodeVector<2>(j, out, ctx); }
std::string FieldCodec<Vec2>::describe() { return "vec2 [x, y]"; }
void FieldCodec<Vec3>::decode(const json& j, Vec3& out, FieldContext& ctx) { decodeVector<3>(j, out, ctx); }
std::string FieldCodec<Vec3>::describe() { return "vec3 [x, y, z]"; }

void FieldCodec<Vec4>::decode(const json& j, Vec4& out, FieldContext& ctx) {
    // A string is judged as a colour and nothing else, so a malformed one gets a message that
    // names both accepted forms.
    if (j.is_string()) {
        if (!parseHexColor(j.get_ref<const std::string&>(), out))
            expected(ctx, "a list of 4 numbers or a colour \"#rrggbb\" / \"#rrggbbaa\"", j);
        return;
    }
    decodeVector<4>(j, out, ctx);
}
std::string FieldCodec<Vec4>::describe() { return "vec4 / colour [r, g, b, a] or \"#rrggbb[aa]\""; }

void FieldCodec<Quat>::decode(const json& j, Quat& out, FieldContext& ctx) {
    // Rotations are written as three angles, not as quaternion components, so a list of four
    // numbers is refused.
    if (!j.is_array() || j.size() != 3) return expected(ctx, "euler angles in degrees [x, y, z]", j);
    Vec3 degrees(0.f);
    bool ok = true;
    for (std::size_t i = 0; i < 3; ++i) {
        // Unlike the vector decoder, this goes on after a bad angle, so one load reports each of
        // them. The rotation is converted only when the three numbers were good.
        if (readNumber(j[i], degrees[static_cast<int>(i)])) continue;
        FieldContext::Step step(ctx, i);
        expected(ctx, "a number", j[i]);
        ok = false;
    }
    if (ok) out = eulerDegrees(degrees);
}
std::string FieldCodec<Quat>::describe() { return "rotation, euler degrees [x, y, z]"; }

void FieldCodec<LayerMask>::decode(const json& j, LayerMask& out, FieldContext& ctx) {
    if (j.is_number_integer()) {
        // Both signed and unsigned spellings of 32 bits are accepted: -1 becomes 0xFFFFFFFF, which
        // selects all 32 layers.
        std::int64_t v = j.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::uint32_t>::max())
            return ctx.error("expected a 32-bit layer mask, got " + j.dump());
        out.value = static_cast<std::uint32_t>(v);
        return;
    }
    if (!j.is_array()) return expected(ctx, "a list of layer names or an integer mask", j);
    // The mask is built aside and stored only if no item failed, so one misspelt layer does not
    // quietly yield a mask with fewer layers. The loop still goes on, to report the other bad
    // items. An empty list is valid and selects no layer.
    LayerMask mask;
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        FieldContext::Step step(ctx, i);
        const json& item = j[i];
        int layer = -1;
        if (item.is_string()) {
            layer = ctx.layerIndex(item.get_ref<const std::string&>());
            if (layer < 0) {
                ctx.error("unknown layer " + item.dump() + " (layers are named in project.json)");
                ok = false;
                continue;
            }
        } else if (item.is_number_integer() && item.get<std::int64_t>() >= 0 && item.get<std::int64_t>() < 32) {
            layer = item.get<int>();
        } else {
            expected(ctx, "a layer name", item);
            ok = false;
            continue;
        }
        // Layers 0 and 3 give 1 | 8 = 9. Numeric items were limited to 0..31 above because
        // shifting a 32-bit value by 32 or more is undefined. A layer listed twice sets the same
        // bit again.
        mask.value |= std::uint32_t{1} << layer;
    }
    if (ok) out = mask;
}
std::string FieldCodec<LayerMask>::describe() { return "layer mask: list of layer names, or an integer"; }

void FieldCodec<TemplateRef>::decode(const json& j, TemplateRef& out, FieldContext& ctx) {
    // An explicit null clears the reference, whereas a wrong value leaves the field's default in
    // place.
    if (j.is_null()) {
        out = TemplateRef();
        return;
    }
    static constexpr std::string_view prefix = "template:";
    if (!j.is_string() || !j.get_ref<const std::string&>().starts_with(prefix))
        return expected(ctx, "\"template:name\"", j);
    std::string name = j.get<std::string>().substr(prefix.size());
    if (name.empty()) return expected(ctx, "\"template:name\"", j);
    // Existence is checked while decoding, so a misspelt template is reported with its JSON path
    // instead of surfacing when it is first used.
    if (!ctx.templateExists(name))
        return ctx.error("dangling reference " + j.get<std::string>() + ": no file templates/" + name + ".json");
    out = TemplateRef(std::move(name));
}
std::string FieldCodec<TemplateRef>::describe() { return "template (\"template:name\")"; }

// --- method bindings ---

namespace {
// GameObject has no entry among the component types, so its one bindable method is described here.
// The info is static because bindings keep a pointer to it. The cast in call is valid because this
// info is handed out only for a target that is the object itself.
const MethodInfo& setActiveMethod() {
    static const MethodInfo info = [] {
        MethodInfo m;
        m.name = "SetActive";
        m.argument = MethodInfo::Argument::Bool;
        m.call = [](Object& o, const MethodArgument& a) {
            if (const bool* on = std::get_if<bool>(&a)) static_cast<GameObject&>(o).setActive(*on);
        };
        return m;
    }();
    return info;
}

const char* argumentName(MethodInfo::Argument a) {
    switch (a) {
        case MethodInfo::Argument::None: return "no argument";
        case MethodInfo::Argument::Bool: return "a bool argument";
        case MethodInfo::Argument::Int: return "an int argument";
        case MethodInfo::Argument::Float: return "a float argument";
        case MethodInfo::Argument::String: return "a string argument";
    }
    return "";
}

// Decodes "argument" for `method`; false (after an error) when it is missing, extra or of the wrong type.
bool decodeArgument(const json& binding, const MethodInfo& method, MethodArgument& out, FieldContext& ctx) {
    // Presence is settled first. A method without argument rejects even a null "argument", and one
    // that takes an argument has no default to fall back on.
    auto it = binding.find("argument");
    if (method.argument == MethodInfo::Argument::None) {
        if (it == binding.end()) return true;
        FieldContext::Step step(ctx, "argument");
        ctx.error("method " + method.name + " takes no argument");
        return false;
    }
    if (it == binding.end()) {
        ctx.error("method " + method.name + " takes " + argumentName(method.argument) + ": add \"argument\"");
        return false;
    }
    // This step stays open through the switch and the message after it, so errors from the codecs
    // and from here both point at "argument".
    FieldContext::Step step(ctx, "argument");
    switch (method.argument) {
        case MethodInfo::Argument::Bool: {
            bool v = false;
            if (!it->is_boolean()) break;
            FieldCodec<bool>::decode(*it, v, ctx);
            out = v;
            return true;
        }
        case MethodInfo::Argument::Int: {
            int v = 0;
            // Stricter than the int codec used on fields: 3.0 is a float in JSON terms and is
            // refused here. A mismatch breaks out of the switch to the shared message below.
            if (!it->is_number_integer()) break;
            FieldCodec<int>::decode(*it, v, ctx);
            out = v;
            return true;
        }
        case MethodInfo::Argument::Float: {
            float v = 0;
            if (!it->is_number()) break;
            FieldCodec<float>::decode(*it, v, ctx);
            out = v;
            return true;
        }
        case MethodInfo::Argument::String:
            if (!it->is_string()) break;
            out = it->get<std::string>();
            return true;
        case MethodInfo::Argument::None: break;
    }
    ctx.error(std::string("expected ") + argumentName(method.argument) + ", got " + describeJson(*it));
    return false;
}
}  // namespace

void FieldCodec<MethodBinding>::decode(const json& j, MethodBinding& out, FieldContext& ctx) {
    if (j.is_null()) {
        out = MethodBinding();
        return;
    }
    if (!j.is_object()) return expected(ctx, "{\"target\": \"@id/Type\", \"method\": \"Name\"}", j);
    // An unknown key is reported but does not stop the decoding, so a misspelt extra key and a bad
    // target show up in the same load.
    for (auto& [key, value] : j.items()) {
        if (key != "target" && key != "method" && key != "argument") {
            FieldContext::Step step(ctx, key);
            ctx.error("unknown key \"" + key + "\" in a method binding (target, method, argument)");
        }
    }
    auto target = j.find("target");
    auto method = j.find("method");
    if (target == j.end() || method == j.end())
        return ctx.error("a method binding needs \"target\" and \"method\"");
    if (!method->is_string()) {
        FieldContext::Step step(ctx, "method");
        return expected(ctx, "a method name", *method);
    }
    const std::string& methodName = method->get_ref<const std::string&>();
    std::string ref, id, type;
    {
        FieldContext::Step step(ctx, "target");
        std::string_view idPart, typePart;
        // The text is stored in ref before it is split, so the two views point into a string that
        // outlives them. The || order matters: get<std::string> would throw on a value that is not
        // a string.
        if (!target->is_string() || !splitObjectRef(ref = target->get<std::string>(), idPart, typePart))
            return expected(ctx, "\"@id/Type\" (or \"@id\" to bind the object itself)", *target);
        id = idPart;
        type = typePart;
    }
    GameObject* g;
    {
        FieldContext::Step step(ctx, "target");
        g = lookupObject(ref, id, ctx);
    }
    if (!g) return;
    Object* targetObject = nullptr;
    const MethodInfo* info = nullptr;
    // With "@id" alone the target is the object, which offers SetActive and nothing else. With
    // "@id/Type" it is a component of that object, and the method comes from the registered type.
    if (type.empty()) {
        targetObject = g;
        if (methodName == setActiveMethod().name) info = &setActiveMethod();
        if (!info) {
            FieldContext::Step step(ctx, "method");
            return ctx.error("an object target only has the method SetActive; name a component (\"" + ref +
                             "/Type\") to call " + methodName);
        }
    } else {
        const ComponentTypeInfo* t = registry::findType(type);
        if (!t) {
            FieldContext::Step step(ctx, "target");
            return ctx.error("unknown component type \"" + type + "\" in " + ref);
        }
        Component* found = nullptr;
        // With several components of the type on one object, the first in the object's order is
        // bound.
        for (auto& c : g->components())
            if (t->isInstance(*c)) {
                found = c.get();
                break;
            }
        if (!found) {
            FieldContext::Step step(ctx, "target");
            return ctx.error("dangling reference " + ref + ": object \"" + id + "\" has no " + type);
        }
        targetObject = found;
        // Looked up on the type named in the reference, not on the component's own type. Inherited
        // methods are found too, because flatten has merged them in.
        info = t->findMethod(methodName);
        if (!info) {
            FieldContext::Step step(ctx, "method");
            std::string known;
            for (const MethodInfo* m : t->methods()) known += (known.empty() ? "" : ", ") + m->name;
            return ctx.error(type + " has no bindable method \"" + methodName + "\"" +
                             (known.empty() ? " (it registers none)" : " (it has: " + known + ")"));
        }
    }
    MethodArgument argument;
    if (!decodeArgument(j, *info, argument, ctx)) return;
    // Assigned last, so the early returns above leave out with its previous binding.
    out = MethodBinding(Ref<Object>(targetObject), info, std::move(argument));
}
std::string FieldCodec<MethodBinding>::describe() {
    return "method binding {\"target\": \"@id/Type\", \"method\": \"Name\"}";
}

// An unbound method or a target that no longer resolves makes this a no-op, so callers need not
// check first.
void MethodBinding::invoke() const {
    if (!method_) return;
    if (Object* t = target_.get()) method_->call(*t, argument_);
}

const std::string& MethodBinding::methodName() const {
    // The result is a reference, so the unbound case needs an empty string that outlives the call.
    static const std::string none;
    return method_ ? method_->name : none;
}

// --- enums, lists, references ---

const EnumTypeInfo::Value* EnumTypeInfo::find(std::string_view name) const {
    for (auto& v : values_)
        if (v.name == name) return &v;
    return nullptr;
}

const EnumTypeInfo::Value* EnumTypeInfo::find(std::int64_t value) const {
    // When two names share a value, the one listed first is returned.
    for (auto& v : values_)
        if (v.value == value) return &v;
    return nullptr;
}

namespace detail {

// Accepts a listed name or a listed number. A number outside the list is refused, so out receives
// only values the enum registered. A null type means the enum was not registered, and then just
// its C++ name is available for the message.
void decodeEnum(const json& j, std::int64_t& out, const EnumTypeInfo* type, const char* cppName, FieldContext& ctx) {
    if (!type) return ctx.error("enum " + detail::demangle(cppName) + " is not registered (registerEnum)");
    std::string names;
    for (auto& v : type->values()) names += (names.empty() ? "" : ", ") + v.name;
    if (j.is_string()) {
        if (const auto* v = type->find(j.get_ref<const std::string&>())) {
            out = v->value;
            return;
        }
        return ctx.error("unknown " + type->name() + " value " + j.dump() + " (one of " + names + ")");
    }
    if (j.is_number_integer()) {
        if (const auto* v = type->find(j.get<std::int64_t>())) {
            out = v->value;
            return;
        }
        return ctx.error(j.dump() + " is not a " + type->name() + " value (one of " + names + ")");
    }
    expected(ctx, "a " + type->name() + " name (" + names + ")", j);
}

std::string describeEnum(const EnumTypeInfo* type, const char* cppName) {
    if (!type) return "enum " + detail::demangle(cppName) + " (unregistered)";
    std::string names;
    for (auto& v : type->values()) names += (names.empty() ? "" : " | ") + v.name;
    return "enum " + type->name() + " (" + names + ")";
}

// The result says whether j was a list, not whether its elements decoded; their errors go to ctx
// under their index. An empty list gives true without a call to element.
bool forEachElement(const json& j, FieldContext& ctx, const std::function<void(std::size_t, const json&)>& element) {
    if (!j.is_array()) {
        expected(ctx, "a list", j);
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        FieldContext::Step step(ctx, i);
        element(i, j[i]);
    }
    return true;
}

// Null is a valid way to write "no object" and adds no error. A failed reference also returns
// nullptr, so the two differ only by what was appended to ctx. "@id/Type" is refused, because the
// field wants the object.
GameObject* decodeObjectRef(const json& j, FieldContext& ctx) {
    if (j.is_null()) return nullptr;
    std::string_view id, type;
    if (!j.is_string() || !splitObjectRef(j.get_ref<const std::string&>(), id, type) || !type.empty()) {
        expected(ctx, "an object reference \"@id\"", j);
        return nullptr;
    }
    return lookupObject(j.get_ref<const std::string&>(), id, ctx);
}

Transform* decodeTransformRef(const json& j, FieldContext& ctx) {
    if (j.is_null()) return nullptr;
    std::string_view id, type;
    // "@door" and "@door/Transform" mean the same here; another type name is refused.
    if (!j.is_string() || !splitObjectRef(j.get_ref<const std::string&>(), id, type) ||
        (!type.empty() && type != "Transform")) {
        expected(ctx, "an object reference \"@id\"", j);
        return nullptr;
    }
    GameObject* g = lookupObject(j.get_ref<const std::string&>(), id, ctx);
    return g ? &g->transform() : nullptr;
}

Component* decodeComponentRef(const json& j, FieldContext& ctx, const std::type_info& wanted, ComponentTest isA) {
    if (j.is_null()) return nullptr;
    // A lambda, so the name is looked up only once an error needs it.
    auto wantedName = [&] { return componentTypeName(wanted); };  // for messages only
    std::string_view id, type;
    if (!j.is_string() || !splitObjectRef(j.get_ref<const std::string&>(), id, type)) {
        expected(ctx, "a reference to a " + wantedName() + " (\"@id\" or \"@id/" + wantedName() + "\")", j);
        return nullptr;
    }
    const std::string& ref = j.get_ref<const std::string&>();
    const ComponentTypeInfo* named = nullptr;
    if (!type.empty()) {
        named = registry::findType(type);
        // "Transform" cannot be registered as a component type, so findType gives null for it. It
        // is let through here and matched below by comparing with the object's own transform.
        if (!named && type != "Transform") {
            ctx.error("unknown component type \"" + std::string(type) + "\" in " + ref);
            return nullptr;
        }
    } else if (std::type_index(wanted) == std::type_index(typeid(Component))) {
        // A field of the base type Component would accept whichever component came first, so a
        // plain "@id" is refused as ambiguous.
        ctx.error("name the component: \"" + ref + "/Type\"");
        return nullptr;
    }
    GameObject* g = lookupObject(ref, id, ctx);
    if (!g) return nullptr;
    for (auto& c : g->components()) {
        // "@id": the first component that fits the field; "@id/Type": the first Type, which then has to fit.
        bool typeMatches = type.empty() ? isA(*c) : named ? named->isInstance(*c) : c.get() == &g->transform();
        if (!typeMatches) continue;
        // Can fail only for "@id/Type", since a plain "@id" was matched by this same test. The
        // search ends here rather than trying a later component, because the reference named this
        // one.
        if (!isA(*c)) {
            ctx.error(ref + " is a " + typeNameOf(*c) + ", expected a " + wantedName());
            return nullptr;
        }
        return c.get();
    }
    ctx.error("dangling reference " + ref + ": object \"" + std::string(id) + "\" has no " +
              (type.empty() ? wantedName() : std::string(type)));
    return nullptr;
}

Object* decodeAssetRef(const json& j, FieldContext& ctx, const std::type_info& wanted, ObjectTest isA) {
    if (j.is_null()) return nullptr;
    std::string kindName = assetKindName(wanted);
    // A value that is not a string becomes an empty one, has no colon and so ends in the same
    // message as a malformed reference.
    std::string s = j.is_string() ? j.get<std::string>() : "";
    std::size_t colon = s.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == s.size()) {
        expected(ctx, "an asset reference \"" + kindName + ":name\"", j);
        return nullptr;
    }
    // The split is at the first colon, so "a:b:c" asks for the kind "a" and the name "b:c".
    Object* o = ctx.asset(s.substr(0, colon), s.substr(colon + 1));
    if (!o) return nullptr;
    // The kind is free text in the file, so the object found is tested against the field's C++
    // type before it is handed out.
    if (!isA(*o)) {
        ctx.error(s + " is not a " + kindName);
        return nullptr;
    }
    return o;
}

}  // namespace detail

// --- component types ---

void ComponentTypeInfo::addField(FieldInfo field) {
    // "type" and "enabled" already have a meaning in a component entry, so a field of that name
    // could not be told apart from them.
    if (reservedKey(field.name)) {
        problem(name_ + ": \"" + field.name + "\" is a reserved key of component entries, not a field name");
        return;
    }
    for (auto& f : ownFields_)
        if (f->name == field.name) {
            problem(name_ + ": field \"" + field.name + "\" registered twice");
            return;
        }
    // Held by unique_ptr so that a FieldInfo keeps its address when the vector grows; the
    // flattened lists of this type and of those derived from it point at it.
    ownFields_.push_back(std::make_unique<FieldInfo>(std::move(field)));
}

void ComponentTypeInfo::addMethod(MethodInfo method) {
    for (auto& m : ownMethods_)
        if (m->name == method.name) {
            problem(name_ + ": method \"" + method.name + "\" registered twice");
            return;
        }
    ownMethods_.push_back(std::make_unique<MethodInfo>(std::move(method)));
}

void ComponentTypeInfo::addValidator(std::function<void(const Component&, ValidationContext&)> validator) {
    validators_.push_back(std::move(validator));
}

// Rebuilds the merged lists: first what the bases hold, then this type's own entries. The bases'
// lists are already complete, because add flattens a type before storing it, so one level is
// enough here. False means a base is not registered yet. Fields or methods added after this call
// do not appear until it runs again.
bool ComponentTypeInfo::flatten() {
    fields_.clear();
    methods_.clear();
    auto addFields = [&](const ComponentTypeInfo& t) {
        for (auto& f : t.ownFields_) {
            auto same = [&](const FieldInfo* x) { return x->name == f->name; };
            // A derived registration of the same name overrides the base's.
            std::erase_if(fields_, same);
            fields_.push_back(f.get());
        }
        for (auto& m : t.ownMethods_) {
            std::erase_if(methods_, [&](const MethodInfo* x) { return x->name == m->name; });
            methods_.push_back(m.get());
        }
    };
    for (std::type_index b : bases_) {
        const ComponentTypeInfo* base = registry::typeOf(b);
        if (!base) return false;
        for (const FieldInfo* f : base->fields_) fields_.push_back(f);
        for (const MethodInfo* m : base->methods_) methods_.push_back(m);
    }
    addFields(*this);
    return true;
}

const std::vector<const FieldInfo*>& ComponentTypeInfo::fields() const { return fields_; }

const FieldInfo* ComponentTypeInfo::findField(std::string_view name) const {
    for (const FieldInfo* f : fields())
        if (std::string_view(f->name) == name) return f;  // by length first, unlike a std::string against a view
    return nullptr;
}

const std::vector<const MethodInfo*>& ComponentTypeInfo::methods() const { return methods_; }

const MethodInfo* ComponentTypeInfo::findMethod(std::string_view name) const {
    for (const MethodInfo* m : methods())
        if (m->name == name) return m;
    return nullptr;
}

void ComponentTypeInfo::validate(const Component& c, ValidationContext& ctx) const {
    // Base validators run before the type's own, recursively, so a derived check comes after those
    // of its bases. They add up; nothing here overrides them.
    for (std::type_index b : bases_)
        if (const ComponentTypeInfo* base = registry::typeOf(b)) base->validate(c, ctx);
    for (auto& v : validators_) v(c, ctx);
}

// --- lookup ---

namespace registry {

const ComponentTypeInfo* findType(std::string_view name) {
    auto& r = reg();
    // A name that was not registered gives null, which the decoders turn into an "unknown
    // component type" message.
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentTypeInfo* typeOf(std::type_index type) {
    auto& r = reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

// The search is by exact type: a subclass that was not registered itself is not found under its
// base.
const ComponentTypeInfo* typeOf(const Component& c) { return typeOf(std::type_index(typeid(c))); }

// Sorted by name, as the map is, and not in the order of registration.
std::vector<const ComponentTypeInfo*> allTypes() {
    std::vector<const ComponentTypeInfo*> out;
    for (auto& [name, t] : reg().byName) out.push_back(t.get());
    return out;
}

const EnumTypeInfo* findEnum(std::string_view name) {
    auto& r = reg();
    auto it = r.enums.find(name);
    return it == r.enums.end() ? nullptr : it->second;
}

std::vector<const EnumTypeInfo*> allEnums() {
    std::vector<const EnumTypeInfo*> out;
    for (auto& [name, e] : reg().enums) out.push_back(e);
    return out;
}

const std::vector<std::string>& problems() { return reg().problems; }

// Takes ownership. The checks come before the first change to the tables, so a rejected type
// leaves no trace apart from the recorded problem and is destroyed on return.
void add(std::unique_ptr<ComponentTypeInfo> type) {
    auto& r = reg();
    if (type->name().empty() || type->name() == "Transform") {
        problem("component type name \"" + type->name() + "\" is not allowed");
        return;
    }
    if (r.byName.count(type->name())) {
        problem("component type \"" + type->name() + "\" registered twice");
        return;
    }
    if (r.byType.count(type->cppType())) {
        problem("C++ type of \"" + type->name() + "\" already registered as \"" + r.byType[type->cppType()]->name() +
                "\"");
        return;
    }
    // Runs before the type is stored, so the types in the tables have complete field and method
    // lists.
    if (!type->flatten()) {
        problem("component type \"" + type->name() + "\" is registered before a base of it");
        return;
    }
    r.byType[type->cppType()] = type.get();
    r.typeOrder.push_back(type->name());
    // The name is copied first because type is moved into the map in the next statement.
    std::string name = type->name();
    r.byName.emplace(std::move(name), std::move(type));
}

void addEnum(EnumTypeInfo* type) {
    auto& r = reg();
    if (r.enums.count(type->name())) {
        problem("enum \"" + type->name() + "\" registered twice");
        return;
    }
    // Stores the pointer alone, so the info has to stay alive for as long as it is listed.
    r.enums.emplace(type->name(), type);
    r.enumOrder.push_back(type->name());
}

std::string unqualified(std::string_view cppName) {
    // "engine::Door" becomes "Door"; the 2 skips the colons, and a name without them is returned
    // whole.
    std::size_t colon = cppName.rfind("::");
    return std::string(colon == std::string_view::npos ? cppName : cppName.substr(colon + 2));
}

}  // namespace registry

// Remembers just the lengths of the lists. If 12 types were registered at this point and 14 at the
// end, the destructor removes the last two.
RegistryScope::RegistryScope()
    : types_(reg().typeOrder.size()), enums_(reg().enumOrder.size()), problems_(reg().problems.size()) {}

RegistryScope::~RegistryScope() {
    auto& r = reg();
    // Newest first, so a derived type goes before its base, whose FieldInfo and MethodInfo objects
    // its lists point at. Pointers obtained from the removed types, including those in method
    // bindings, are invalid afterwards.
    for (; r.typeOrder.size() > types_; r.typeOrder.pop_back()) {
        auto it = r.byName.find(r.typeOrder.back());
        // The byType entry goes first: erasing from byName destroys the info that cppType is read
        // from.
        r.byType.erase(it->second->cppType());
        r.byName.erase(it);
    }
    for (; r.enumOrder.size() > enums_; r.enumOrder.pop_back()) {
        auto it = r.enums.find(r.enumOrder.back());
        // The enum info is not owned by the map, so it is told to forget its registration instead
        // of being deleted.
        it->second->forget();
        r.enums.erase(it);
    }
    r.problems.resize(problems_);
}

std::string typeNameOf(const Component& c) {
    // An unregistered component still gets a usable name for messages, namely its full C++ name
    // with namespaces.
    if (const ComponentTypeInfo* t = registry::typeOf(c)) return t->name();
    return detail::demangle(typeid(c).name());
}

namespace detail {
std::string componentTypeName(const std::type_info& type) {
    // The two built-in cases come before the lookup: add refuses the name "Transform", and the
    // base class is given a general word that reads well in a message. Other unregistered types
    // fall back to their C++ name without the namespace.
    if (std::type_index(type) == std::type_index(typeid(Transform))) return "Transform";
    if (std::type_index(type) == std::type_index(typeid(Component))) return "component";
    if (const ComponentTypeInfo* t = registry::typeOf(std::type_index(type))) return t->name();
    return registry::unqualified(detail::demangle(type.name()));
}
}  // namespace detail

}  // namespace engine
