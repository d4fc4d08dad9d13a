/*
 * Manages what the Renderer needs to draw one object: material slots, private material copies, and
 * a cached world matrix with its bounds. The three world getters go through refresh(), which
 * recomputes them together. The texture offset source is cached separately, and enabling or
 * disabling adds the component to the Renderer or removes it.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/data/registry.h"
#include "engine/object/world.h"
#include "engine/render/renderer.h"

namespace engine {

MeshRenderer::~MeshRenderer() = default;

Material* MeshRenderer::material(std::size_t index) const {
    return index < materials.size() ? materials[index].get() : nullptr;
}

void MeshRenderer::setMaterial(Ref<Material> material, std::size_t index) {
    // Slots skipped over by the growth hold empty refs.
    if (materials.size() <= index) materials.resize(index + 1);
    materials[index] = material;
}

Material* MeshRenderer::materialInstance(std::size_t index) {
    Material* current = material(index);
    // Only a material in instances_ counts as private. If setMaterial has since put a shared one
    // in the slot, another copy is made; the earlier copy stays owned here.
    for (auto& owned : instances_)
        if (owned.get() == current) return current;
    // An empty slot gets a fresh default material.
    auto copy = current ? current->clone() : std::make_unique<Material>();
    Material* raw = copy.get();
    instances_.push_back(std::move(copy));
    setMaterial(raw, index);
    return raw;
}

void MeshRenderer::refresh() {
    std::uint64_t v = transform().version();
    // mesh is a public field that can change without the transform's version moving, so both are
    // compared.
    if (v == modelVersion_ && mesh == modelMesh_) return;
    model_ = transform().worldMatrix();
    modelVersion_ = v;
    modelMesh_ = mesh;
    const MeshData& data = primitiveMesh(mesh);
    const Vec3 x(model_[0]), y(model_[1]), z(model_[2]);
    // The matrix columns carry the scale, so the longest one bounds any direction: scale (1, 3, 1)
    // triples the radius.
    radius_ = data.boundRadius * std::max({glm::length(x), glm::length(y), glm::length(z)});
    const Vec3 h = data.halfExtents;
    // Sums each local axis's reach along the world axes. A unit box turned 45 degrees about y
    // reaches 0.354 + 0.354 = 0.707 in x.
    extent_ = glm::abs(x) * h.x + glm::abs(y) * h.y + glm::abs(z) * h.z;
}

const Mat4& MeshRenderer::worldMatrix() {
    refresh();
    return model_;
}

float MeshRenderer::worldRadius() {
    refresh();
    return radius_;
}

Vec3 MeshRenderer::worldExtent() {
    refresh();
    return extent_;
}

const TextureOffset* MeshRenderer::textureOffsetSource() {
    // Looked up again only when the object's components change (a destroyed source is seen by its ref).
    const auto& components = gameObject().components();
    if (components.size() != componentsSeen_ || (offset_ && !offsetSource_)) {
        componentsSeen_ = components.size();
        offset_ = nullptr;
        offsetSource_ = nullptr;
        // The first component that provides a TextureOffset wins. The ref is stored beside the raw
        // pointer because the pointer alone cannot show that its object is gone.
        for (const auto& c : components)
            if (auto* source = dynamic_cast<const TextureOffset*>(c.get())) {
                offset_ = source;
                offsetSource_ = c.get();
                break;
            }
    }
    return offsetSource_ ? offset_ : nullptr;
}

void MeshRenderer::onEnable() { world().service<Renderer>().add(*this); }
void MeshRenderer::onDisable() {
    if (auto* r = world().findService<Renderer>()) r->remove(*this);
}

}  // namespace engine

void engine::MeshRenderer::describe(ComponentType<MeshRenderer>& type) {
    STACKMINE_FIELD(type, mesh);
    STACKMINE_FIELD(type, materials);
    STACKMINE_FIELD(type, castShadow);
    STACKMINE_FIELD(type, wear);
}
