/*
 * Draws a RenderList and up to two overlay lists with OpenGL ES 3.0. Each frame uploads the
 * instances once, fills the shadow map, draws the 3D scene into an off-screen picture, copies that
 * to the window through the anti-aliasing shader and lays the overlays on top at window
 * resolution. The passes share GL's global state, so each relies on the program, masks and
 * blending its caller set, and the order inside draw is part of the contract. Vertex arrays and
 * image textures are kept between frames and aged by a frame counter. If the shadow map or the
 * off-screen picture cannot be made, that feature is switched off and drawing goes on.
 */
#include "engine/render/gl_device.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/draw_list.h"
#include "engine/object/log.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"

namespace engine {

namespace {

// Locations 0 to 2 come from the mesh and 3 to 10 from the instance; pointBatchAttributes uses the
// same numbers, so both must change together. vFaceUv shifts the texture coordinates by an amount
// taken from the rounded normal, so that faces do not repeat one crack pattern: a normal of +y
// adds 3 * 3.7 = 11.1 to v, one of -y adds -7.4. vLocal runs from -1 to 1 across the quad, which
// the round fade in the fragment shader needs.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aColor2;
layout(location = 9) in vec4 aUvTransform;
layout(location = 10) in vec4 aParams;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
out vec4 vColor2;
out vec4 vParams;
out vec4 vLightPosition;
out vec2 vFaceUv;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vNormal = mat3(model) * aNormal;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    vFaceUv = aUv + floor(aNormal * 2.5 + 0.5).xy * 3.7 + floor(aNormal.z * 2.5 + 0.5) * 1.9;
    vLocal = aPosition.xy * 2.0;
    vColor = aColor;
    vColor2 = aColor2;
    vParams = aParams;
    vec4 world = model * vec4(aPosition, 1.0);
    // Looked up a little off the surface, so a face does not shadow itself.
    vLightPosition = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * 0.04, 1.0);
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
in vec4 vColor2;
in vec4 vParams;
in vec4 vLightPosition;
in vec2 vFaceUv;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uExposure;
uniform float uShadowStrength;  // 0: no shadow map
uniform vec2 uShadowTexel;
uniform highp sampler2DShadow uShadowMap;
out vec4 fragColor;

// Share of the direct light reaching this point: 3 x 3 filtered lookups for a soft edge.
float sunlight() {
    vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - 0.0008));
    return lit / 9.0;
}

vec2 hash2(vec2 p) {
    p = vec2(dot(p, vec2(127.1, 311.7)), dot(p, vec2(269.5, 183.3)));
    return fract(sin(p) * 43758.5453);
}

// Cracks: the borders of a jittered cell pattern on each face; more cells break open as the wear grows.
float cracks(vec2 uv, float wear) {
    vec2 p = uv * 3.0, cell = floor(p), f = fract(p);
    float d1 = 8.0, d2 = 8.0;
    vec2 id = cell;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            vec2 g = vec2(float(i), float(j));
            vec2 r = g + hash2(cell + g) - f;
            float d = dot(r, r);
            if (d < d1) { d2 = d1; d1 = d; id = cell + g; }
            else if (d < d2) d2 = d;
        }
    float edge = sqrt(d2) - sqrt(d1);
    float open = step(hash2(id + 7.0).x, wear * 1.1);
    return open * (1.0 - smoothstep(0.035, 0.075, edge));
}

void main() {
    vec4 base = vColor;
    if (vParams.x > 0.5) {
        float t = vParams.x < 1.5 ? step(0.5, fract(vUv.y))
                                  : mod(floor(vUv.x) + floor(vUv.y), 2.0);
        base = mix(vColor, vColor2, t);
    }
    if (vParams.z > 0.5) {
        float r = length(vLocal);
        base.a *= vParams.z < 1.5 ? 1.0 - smoothstep(0.3, 1.0, r) : 1.0 - smoothstep(0.7, 1.0, r);
        if (base.a <= 0.004) discard;
    }
    vec3 color = base.rgb;
    if (vParams.w > 0.0) color *= 1.0 - 0.7 * cracks(vFaceUv, vParams.w);
    if (vParams.y > 0.5) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        if (uShadowStrength > 0.0 && diffuse > 0.0) diffuse *= 1.0 - uShadowStrength * (1.0 - sunlight());
        color *= uExposure * (uAmbient + uLightColor * diffuse);
    }
    fragColor = vec4(color, base.a);
}
)";

// Uses the position and model locations of the mesh shader, so the shadow pass can draw with the
// same batch vertex arrays. The other attributes are enabled there but simply not read.
const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0)); }
)";

