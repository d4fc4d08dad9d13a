// Material: how a surface looks — a colour with alpha, an optional procedural texture (stripes or checker) with
// tiling and offset, lit or unlit. An asset ("material:<name>", content/materials/<name>.json) that code may change
// at run time; every renderer using the same material sees the change (MeshRenderer::materialInstance gives a copy
// of its own). Colours are display values 0..1, used as given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/object/math.h"
#include "engine/object/object.h"

namespace engine {

struct AssetRequest;

enum class TextureKind : std::uint8_t {
    None,     ///< plain colour
    Stripes,  ///< bands across v: colour, then the second colour, once per tile
    Checker,  ///< squares alternating the two colours, one per tile
};

const char* textureKindName(TextureKind kind);

class Material final : public Object {
public:
    Material() = default;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    /// Base colour; its alpha is the material's alpha (below 1: drawn blended, after the opaque objects).
    Color color() const { return look_.color; }
    void setColor(Color c) { look_.color = c; }
    float alpha() const { return look_.color.a; }
    void setAlpha(float a) { look_.color.a = a; }
    bool transparent() const { return look_.color.a < 0.999f; }

    TextureKind textureKind() const { return look_.textureKind; }
    void setTextureKind(TextureKind kind) { look_.textureKind = kind; }
    /// The texture's second colour (the stripes between the bands, the other squares).
    Color secondColor() const { return look_.secondColor; }
    void setSecondColor(Color c) { look_.secondColor = c; }
    /// Repeats of the texture across the surface (u, v), and where it starts, in tiles (scrolling = moving this).
    Vec2 textureTiling() const { return look_.tiling; }
    void setTextureTiling(Vec2 tiling) { look_.tiling = tiling; }
    Vec2 textureOffset() const { return look_.offset; }
    void setTextureOffset(Vec2 offset) { look_.offset = offset; }

    /// Unlit materials ignore the light (markers, effects).
    bool unlit() const { return look_.unlit; }
    void setUnlit(bool unlit) { look_.unlit = unlit; }

    /// A new material with the same settings (its own handle).
    std::unique_ptr<Material> clone() const;

    struct LoadProblem {
        std::string path;  ///< JSON pointer of the bad value ("/texture/kind")
        std::string message;
    };
    /// Reads the settings of a material file: {"color": [r, g, b(, a)] or "#rrggbb(aa)", "alpha": 0..1,
    /// "unlit": bool, "texture": {"kind": "none|stripes|checker", "tiling": [u, v], "offset": [u, v],
    /// "color": second colour}}, every key optional. Returns every problem found; with any, nothing is changed.
    std::vector<LoadProblem> loadJson(const nlohmann::json& json);
    /// The loader of the asset kind "material" ("material:<name>": content/materials/<name>.json).
    static std::unique_ptr<Material> loadAsset(const AssetRequest& request);

private:
    /// Everything a material file sets, kept together so loading can fill a copy and swap it in whole.
    struct Look {
        Color color{1.f};
        Color secondColor{0.f, 0.f, 0.f, 1.f};
        Vec2 tiling{1.f};
        Vec2 offset{0.f};
        TextureKind textureKind = TextureKind::None;
        bool unlit = false;
    };
    std::string name_;
    Look look_;
};

}  // namespace engine
