// MeshRenderer: draws its object's transform with a primitive mesh and one material per sub-mesh.
// A compound model is a tree of objects, each with its own MeshRenderer (built from a template).
// Visible while it is enabled and its object is active; the renderer service draws it, also casting a blob shadow.
#pragma once

#include <memory>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/object/texture_offset.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer final : public Component {
public:
    static void describe(ComponentType<MeshRenderer>& type);

    MeshRenderer() = default;
    ~MeshRenderer() override;

    // --- scene data ---
    MeshKind mesh = MeshKind::Box;
    /// Material of each sub-mesh (a box's top face is sub-mesh 1; see mesh.h). Sub-meshes past the end of the
    /// list use the last entry; an empty list or a destroyed material draws plain white.
    std::vector<Ref<Material>> materials;
    /// Casts a shadow (into the sun's shadow map, or a soft blob on the ground for small things).
    bool castShadow = true;
    /// Surface wear, 0 (whole) .. 1 (worn out), drawn as cracks.
    float wear = 0.f;

    /// The material of slot `index` (nullptr when there is none).
    Material* material(std::size_t index = 0) const;
    /// Puts `material` into slot `index`, growing the list as needed.
    void setMaterial(Ref<Material> material, std::size_t index = 0);
    /// A copy of slot `index`'s material owned by this renderer, made on first call and kept in the slot, so a
    /// change (tiling, offset, colour) affects this renderer only. Lives as long as the renderer.
    Material* materialInstance(std::size_t index = 0);

    /// Object-to-world matrix, recomputed only when the transform changed.
    const Mat4& worldMatrix();
    /// Radius of a sphere about the object's position holding the mesh, and half the size of the world-axis box
    /// holding it (world units); cached with the matrix.
    float worldRadius();
    Vec3 worldExtent();
    /// The component on this object that scrolls its texture (engine/object/texture_offset.h), or nullptr.
    const TextureOffset* textureOffsetSource();

    void onEnable() override;
    void onDisable() override;

private:
    friend class Renderer;
    std::vector<std::unique_ptr<Material>> instances_;
    void refresh();
    Mat4 model_{1.f};
    float radius_ = 0.f;
    Vec3 extent_{0.f};
    std::uint64_t modelVersion_ = 0;
    MeshKind modelMesh_ = MeshKind::Box;
    std::int32_t registryIndex_ = -1;
    Ref<Component> offsetSource_;
    const TextureOffset* offset_ = nullptr;
    std::size_t componentsSeen_ = 0;
};

}  // namespace engine