// Empty on purpose: the pass stores depth alone, which the rasteriser writes by itself, but a GL
// ES program still needs a fragment shader to link.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// One triangle over the whole screen, placed from the vertex index (no buffer needed).
const char* kScreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Fast approximate anti-aliasing: blurs along the edges found by the luma contrast of the finished 3D picture,
// for displays (and software GL) without multisampling.
const char* kFxaaFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec3 m = texture(uScene, vUv).rgb;
    vec3 nw = texture(uScene, vUv + vec2(-1.0, -1.0) * uTexel).rgb;
    vec3 ne = texture(uScene, vUv + vec2(1.0, -1.0) * uTexel).rgb;
    vec3 sw = texture(uScene, vUv + vec2(-1.0, 1.0) * uTexel).rgb;
    vec3 se = texture(uScene, vUv + vec2(1.0, 1.0) * uTexel).rgb;
    float lm = luma(m), lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.0312, hi * 0.125)) { fragColor = vec4(m, 1.0); return; }
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uScene, vUv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uScene, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, vUv - dir * 0.5).rgb + texture(uScene, vUv + dir * 0.5).rgb);
    float lb = luma(b);
    fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";

// Line vertices are already in world space and carry their own colour, so there is no model matrix
// and no per-instance data.
const char* kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Positions are in pixels with y running down, and clip space has y running up, hence the flip. On
// a screen 800 wide and 600 high, (0, 0) goes to (-1, 1) and (800, 600) to (1, -1). drawShadows
// sets uScreen to 1 x 1 to cover the whole picture with unit corners.
const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texture is multiplied by the vertex colour, so shapes without an image can use the same
// program with a white texel bound.
const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns 0 on failure with the driver's message in `error`, and has then already deleted the
// shader. On success the caller owns the shader and must delete it.
GLuint compile(GLenum type, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero-filled and read one byte short, so the text stays terminated even if the driver
        // writes nothing or cuts a long log.
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof text - 1, nullptr, text);
        error = text;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}


/// Ordinary "over" blending that keeps the framebuffer's alpha opaque (a compositor would show through otherwise).
void blendOver() { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); }

// The buffers and index ranges of one mesh. It holds no vertex array, because the instance
// pointers differ from batch to batch; those live in BatchVao.
struct GpuMesh {
    GLuint vbo = 0, ibo = 0;
    std::vector<SubMesh> subMeshes;
};

/// A mesh with the per-instance attributes pointed at one batch's first instance. GL ES 3.0 has no base
/// instance, so each batch needs its own pointers; kept from frame to frame, a batch that starts where it started
/// last frame costs one bind instead of a dozen calls.
struct BatchVao {
    GLuint vao = 0;
    // Together with firstInstance this is the key bindBatch searches by. The submesh is left out
    // since it changes just the index offset given to the draw call.
    std::uint8_t mesh = 0;
    std::uint32_t firstInstance = 0;
    std::uint64_t lastUsed = 0;  ///< frame
};

// The texture uploaded for one overlay image, with what the image looked like at that time.
// textureFor uploads again as soon as one of these values differs.
struct GpuImage {
    GLuint texture = 0;
    std::uint64_t version = 0;
    // Compared as an address and not read through, so it may outlive the pixels it once pointed
    // to.
    const void* pixels = nullptr;
    int width = 0, height = 0;
    // Frame number of the last request; the sweep at the end of draw deletes textures by it.
    std::uint64_t lastUsed = 0;
};

// Owns the GL objects it names, so the context they were made in must be current for init, for
// drawing and for destruction. Names start at 0, which GL's delete calls ignore, so a device whose
// init stopped halfway can still be destroyed.
class GlDevice final : public RenderDevice {
public:
    bool init();
    ~GlDevice() override;
    int draw(const RenderList& list, const OverlayDrawList* overlay, const OverlayDrawList* debug, int width,
             int height) override;
    bool readPixels(int width, int height, std::vector<std::uint8_t>& rgba) override;

private:
    void drawBatches(const RenderList& list, RenderPass pass, int& calls);
    bool drawShadowMap(const RenderList& list, int& calls);
    void prepareSceneTarget(int width, int height);
    void resolveScene(int width, int height, int& calls);
    void drawShadows(const RenderList& list, int& calls);
    void drawLines(const RenderList& list, int& calls);
    void drawOverlay(const OverlayDrawList& overlay, int width, int height, int& calls);
    GLuint textureFor(const OverlayImage* image);
    void bindBatch(const RenderBatch& batch);

