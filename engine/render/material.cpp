/*
 * Turns a material's JSON description into colour, texture and lighting settings, and gathers
 * readable problems instead of stopping at the first bad key. The asset loader names a fresh
 * Material and hands the request's JSON to the parser, which sends each value through a small
 * reader that checks type and range. Reader and parser share one problem list, and its being empty
 * is the sole sign of success. Settings are built up in a temporary and reach the material only at
 * the end, so a failed load on a live material leaves its look untouched.
 */
#include "engine/render/material.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/data/assets.h"

namespace engine {

namespace {

using Problems = std::vector<Material::LoadProblem>;

/// Reads JSON values, recording each problem with its path; a bad value leaves the output as it was.
struct MaterialReader {
    Problems& problems;

    // Returns nothing, so void readers can write "return fail(...)", while those returning bool
    // add ", false" through the comma operator.
    void fail(const std::string& path, std::string what) { problems.push_back({path, std::move(what)}); }

    bool number(const nlohmann::json& j, const std::string& path, float& out) {
        if (!j.is_number()) return fail(path, "expected a number"), false;
        double v = j.get<double>();
        if (!std::isfinite(v)) return fail(path, "expected a finite number"), false;
        out = static_cast<float>(v);
        return true;
    }

    void vec2(const nlohmann::json& j, const std::string& path, Vec2& out) {
        if (!j.is_array() || j.size() != 2) return fail(path, "expected [u, v]");
        Vec2 v;
        // Both parts go into a local first, so a bad second number can't leave `out` with a new
        // first one.
        if (number(j[0], path + "/0", v.x) && number(j[1], path + "/1", v.y)) out = v;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    /// [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa".
    void colour(const nlohmann::json& j, const std::string& path, Color& out) {
        // Channels that the input leaves out keep this starting value, not what `out` held before.
        Color c{1.f};
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
                return fail(path, "expected \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
            // `i` walks the digit pairs after '#' and `k` the channels; the length check above
            // keeps s[i + 1] inside the string. "#ff8000" gives 255/255 = 1, 128/255 ≈ 0.502 and
            // 0.
            for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) return fail(path, "bad hex digit in \"" + s + "\"");
                c[static_cast<int>(k)] = float(hi * 16 + lo) / 255.f;
            }
            out = c;
            return;
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            return fail(path, "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"");
        // The loop carries on past a bad channel so that each one is reported: [2, "x", 0] under
        // "/color" yields problems at /color/0 and /color/1, and `out` stays as it was.
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            float v = 0.f;
            if (!number(j[i], at, v)) ok = false;
            else if (v < 0.f || v > 1.f) ok = false, fail(at, "colour channels run from 0 to 1");
            else c[static_cast<int>(i)] = v;
        }
        if (ok) out = c;
    }
};

}  // namespace

const char* textureKindName(TextureKind kind) {
    switch (kind) {
        case TextureKind::None: return "none";
        case TextureKind::Stripes: return "stripes";
        case TextureKind::Checker: return "checker";
    }
    return "?";
}

// Builds a new object and copies just the name and look, so the Object base is set up afresh;
// later changes to either material don't show in the other.
std::unique_ptr<Material> Material::clone() const {
    auto copy = std::make_unique<Material>();
    copy->name_ = name_;
    copy->look_ = look_;
    return copy;
}

std::vector<Material::LoadProblem> Material::loadJson(const nlohmann::json& json) {
    Problems problems;
    MaterialReader read{problems};
    if (!json.is_object()) {
        read.fail("", "a material is a JSON object");
        return problems;
    }
    // Starts from the defaults, not from the current look_, so a key missing from the file resets
    // its setting: loading {"unlit": true} into a striped material makes it plain.
    Look m;  // filled first so a bad file changes nothing
    for (auto& [key, value] : json.items()) {
        const std::string path = "/" + key;
        if (key == "color") {
            read.colour(value, path, m.color);
        } else if (key == "alpha") {
            // Read after the loop: it overrides the colour's own alpha whatever the key order.
        } else if (key == "unlit") {
            if (value.is_boolean()) m.unlit = value.get<bool>();
            else read.fail(path, "expected true or false");
        } else if (key == "texture") {
            if (!value.is_object()) {
                read.fail(path, "expected an object {kind, tiling, offset, color}");
                // Skips only this key; the remaining ones are still checked.
                continue;
            }
            for (auto& [tkey, tvalue] : value.items()) {
                const std::string tpath = path + "/" + tkey;
                if (tkey == "kind") {
                    std::string kind = tvalue.is_string() ? tvalue.get<std::string>() : "";
                    if (kind == "none") m.textureKind = TextureKind::None;
                    else if (kind == "stripes") m.textureKind = TextureKind::Stripes;
                    else if (kind == "checker") m.textureKind = TextureKind::Checker;
                    else read.fail(tpath, "expected \"none\", \"stripes\" or \"checker\"");
                } else if (tkey == "tiling") {
                    read.vec2(tvalue, tpath, m.tiling);
                } else if (tkey == "offset") {
                    read.vec2(tvalue, tpath, m.offset);
                } else if (tkey == "color") {
                    read.colour(tvalue, tpath, m.secondColor);
                } else {
                    read.fail(tpath, "unknown texture setting (known: kind, tiling, offset, color)");
                }
            }
        } else {
            read.fail(path, "unknown material setting (known: color, alpha, unlit, texture)");
        }
    }
    // The presence test must come first, because operator[] on a const JSON object requires the
    // key to exist. With "color": "#ff0000ff" and "alpha": 0.5 the final alpha is 0.5.
    if (json.contains("alpha")) {
        float a = 1.f;
        if (read.number(json["alpha"], "/alpha", a)) {
            if (a < 0.f || a > 1.f) read.fail("/alpha", "alpha runs from 0 to 1");
            else m.color.a = a;
        }
    }
    // Unknown keys count as problems too, so a single misspelt setting rejects the whole file.
    if (!problems.empty()) return problems;
    look_ = m;
    return problems;
}

}  // namespace engine

// Gives back null both when the request carries no JSON, with no error reported here, and when any
// problem was found, after passing each one to the request.
std::unique_ptr<engine::Material> engine::Material::loadAsset(const AssetRequest& request) {
    if (!request.json) return nullptr;
    auto material = std::make_unique<Material>();
    material->setName(request.name);
    auto problems = material->loadJson(*request.json);
    for (auto& p : problems) request.error(p.path, p.message);
    // The move is needed because a conditional expression would otherwise have to copy the
    // unique_ptr.
    return problems.empty() ? std::move(material) : nullptr;
}
