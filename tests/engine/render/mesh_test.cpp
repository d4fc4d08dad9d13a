// Primitive meshes: sizes, closed surfaces turned outward, and the box's separate top face.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/mesh.h"

using namespace engine;

namespace {

struct Expected {
    MeshKind kind;
    Vec3 halfExtents;
    bool closed;
};

const Expected kPrimitives[] = {
    {MeshKind::Box, {0.5f, 0.5f, 0.5f}, true},       {MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Capsule, {0.5f, 1.f, 0.5f}, true},    {MeshKind::Cylinder, {0.5f, 1.f, 0.5f}, true},
    {MeshKind::Plane, {0.5f, 0.f, 0.5f}, false},     {MeshKind::Cone, {0.5f, 0.5f, 0.5f}, true},
    {MeshKind::Octahedron, {0.5f, 0.5f, 0.5f}, true},
};

using Key = std::tuple<long, long, long>;
Key quantize(Vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

}  // namespace

TEST(PrimitiveMeshTest, EveryShapeHasItsSizeAndFacesOutward) {
    for (const Expected& e : kPrimitives) {
        SCOPED_TRACE(meshKindName(e.kind));
        const MeshData& m = primitiveMesh(e.kind);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        EXPECT_NEAR(m.halfExtents.x, e.halfExtents.x, 1e-4f);
        EXPECT_NEAR(m.halfExtents.y, e.halfExtents.y, 1e-4f);
        EXPECT_NEAR(m.halfExtents.z, e.halfExtents.z, 1e-4f);
        // Culling trusts the bound: nothing may stick out of it.
        for (const MeshVertex& v : m.vertices) {
            ASSERT_LE(glm::length(v.position), m.boundRadius + 1e-5f);
            ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        }

        // Every shape is convex around its centre: each triangle's winding normal points away from it (the
        // plane's points up), which is what back-face culling relies on.
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                 c = m.vertices[m.indices[i + 2]].position;
            Vec3 winding = glm::cross(b - a, c - a);
            Vec3 outward = e.closed ? (a + b + c) / 3.f : kUp;
            ASSERT_GT(glm::dot(winding, outward), 0.f) << "triangle " << i / 3;
        }

        // Closed shapes have no holes: every edge is walked once each way by the triangles beside it.
        if (!e.closed) continue;
        std::map<std::pair<Key, Key>, int> edges;
        for (std::size_t i = 0; i < m.indices.size(); i += 3)
            for (int k = 0; k < 3; ++k) {
                Key from = quantize(m.vertices[m.indices[i + k]].position);
                Key to = quantize(m.vertices[m.indices[i + (k + 1) % 3]].position);
                ++edges[{from, to}];
            }
        for (auto& [edge, count] : edges) {
            ASSERT_EQ(count, 1) << "an edge walked twice the same way";
            ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "an open edge";
        }
    }
}

TEST(PrimitiveMeshTest, BoxTopFaceIsItsOwnSubMesh) {
    const MeshData& box = primitiveMesh(MeshKind::Box);
    ASSERT_EQ(box.subMeshes.size(), 2u);
    const SubMesh& sides = box.subMeshes[0];
    const SubMesh& top = box.subMeshes[1];
    EXPECT_EQ(sides.firstIndex + sides.indexCount, top.firstIndex);
    EXPECT_EQ(top.firstIndex + top.indexCount, box.indices.size());
    EXPECT_EQ(top.indexCount, 6u);
    for (std::uint32_t i = top.firstIndex; i < top.firstIndex + top.indexCount; ++i) {
        const MeshVertex& v = box.vertices[box.indices[i]];
        EXPECT_FLOAT_EQ(v.position.y, 0.5f);
        // The top's texture runs u along x and v along z, so a belt's tiling along its length is v.
        EXPECT_NEAR(v.uv.x, v.position.x + 0.5f, 1e-6f);
        EXPECT_NEAR(v.uv.y, v.position.z + 0.5f, 1e-6f);
    }
    for (std::uint32_t i = 0; i < sides.indexCount; ++i) EXPECT_LT(box.vertices[box.indices[i]].normal.y, 0.5f);
    for (MeshKind other : {MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cone}) EXPECT_EQ(primitiveMesh(other).subMeshes.size(), 1u);
}

TEST(PrimitiveMeshTest, NamesReadInAnyCaseAndUnknownOnesAreRefused) {
    for (int k = 0; k < kMeshKindCount; ++k) {
        auto kind = static_cast<MeshKind>(k);
        EXPECT_EQ(meshKindFromName(meshKindName(kind)), kind);
    }
    EXPECT_EQ(meshKindFromName("capsule"), MeshKind::Capsule);
    EXPECT_EQ(meshKindFromName("OCTAHEDRON"), MeshKind::Octahedron);
    EXPECT_FALSE(meshKindFromName("Teapot"));
    EXPECT_FALSE(meshKindFromName(""));
    EXPECT_FALSE(meshKindFromName("Box "));
}