    // A location of -1 is ignored by the glUniform calls, so a uniform the driver has optimised
    // away needs no special case.
    GLuint meshProgram_ = 0, lineProgram_ = 0, overlayProgram_ = 0, depthProgram_ = 0, fxaaProgram_ = 0;
    GLint uMeshViewProjection_ = -1, uLightDirection_ = -1, uLightColor_ = -1, uAmbient_ = -1;
    GLint uExposure_ = -1, uShadowStrength_ = -1, uShadowTexel_ = -1, uShadowMap_ = -1, uMeshLightVp_ = -1;
    GLint uDepthLightVp_ = -1, uFxaaScene_ = -1, uFxaaTexel_ = -1;
    // The shadow map (depth texture seen from the light); off for good if the driver cannot render into it.
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    // Side length of the current map. It starts at 0 so that the first shadow pass with a real
    // size allocates and attaches the texture.
    int shadowSize_ = 0;
    bool shadowBroken_ = false;
    // The 3D pass goes into this picture first and FXAA copies it to the screen: smooth edges on every GL, whether
    // the display multisamples or not (software GL may claim samples it does not resolve).
    bool fxaa_ = true;
    GLuint sceneFbo_ = 0, sceneTexture_ = 0, sceneDepth_ = 0, screenVao_ = 0;
    // Size of the off-screen picture, which is smaller than the window when the scene is drawn at
    // a reduced scale.
    int sceneWidth_ = 0, sceneHeight_ = 0;
    GLint uLineViewProjection_ = -1, uScreen_ = -1, uTexture_ = -1;
    // One slot for each mesh kind and a last one for the flat quad.
    std::array<GpuMesh, kMeshKindCount + 1> meshes_;
    GLuint instanceBuffer_ = 0;
    // A vertex array is added when the others are in use in the current frame, so the list grows
    // to the largest number of different mesh and first-instance pairs seen in one frame, and then
    // stays that long.
    std::vector<BatchVao> batchVaos_;
    GLuint lineVao_ = 0, lineBuffer_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
    GLuint white_ = 0;
    bool alphaShadows_ = false;  // the framebuffer has an alpha channel to merge overlapping shadows in
    std::unordered_map<const OverlayImage*, GpuImage> images_;
    // Raised at the start of draw, so the first frame is 1 and a lastUsed of 0 means not used yet.
    std::uint64_t frame_ = 0;
};

