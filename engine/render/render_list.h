// Render list: everything one frame draws in the 3D pass, built on the CPU by the Renderer (also headless) and
// issued by a render device. Instances that share a mesh and a pass are grouped into one batch (one instanced
// draw call), so hundreds of tiles cost a handful of draws. Transient: rebuilt every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/math.h"
#include "engine/render/mesh.h"

namespace engine {

/// Mesh slot of a batch: a MeshKind, or the flat quad used for billboards and blob shadows.
inline constexpr std::uint8_t kQuadMesh = kMeshKindCount;

enum class RenderPass : std::uint8_t {
    Opaque,       ///< depth tested and written, lit
    ShadowCaster, ///< depth only, seen from the light, into the shadow map
    Shadow,       ///< soft dark discs on the ground, each pixel darkened once
    Transparent,  ///< blended, back to front
};

/// Per-instance data, laid out as the shaders read it.
struct RenderInstance {
    Mat4 model;       ///< object to world
    Vec4 color;       ///< base colour and alpha
    Vec4 color2;      ///< the texture's second colour
    Vec4 uvTransform; ///< tiling (x, y), offset (z, w)
    Vec4 params;      ///< x: TextureKind, y: 1 lit / 0 unlit, z: shape (0 solid, 1 soft disc, 2 round spot), w: wear
};

struct RenderBatch {
    std::uint8_t mesh = 0;     ///< MeshKind value or kQuadMesh
    std::uint8_t subMesh = 0;
    RenderPass pass = RenderPass::Opaque;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

struct LineVertex {
    Vec3 position;  ///< world
    Vec4 color;
};

struct RenderList {
    bool hasCamera = false;
    Mat4 view{1.f}, projection{1.f};
    Vec3 cameraPosition{0.f};
    Color clearColor{0.f, 0.f, 0.f, 1.f};
    Vec3 lightDirection{0.f, -1.f, 0.f};  ///< where the light travels (unit)
    Color lightColor{1.f};                ///< colour × intensity
    Color ambient{0.4f};
    /// Per channel, scales lit colours so a surface facing straight up in full light shows its authored colour.
    Color exposure{1.f};

    /// Shadow map: when on, ShadowCaster batches are drawn from the light through `lightViewProjection` (world to
    /// the light's clip space) and lit surfaces lose `shadowStrength` of their direct light where occluded.
    bool shadowMap = false;
    int shadowMapSize = 2048;  ///< texels per side
    Mat4 lightViewProjection{1.f};
    float shadowStrength = 0.f;

    /// The 3D pass's resolution as a share of the picture's (0.25..1), scaled up when it is copied to the screen:
    /// fewer pixels to shade on a slow GPU, while the UI overlay is still drawn at the full resolution.
    float sceneScale = 1.f;

    std::vector<RenderInstance> instances;
    std::vector<RenderBatch> batches;          ///< in drawing order
    std::vector<LineVertex> lineVertices;      ///< triangles (3 per), camera-facing, drawn in one call

    /// Instances drawn from renderers (not shadows, particles or lines).
    std::uint32_t meshInstances = 0;
    std::uint32_t culled = 0;  ///< renderers skipped as out of view

    std::size_t drawCalls() const { return batches.size() + (lineVertices.empty() ? 0 : 1); }
    void clear();
};

}  // namespace engine
