// Primitive meshes: the shapes scene objects are drawn with, built once on the CPU and shared by every renderer.
// Sizes (world units, before the object's scale): box 1×1×1, sphere diameter 1, capsule diameter 1 and height 2,
// cylinder diameter 1 and height 2, cone base diameter 1 and height 1 (apex up), octahedron 1 tip to tip,
// plane 1×1 in x/z facing +y. All are centred on the object's origin.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/math.h"

namespace engine {

enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Cone, Octahedron };
/// Its value names in scene data.
void describe(EnumType<MeshKind>& type);
inline constexpr int kMeshKindCount = 7;

/// "Box", "Sphere", ... (the names scene files use).
const char* meshKindName(MeshKind kind);
/// Accepts the names above in any letter case; nullopt for anything else.
std::optional<MeshKind> meshKindFromName(std::string_view name);

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

/// A run of indices drawn with one material.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;  ///< triangles; seen from outside they turn clockwise on screen
    /// The box has two: 0 = sides and bottom, 1 = the top face (+y), so a belt or a tile top can carry its own
    /// material. Every other primitive has one.
    std::vector<SubMesh> subMeshes;
    float boundRadius = 0.f;  ///< radius of the sphere around the origin that holds every vertex
    Vec3 halfExtents{0.f};    ///< half size of the axis-aligned box that holds every vertex
};

/// The shared mesh of `kind`, built on first use; lives until the process ends.
const MeshData& primitiveMesh(MeshKind kind);

}  // namespace engine