// Creates and fills the two static buffers. Indices are 16 bit, so a mesh can address at most
// 65536 vertices. The submesh ranges are taken over by value, as drawBatches needs them later.
void uploadMesh(GpuMesh& gpu, const std::vector<MeshVertex>& vertices, const std::vector<std::uint16_t>& indices,
                std::vector<SubMesh> subMeshes) {
    gpu.subMeshes = std::move(subMeshes);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(0);  // the index buffer's binding belongs to the bound vertex array: leave every real one be
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

/// Points the bound vertex array at `mesh`'s vertices and indices and at `instances` from `firstInstance` on.
void pointBatchAttributes(const GpuMesh& mesh, GLuint instances, std::uint32_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    // The index binding is stored in the vertex array itself, while the vertex buffer is captured
    // by each glVertexAttribPointer call. That is why the mesh buffer has to be bound for
    // locations 0 to 2 and the instance buffer for the rest.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    // The byte offset stands in for a base instance: a batch that starts at instance 10 begins 10
    // * sizeof(RenderInstance) bytes into the buffer, and the shader's first instance then reads
    // that entry.
    const std::size_t base = std::size_t(firstInstance) * sizeof(RenderInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // An attribute holds at most four floats, so the model matrix takes four locations, 3 to 6,
    // one for each column.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(RenderInstance),
                              reinterpret_cast<void*>(base + offsetof(RenderInstance, model) + c * sizeof(Vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(RenderInstance),
                          reinterpret_cast<void*>(base + offsetof(RenderInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(RenderInstance),
                          reinterpret_cast<void*>(base + offsetof(RenderInstance, color2)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(RenderInstance),
                          reinterpret_cast<void*>(base + offsetof(RenderInstance, uvTransform)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(RenderInstance),
                          reinterpret_cast<void*>(base + offsetof(RenderInstance, params)));
}

// Builds the programs first and gives up before creating buffers if one of them fails. The rest
// sets up objects whose layout stays fixed, so that later frames mostly just replace buffer
// contents. Returns false only for a program that does not build.
bool GlDevice::init() {
    meshProgram_ = linkGlProgram(kMeshVertex, kMeshFragment, "mesh");
    lineProgram_ = linkGlProgram(kLineVertex, kLineFragment, "line");
    overlayProgram_ = linkGlProgram(kOverlayVertex, kOverlayFragment, "overlay");
    depthProgram_ = linkGlProgram(kDepthVertex, kDepthFragment, "shadow map");
    fxaaProgram_ = linkGlProgram(kScreenVertex, kFxaaFragment, "anti-aliasing");
    if (!meshProgram_ || !lineProgram_ || !overlayProgram_ || !depthProgram_ || !fxaaProgram_) return false;
    uExposure_ = glGetUniformLocation(meshProgram_, "uExposure");
    uShadowStrength_ = glGetUniformLocation(meshProgram_, "uShadowStrength");
    uShadowTexel_ = glGetUniformLocation(meshProgram_, "uShadowTexel");
    uShadowMap_ = glGetUniformLocation(meshProgram_, "uShadowMap");
    uMeshLightVp_ = glGetUniformLocation(meshProgram_, "uLightViewProjection");
    uDepthLightVp_ = glGetUniformLocation(depthProgram_, "uLightViewProjection");
    uFxaaScene_ = glGetUniformLocation(fxaaProgram_, "uScene");
    uFxaaTexel_ = glGetUniformLocation(fxaaProgram_, "uTexel");
    // Stays without attributes: the screen triangle is computed from gl_VertexID. Vertices 0, 1
    // and 2 land at (-1, -1), (3, -1) and (-1, 3), which covers the whole square from -1 to 1
    // without a diagonal seam.
    glGenVertexArrays(1, &screenVao_);
    uMeshViewProjection_ = glGetUniformLocation(meshProgram_, "uViewProjection");
    uLightDirection_ = glGetUniformLocation(meshProgram_, "uLightDirection");
    uLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
    uAmbient_ = glGetUniformLocation(meshProgram_, "uAmbient");
    uLineViewProjection_ = glGetUniformLocation(lineProgram_, "uViewProjection");
    uScreen_ = glGetUniformLocation(overlayProgram_, "uScreen");
    uTexture_ = glGetUniformLocation(overlayProgram_, "uTexture");

    glGenBuffers(1, &instanceBuffer_);
    for (int k = 0; k < kMeshKindCount; ++k) {
        // The mesh kind doubles as the index into meshes_, so a batch's mesh number finds its
        // buffers directly.
        const MeshData& m = primitiveMesh(static_cast<MeshKind>(k));
        uploadMesh(meshes_[k], m.vertices, m.indices, m.subMeshes);
    }
    // The quad for billboards and shadows: x/y from -0.5 to 0.5, facing -z.
    std::vector<MeshVertex> quad = {{{-0.5f, -0.5f, 0.f}, {0.f, 0.f, -1.f}, {0.f, 0.f}},
                                    {{0.5f, -0.5f, 0.f}, {0.f, 0.f, -1.f}, {1.f, 0.f}},
                                    {{0.5f, 0.5f, 0.f}, {0.f, 0.f, -1.f}, {1.f, 1.f}},
                                    {{-0.5f, 0.5f, 0.f}, {0.f, 0.f, -1.f}, {0.f, 1.f}}};
    uploadMesh(meshes_[kQuadMesh], quad, {0, 1, 2, 0, 2, 3}, {{0, 6}});

    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineBuffer_);
    // The attribute pointers recorded here keep referring to the line buffer by name. drawLines
    // can therefore give the buffer new contents and size without describing the layout again.
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, color)));

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // Bound while the overlay vertex array is bound, so it becomes part of it. drawOverlay and
    // drawShadows depend on this when they upload indices without binding the buffer themselves.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                          reinterpret_cast<void*>(offsetof(OverlayVertex, rgba)));
    // Unbound before further setup, so that a later index buffer binding cannot change the
    // overlay's.
    glBindVertexArray(0);

    // White leaves the vertex colour unchanged in the overlay shader. textureFor returns this
    // texture when a command has no usable image.
    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Stays 0 if the query is refused, and that selects plain blending whenever shadows go
    // straight to the window.
    GLint alphaBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    alphaShadows_ = alphaBits > 0;
    glGetError();  // the query is not valid on every driver; the fallback below copes
    // A shadow-map lookup needs a texture bound even with the map off: an empty one reads as fully lit.
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader reads this map through a sampler2DShadow, which needs comparison mode: a lookup
    // returns how much of the sample passes "not farther than the stored depth" instead of the
    // depth itself. These settings belong to the texture object and survive the resize in
    // drawShadowMap.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Left without an attachment here; drawShadowMap attaches the texture when it first learns the
    // size.
    glGenFramebuffers(1, &shadowFbo_);
    return true;
}

GlDevice::~GlDevice() {
    for (GpuMesh& m : meshes_) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (BatchVao& v : batchVaos_) glDeleteVertexArrays(1, &v.vao);
    for (auto& [image, gpu] : images_) glDeleteTextures(1, &gpu.texture);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineBuffer_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteBuffers(1, &overlayVbo_);
    glDeleteBuffers(1, &overlayIbo_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &sceneTexture_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteVertexArrays(1, &screenVao_);
    glDeleteProgram(depthProgram_);
    glDeleteProgram(fxaaProgram_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(lineProgram_);
    glDeleteProgram(overlayProgram_);
}

// Leaves a vertex array bound that matches the batch. It first looks for one already set up for
// this mesh and start, then takes over one that is idle this frame, and creates one as a last
// resort. Stored pointers stay valid from frame to frame because instanceBuffer_ keeps its name
// when draw refills it.
void GlDevice::bindBatch(const RenderBatch& batch) {
    for (BatchVao& v : batchVaos_)
        if (v.mesh == batch.mesh && v.firstInstance == batch.firstInstance) {
            // Marks it as taken, so a later batch in the same frame cannot repoint it and force
            // this one to be set up again.
            v.lastUsed = frame_;
            glBindVertexArray(v.vao);
            return;
        }
    // A batch that moved: a vertex array no batch of this frame uses takes it, else a new one.
    auto slot = std::find_if(batchVaos_.begin(), batchVaos_.end(), [&](const BatchVao& v) { return v.lastUsed != frame_; });
    if (slot == batchVaos_.end()) {
        BatchVao fresh;
        glGenVertexArrays(1, &fresh.vao);
        glBindVertexArray(fresh.vao);
        // Enabling and divisors are vertex array state too and are the same for each batch, so
        // they are set once here and kept when the array is reused.
        for (GLuint a = 0; a <= 10; ++a) glEnableVertexAttribArray(a);
        // A divisor of 1 moves locations 3 to 10 on once per instance; 0 to 2 keep advancing per
        // vertex.
        for (GLuint a = 3; a <= 10; ++a) glVertexAttribDivisor(a, 1);
        slot = batchVaos_.insert(batchVaos_.end(), fresh);
    } else {
        glBindVertexArray(slot->vao);
    }
    slot->mesh = batch.mesh;
    slot->firstInstance = batch.firstInstance;
    slot->lastUsed = frame_;
    pointBatchAttributes(meshes_[batch.mesh], instanceBuffer_, batch.firstInstance);
}

// Draws the list's batches of one pass in list order. The program, its uniforms, blending and the
// depth mask are the caller's job; this function handles culling and the vertex array. `calls`
// counts the draw calls actually made.
void GlDevice::drawBatches(const RenderList& list, RenderPass pass, int& calls) {
    // Culling may have been left either way by lines or overlays, so the first batch sets it
    // outright, and later ones touch it when the need changes.
    int culling = -1;  // unknown until the first batch sets it
    for (const RenderBatch& b : list.batches) {
        if (b.pass != pass || b.instanceCount == 0) continue;
        // The checked access throws on a mesh number outside the table. An unknown submesh, by
        // contrast, just skips the batch.
        const GpuMesh& mesh = meshes_.at(b.mesh);
        if (b.subMesh >= mesh.subMeshes.size()) continue;
        const SubMesh& sub = mesh.subMeshes[b.subMesh];
        // Flat quads are seen from both sides; closed meshes hide their back faces.
        const int cull = b.mesh != kQuadMesh;
        if (cull != culling) {
            if (cull) glEnable(GL_CULL_FACE);
            else glDisable(GL_CULL_FACE);
            culling = cull;
        }
        bindBatch(b);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_SHORT,
                                reinterpret_cast<void*>(std::size_t(sub.firstIndex) * sizeof(std::uint16_t)),
                                GLsizei(b.instanceCount));
        ++calls;
    }
}

// Renders the shadow casters' depth as seen from the light. True means the map holds this frame's
// depth; on false, draw passes a strength of 0 and the shader makes no lookups. The shadow
// framebuffer stays bound on success, so prepareSceneTarget has to run next.
bool GlDevice::drawShadowMap(const RenderList& list, int& calls) {
    if (!list.shadowMap || shadowBroken_) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    if (shadowSize_ != list.shadowMapSize) {
        shadowSize_ = list.shadowMapSize;
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        // There is no colour attachment, so colour output and reading are turned off for this
        // framebuffer.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        // Checked just after a size change, since nothing else alters the attachment. A failure
        // sets shadowBroken_, so the error is logged once and not every frame.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::error("renderer: the shadow map cannot be drawn on this GPU; shadows are off");
            shadowBroken_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glViewport(0, 0, shadowSize_, shadowSize_);
    // glClear obeys the depth mask, so writing must be on before the clear or last frame's depth
    // would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the light, more on steep faces, so that a lit
    // surface does not shade itself through rounding. It adds to the offsets the mesh shaders
    // apply at lookup.
    glPolygonOffset(1.5f, 3.f);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(uDepthLightVp_, 1, GL_FALSE, &list.lightViewProjection[0][0]);
    drawBatches(list, RenderPass::ShadowCaster, calls);
    // Turned off again because the scene pass draws with true depth.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
}

// Binds the framebuffer the 3D pass draws into: the off-screen picture, or the window once
// anti-aliasing is off. It can clear fxaa_, so the caller must read that flag again afterwards.
void GlDevice::prepareSceneTarget(int width, int height) {
    if (!fxaa_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenTextures(1, &sceneTexture_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    // Storage is replaced on a size change alone. Colour and depth are resized together, because a
    // framebuffer's usable area is limited to the smaller attachment.
    if (sceneWidth_ != width || sceneHeight_ != height) {
        sceneWidth_ = width;
        sceneHeight_ = height;
        glBindTexture(GL_TEXTURE_2D, sceneTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear filtering serves two ends: the anti-aliasing shader samples between texels, and a
        // reduced scene is scaled up smoothly to the window.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTexture_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::error("renderer: no off-screen picture for anti-aliasing; edges stay sharp");
            // From here on the scene goes directly to the window at full size, and resolveScene
            // returns at once.
            fxaa_ = false;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    }
}

// Copies the finished scene to the window through the anti-aliasing shader, scaling it up if it
// was drawn smaller. It leaves the window's framebuffer bound with a full-size viewport, which the
// overlays drawn next rely on.
void GlDevice::resolveScene(int width, int height, int& calls) {
    if (!fxaa_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // The window's own depth buffer was not cleared for this frame, so testing against it could
    // reject parts of the triangle.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(fxaaProgram_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture_);
    glUniform1i(uFxaaScene_, 0);
    // The step is one texel of the scene picture, not of the window, so the edge search works at
    // the resolution the edges were drawn in.
    glUniform2f(uFxaaTexel_, 1.f / float(sceneWidth_), 1.f / float(sceneHeight_));
    glBindVertexArray(screenVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++calls;
}

// Darkens the ground under the flat shadow quads, which are separate from the shadow map. It
// expects the mesh program bound with its uniforms set, and returns with that program bound again
// and blending off.
void GlDevice::drawShadows(const RenderList& list, int& calls) {
    bool any = false;
    for (const RenderBatch& b : list.batches) any = any || (b.pass == RenderPass::Shadow && b.instanceCount);
    if (!any) return;
    // Shadows are tested against the scene but leave no depth, so overlapping ones do not hide
    // each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    if (alphaShadows_ || fxaa_) {
        // Overlapping shadows darken a pixel once, by the darkest of them: gather the darkness in the
        // framebuffer's alpha (max), then multiply the colour by one minus it, then make alpha opaque again.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 0.f);
        // The colour mask limits this clear to alpha, so the opaque scene's colours survive while
        // the darkness starts from 0.
        glClear(GL_COLOR_BUFFER_BIT);
        // GL_MAX ignores the blend factors and keeps the larger alpha. Shadows of 0.3 and 0.5 that
        // overlap leave 0.5, so the colour is halved; ordinary blending would leave 0.7 * 0.5 =
        // 0.35 of it.
        glBlendEquation(GL_MAX);
        glBlendFunc(GL_ONE, GL_ONE);
        drawBatches(list, RenderPass::Shadow, calls);
        glBlendEquation(GL_FUNC_ADD);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        // The source colour is multiplied by 0, so the quad's white has no effect: each pixel
        // becomes its old colour times one minus the gathered alpha.
        glBlendFunc(GL_ZERO, GL_ONE_MINUS_DST_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glUseProgram(overlayProgram_);
        glUniform2f(uScreen_, 1.f, 1.f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white_);
        glUniform1i(uTexture_, 0);
        // The corners run clockwise on screen, which counts as front facing here, so the quad is
        // drawn whether or not the last batch left culling on.
        const OverlayVertex screen[4] = {{0, 0, 0, 0, ~0u}, {1, 0, 0, 0, ~0u}, {1, 1, 0, 0, ~0u}, {0, 1, 0, 0, ~0u}};
        const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        glBindVertexArray(overlayVao_);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof screen, screen, GL_STREAM_DRAW);
        // Goes to the overlay's index buffer, which came with its vertex array in the bind above.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        ++calls;
        // Alpha still holds the darkness; clearing it alone to 1 makes the picture opaque again
        // for the passes that follow.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0.f, 0.f, 0.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glUseProgram(meshProgram_);
    } else {
        blendOver();
        drawBatches(list, RenderPass::Shadow, calls);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The vertices form triangles, three for each. They are drawn after the opaque meshes with depth
// testing still on, so nearer objects cover them. The line program stays bound, which is why draw
// selects the mesh program again.
void GlDevice::drawLines(const RenderList& list, int& calls) {
    if (list.lineVertices.empty()) return;
    glUseProgram(lineProgram_);
    const Mat4 vp = list.projection * list.view;
    glUniformMatrix4fv(uLineViewProjection_, 1, GL_FALSE, &vp[0][0]);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.lineVertices.size() * sizeof(LineVertex)), list.lineVertices.data(),
                 GL_STREAM_DRAW);
    // Line triangles can turn either side to the camera, so neither may be culled.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blendOver();
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(list.lineVertices.size()));
    glDisable(GL_BLEND);
    ++calls;
}

// Returns the texture for an overlay image, uploading it when it is new or changed. A missing
// image, an empty one or one with too few bytes for its size gets the white texel, which also
// keeps glTexImage2D from reading past the pixel data.
GLuint GlDevice::textureFor(const OverlayImage* image) {
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() < std::size_t(image->width) * std::size_t(image->height) * 4)
        return white_;
    GpuImage& gpu = images_[image];
    // Set before the early return below, so that an unchanged image still in use is not swept
    // away.
    gpu.lastUsed = frame_;
    // A new image may reuse a freed one's address: compare the pixels' address and size too.
    if (gpu.texture && gpu.version == image->version && gpu.pixels == image->rgba.data() &&
        gpu.width == image->width && gpu.height == image->height)
        return gpu.texture;
    if (!gpu.texture) glGenTextures(1, &gpu.texture);
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Recorded after the upload, so the next call with the same image returns early.
    gpu.version = image->version;
    gpu.pixels = image->rgba.data();
    gpu.width = image->width;
    gpu.height = image->height;
    return gpu.texture;
}

// Uploads the whole list once and then draws its commands in order, later ones over earlier ones.
// Blending and the viewport must already be set by draw.
void GlDevice::drawOverlay(const OverlayDrawList& overlay, int width, int height, int& calls) {
    if (overlay.commands.empty() || overlay.vertices.empty()) return;
    glUseProgram(overlayProgram_);
    glUniform2f(uScreen_, float(width), float(height));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(overlay.vertices.size() * sizeof(OverlayVertex)), overlay.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(overlay.indices.size() * sizeof(std::uint32_t)),
                 overlay.indices.data(), GL_STREAM_DRAW);
    bool clipping = false;
    // No real texture has the name 0, so the first command binds its own; after that, runs of
    // commands with the same texture skip the bind.
    GLuint bound = 0;
    for (const OverlayCommand& c : overlay.commands) {
        // A range reaching past the uploaded indices is skipped, since GL would otherwise read
        // beyond the buffer.
        if (c.indexCount == 0 || std::size_t(c.firstIndex) + c.indexCount > overlay.indices.size()) continue;
        // A width or height of 0 or less means no clipping, not an empty clip area.
        if (c.clipW > 0 && c.clipH > 0) {
            if (!clipping) glEnable(GL_SCISSOR_TEST);
            clipping = true;
            // In a window 1000 high, a clip area at y 100 with height 200 starts at 1000 - 300 =
            // 700 in GL's count.
            glScissor(c.clipX, height - (c.clipY + c.clipH), c.clipW, c.clipH);  // GL counts rows from the bottom
        } else if (clipping) {
            glDisable(GL_SCISSOR_TEST);
            clipping = false;
        }
        const GLuint texture = textureFor(c.image);
        if (texture != bound) glBindTexture(GL_TEXTURE_2D, texture);
        bound = texture;
        glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(std::size_t(c.firstIndex) * sizeof(std::uint32_t)));
        ++calls;
    }
    // A scissor left on would also cut the clears and passes of whatever is drawn next.
    if (clipping) glDisable(GL_SCISSOR_TEST);
}

// Renders one frame and returns the number of draw calls. Without a camera the 3D passes are
// skipped, but the clear colour still reaches the window and the overlays are drawn.
int GlDevice::draw(const RenderList& list, const OverlayDrawList* overlay, const OverlayDrawList* debug, int width,
                   int height) {
    ++frame_;
    int calls = 0;
    // glClear obeys the scissor and colour masks, so both are reset before anything is cleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (list.hasCamera) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Comes before the shadow pass because shadow casters are read from this same buffer. The
        // upload covers the instances of all passes, and batches pick their part by firstInstance.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.instances.size() * sizeof(RenderInstance)), list.instances.data(),
                     GL_STREAM_DRAW);
    }
    const bool shadows = list.hasCamera && drawShadowMap(list, calls);

    // A scaled scene needs the off-screen picture to be scaled up from; without it the scene is full size.
    const float scale = fxaa_ ? list.sceneScale : 1.f;
    // A window 1000 wide at scale 0.85 gives 850. The lower bound of 1 keeps the picture valid for
    // a tiny or minimised window.
    const int sceneWidth = std::max(1, int(std::lround(float(width) * scale)));
    const int sceneHeight = std::max(1, int(std::lround(float(height) * scale)));
    prepareSceneTarget(sceneWidth, sceneHeight);
    // fxaa_ is read again because preparing the target may just have turned it off; the scene then
    // goes to the window and must fill it.
    glViewport(0, 0, fxaa_ ? sceneWidth : width, fxaa_ ? sceneHeight : height);
    glDepthMask(GL_TRUE);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (list.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);  // left-handed world: outward faces turn clockwise on screen
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        glUseProgram(meshProgram_);
        // The view is applied first and the projection second, as GLM multiplies column vectors
        // from the right.
        const Mat4 vp = list.projection * list.view;
        glUniformMatrix4fv(uMeshViewProjection_, 1, GL_FALSE, &vp[0][0]);
        glUniform3f(uLightDirection_, list.lightDirection.x, list.lightDirection.y, list.lightDirection.z);
        glUniform3f(uLightColor_, list.lightColor.r, list.lightColor.g, list.lightColor.b);
        glUniform3f(uAmbient_, list.ambient.r, list.ambient.g, list.ambient.b);
        glUniform3f(uExposure_, list.exposure.r, list.exposure.g, list.exposure.b);
        glUniformMatrix4fv(uMeshLightVp_, 1, GL_FALSE, &list.lightViewProjection[0][0]);
        glUniform1f(uShadowStrength_, shadows ? list.shadowStrength : 0.f);
        // The size is still 0 if no map was ever drawn; the maximum with 1 avoids dividing by it.
        glUniform2f(uShadowTexel_, 1.f / float(std::max(shadowSize_, 1)), 1.f / float(std::max(shadowSize_, 1)));
        // The shadow map sits on unit 1, so the texture binds that drawShadows and the overlays
        // make on unit 0 do not replace it.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glUniform1i(uShadowMap_, 1);
        glActiveTexture(GL_TEXTURE0);
        // Opaque meshes go first because the later passes test against their depth. Shadows then
        // darken those surfaces, and lines come after them, so they are not darkened.
        drawBatches(list, RenderPass::Opaque, calls);
        drawShadows(list, calls);
        drawLines(list, calls);
        glUseProgram(meshProgram_);
        // Transparent surfaces are hidden by opaque ones but write no depth, so they do not block
        // each other. Their result depends on the order of the batches in the list.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        blendOver();
        drawBatches(list, RenderPass::Transparent, calls);
        glDepthMask(GL_TRUE);
    }
    // Overlays come after this so that text and buttons stay sharp at full resolution, whatever
    // the scene's scale.
    resolveScene(width, height, calls);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blendOver();
    if (overlay) drawOverlay(*overlay, width, height, calls);
    // Drawn last, so the debug text stays above the interface.
    if (debug) drawOverlay(*debug, width, height, calls);
    glDisable(GL_BLEND);
    glBindVertexArray(0);

    // Forget images the overlay stopped using (their memory may already be gone).
    if (frame_ % 120 == 0) {
        for (auto it = images_.begin(); it != images_.end();) {
            if (frame_ - it->second.lastUsed > 120) {
                glDeleteTextures(1, &it->second.texture);
                // erase returns the next entry, so the loop advances in one branch or the other
                // and does not step from a removed element.
                it = images_.erase(it);
            } else {
                ++it;
            }
        }
    }
    return calls;
}

// Reads the bound framebuffer, which after draw is the window's, as RGBA with the top row first.
// On failure it returns false and leaves `rgba` as it was.
bool GlDevice::readPixels(int width, int height, std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> raw(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    rgba.resize(raw.size());
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)  // GL's first row is the bottom one
        std::copy_n(raw.data() + std::size_t(height - 1 - y) * row, row, rgba.data() + std::size_t(y) * row);
    // Alpha is forced to opaque, so a saved picture does not depend on what the framebuffer kept
    // there.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

}  // namespace

// Builds a program from two sources and returns 0 after logging the reason if a step fails. `name`
// serves the log message alone. The caller owns the program and deletes it.
std::uint32_t linkGlProgram(const char* vertex, const char* fragment, const char* name) {
    std::string error;
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    // Skipped when the vertex shader failed, so `error` keeps that first message.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char text[2048] = {};
            glGetProgramInfoLog(program, sizeof text - 1, nullptr, text);
            error = text;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The shaders are no longer needed as separate objects: GL keeps an attached one alive until
    // its program is deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program) log::error(std::string("renderer: the ") + name + " shader does not build: " + error);
    return program;
}

std::unique_ptr<RenderDevice> createGlDevice() {
    auto device = std::make_unique<GlDevice>();
    // The half-built device is destroyed on this return, and its destructor passes the names still
    // at 0 to GL without effect. The caller has to check for null.
    if (!device->init()) return nullptr;
    return device;
}

}  // namespace engine
