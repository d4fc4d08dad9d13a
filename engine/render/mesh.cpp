/*
 * Generates the primitive shapes in code and keeps one shared copy of each. Each build function
 * feeds a Builder with flat faces or with outlines revolved about the y axis; the Builder fixes
 * the winding, groups indices into sub-meshes and measures the bounds in finish(). The name table
 * and the mesh table are both indexed by MeshKind, so their order has to follow the enum.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/data/registry.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// One point of an outline to be revolved: its distance from the y axis, its height, the surface
// normal in that half-plane and the texture v shared by its whole ring.
struct ProfilePoint {
    float radius, y;
    Vec2 normal;  ///< (radial, vertical)
    float v;
};

// Collects one mesh. Add vertices and triangles, call closeSubMesh after each group that needs its
// own material, then finish() once, which moves the mesh out.
class Builder {
public:
    MeshData mesh;

    // Returns the new vertex's index. Indices are 16 bits, so a mesh can address at most 65536
    // vertices; the sphere uses 17 rings of 25, which is 425. The normal must not be zero, as it
    // is normalized here.
    std::uint16_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        mesh.vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint16_t>(mesh.vertices.size() - 1);
    }
    /// Adds a triangle turned so that it faces the side its vertex normals point to; drops slivers of no area
    /// (the poles of a sphere, the apex of a cone).
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const auto& va = mesh.vertices[a];
        const auto& vb = mesh.vertices[b];
        const auto& vc = mesh.vertices[c];
        Vec3 cross = glm::cross(vb.position - va.position, vc.position - va.position);
        // The squared length of the cross product is four times the squared area, so this drops
        // triangles whose corners coincide or lie on one line.
        if (glm::dot(cross, cross) < 1e-14f) return;
        // Swapping two corners reverses the facing, so callers may pass corners in either
        // direction as long as their normals point outwards.
        if (glm::dot(cross, va.normal + vb.normal + vc.normal) < 0.f) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    // Takes the corners in order around the edge and splits along a-c. Where a and d coincide at a
    // pole, only the second triangle is dropped.
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    /// Revolves a profile about the y axis; consecutive profile points are joined by a band of quads.
    void lathe(const std::vector<ProfilePoint>& profile, int segments) {
        std::vector<std::uint16_t> previous, ring;
        for (const ProfilePoint& p : profile) {
            ring.clear();
            // Runs to i == segments on purpose: the last vertex repeats the first one's position
            // with u = 1 instead of 0. Sharing a single vertex would squeeze the whole texture
            // backwards into the last segment.
            for (int i = 0; i <= segments; ++i) {
                float u = float(i) / float(segments);
                float angle = u * 2.f * kPi;
                float c = std::cos(angle), s = std::sin(angle);
                ring.push_back(vertex({p.radius * c, p.y, p.radius * s}, {p.normal.x * c, p.normal.y, p.normal.x * s},
                                      {u, p.v}));
            }
            // The first ring has nothing to join to; from the second on, each ring is tied to the
            // one before it.
            if (!previous.empty())
                for (int i = 0; i < segments; ++i) quad(previous[i], ring[i], ring[i + 1], previous[i + 1]);
            previous = ring;
        }
    }
    // Takes the indices added since the previous sub-mesh ended. For the box the first call gives
    // {0, 30}, five faces of 6 indices, and the second gives {30, 6}.
    void closeSubMesh() {
        std::uint32_t first = mesh.subMeshes.empty()
                                  ? 0
                                  : mesh.subMeshes.back().firstIndex + mesh.subMeshes.back().indexCount;
        mesh.subMeshes.push_back({first, static_cast<std::uint32_t>(mesh.indices.size()) - first});
    }
    MeshData finish() {
        // Shapes that never close a sub-mesh get one covering everything. Once one was closed,
        // later indices need their own closeSubMesh call to belong to a run.
        if (mesh.subMeshes.empty()) closeSubMesh();
        for (const MeshVertex& v : mesh.vertices) {
            // Both bounds are measured from the origin, not from the mesh's centre. The box gets a
            // radius of about 0.866 and half extents of 0.5.
            mesh.boundRadius = std::max(mesh.boundRadius, glm::length(v.position));
            mesh.halfExtents = glm::max(mesh.halfExtents, glm::abs(v.position));
        }
        return std::move(mesh);
    }
};

// Adds a unit square half a unit out along n. u and v are unit vectors spanning the face and set
// the direction of its texture coordinates; its four vertices are its own, which keeps the box
// edges hard.
void boxFace(Builder& b, Vec3 n, Vec3 u, Vec3 v) {
    Vec3 c = n * 0.5f;
    auto p0 = b.vertex(c - u * 0.5f - v * 0.5f, n, {0.f, 0.f});
    auto p1 = b.vertex(c + u * 0.5f - v * 0.5f, n, {1.f, 0.f});
    auto p2 = b.vertex(c + u * 0.5f + v * 0.5f, n, {1.f, 1.f});
    auto p3 = b.vertex(c - u * 0.5f + v * 0.5f, n, {0.f, 1.f});
    b.quad(p0, p1, p2, p3);
}

MeshData buildBox() {
    Builder b;
    // Side faces run v up the side; the top face runs u along x and v along z (a belt's length).
    boxFace(b, kRight, kForward, kUp);
    boxFace(b, -kRight, -kForward, kUp);
    boxFace(b, kForward, -kRight, kUp);
    boxFace(b, -kForward, kRight, kUp);
    boxFace(b, -kUp, kRight, kForward);
    // The five faces so far become sub-mesh 0; the top must be added after this call to become
    // sub-mesh 1.
    b.closeSubMesh();
    boxFace(b, kUp, kRight, kForward);
    b.closeSubMesh();
    return b.finish();
}

// Samples a circular outline of radius 0.5 about height centreY, steps + 1 points with both ends
// included. Angle 0 points straight out and pi/2 straight up; v is vBase at centreY and changes by
// vScale per unit of height.
std::vector<ProfilePoint> arc(float centreY, float fromAngle, float toAngle, int steps, float vScale, float vBase) {
    std::vector<ProfilePoint> out;
    for (int i = 0; i <= steps; ++i) {
        float a = fromAngle + (toAngle - fromAngle) * float(i) / float(steps);
        float y = centreY + 0.5f * std::sin(a);
        out.push_back({0.5f * std::cos(a), y, {std::cos(a), std::sin(a)}, vBase + (y - centreY) * vScale});
    }
    return out;
}

MeshData buildSphere() {
    Builder b;
    // From pole to pole, y runs from -0.5 to 0.5, so v = 0.5 + y covers 0 to 1.
    auto profile = arc(0.f, -kPi / 2, kPi / 2, 16, 1.f, 0.5f);
    b.lathe(profile, 24);
    return b.finish();
}

MeshData buildCapsule() {
    Builder b;
    // The lower half ball takes v 0 to 0.25 and the upper one 0.75 to 1, so v follows height
    // evenly over the whole capsule.
    auto profile = arc(-0.5f, -kPi / 2, 0.f, 8, 0.5f, 0.25f);
    auto top = arc(0.5f, 0.f, kPi / 2, 8, 0.5f, 0.75f);
    // The band between the last lower point and the first upper one, at y = -0.5 and y = 0.5,
    // forms the straight side.
    profile.insert(profile.end(), top.begin(), top.end());
    b.lathe(profile, 24);
    return b.finish();
}

MeshData buildCylinder() {
    Builder b;
    // Side and caps are revolved separately so the rims have two sets of vertices with different
    // normals; one joined outline would shade the edge as if it were round.
    b.lathe({{0.5f, -1.f, {1.f, 0.f}, 0.f}, {0.5f, 1.f, {1.f, 0.f}, 1.f}}, 24);
    b.lathe({{0.f, 1.f, {0.f, 1.f}, 0.f}, {0.5f, 1.f, {0.f, 1.f}, 1.f}}, 24);
    b.lathe({{0.5f, -1.f, {0.f, -1.f}, 1.f}, {0.f, -1.f, {0.f, -1.f}, 0.f}}, 24);
    return b.finish();
}

MeshData buildCone() {
    Builder b;
    // The side runs from (0.5, -0.5) to (0, 0.5), direction (-0.5, 1); (1, 0.5) is perpendicular
    // to it, since -0.5 + 0.5 = 0.
    Vec2 side = glm::normalize(Vec2(1.f, 0.5f));
    b.lathe({{0.5f, -0.5f, side, 0.f}, {0.f, 0.5f, side, 1.f}}, 24);
    b.lathe({{0.5f, -0.5f, {0.f, -1.f}, 1.f}, {0.f, -0.5f, {0.f, -1.f}, 0.f}}, 24);
    return b.finish();
}

MeshData buildOctahedron() {
    Builder b;
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f})
            for (float sz : {-1.f, 1.f}) {
                // One face per octant, with three vertices of its own and the octant's diagonal as
                // normal, so the faces shade flat.
                Vec3 n(sx, sy, sz);
                auto a = b.vertex({0.5f * sx, 0.f, 0.f}, n, {0.f, 0.5f});
                auto c = b.vertex({0.f, 0.5f * sy, 0.f}, n, {0.5f, sy > 0 ? 1.f : 0.f});
                auto d = b.vertex({0.f, 0.f, 0.5f * sz}, n, {1.f, 0.5f});
                b.triangle(a, c, d);
            }
    return b.finish();
}

MeshData buildPlane() {
    Builder b;
    boxFace(b, kUp, kRight, kForward);
    // The face sits at y = 0.5 of a unit box; a plane lies at the origin.
    for (auto& v : b.mesh.vertices) v.position.y = 0.f;
    // Measured after the flattening, so the half extents have y = 0 and the radius is about 0.707.
    return b.finish();
}

constexpr std::array<const char*, kMeshKindCount> kNames = {"Box",   "Sphere", "Capsule",   "Cylinder",
                                                            "Plane", "Cone",   "Octahedron"};

}  // namespace

const char* meshKindName(MeshKind kind) {
    auto i = static_cast<std::size_t>(kind);
    return i < kNames.size() ? kNames[i] : "?";
}

std::optional<MeshKind> meshKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        std::string_view known = kNames[i];
        // Equal lengths are required first, which also keeps name[k] in range below.
        if (known.size() != name.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < known.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(known[k])) ==
                   std::tolower(static_cast<unsigned char>(name[k]));
        if (same) return static_cast<MeshKind>(i);
    }
    return std::nullopt;
}

const MeshData& primitiveMesh(MeshKind kind) {
    // Initialized on the first call for any kind, building all seven shapes at once; later calls
    // only index the array, so returned references stay valid.
    static const std::array<MeshData, kMeshKindCount> meshes = {
        buildBox(), buildSphere(), buildCapsule(), buildCylinder(), buildPlane(), buildCone(), buildOctahedron(),
    };
    // at() throws std::out_of_range for a kind outside the table.
    return meshes.at(static_cast<std::size_t>(kind));
}

}  // namespace engine

void engine::describe(EnumType<MeshKind>& type) {
    // Takes the names from meshKindName, so scene data and the name lookup share one table.
    for (int k = 0; k < engine::kMeshKindCount; ++k) {
        auto kind = static_cast<engine::MeshKind>(k);
        type.value(engine::meshKindName(kind), kind);
    }
}
