/*
 * Keeps the lists of enabled render components, steers the main camera and turns the scene into
 * one render list per frame. Each late frame first moves the camera, then builds the list from its
 * new pose, and calls the device last, if there is one. List building runs in two passes over the
 * meshes: the first culls and counts, the second writes instances to places worked out from those
 * counts. Blended surfaces, particles and lines follow. The front entries of the camera and light
 * lists act as main camera and sun, so their order matters.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/object/game_object.h"
#include "engine/object/texture_offset.h"
#include "engine/object/world.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_burst.h"
#include "engine/render/virtual_camera.h"
#include "engine/time/frame_profile.h"

namespace engine {

// Resets only what accumulates during a frame. Camera, light and shadow fields are written again
// by buildRenderList, while sceneScale is a setting that has to survive from frame to frame.
void RenderList::clear() {
    hasCamera = false;
    instances.clear();
    batches.clear();
    lineVertices.clear();
    meshInstances = 0;
    culled = 0;
}

namespace {

// Used without a sun, and when the sun's forward vector is too short to normalize.
const Vec3 kDefaultLightDirection = glm::normalize(Vec3(-0.35f, -1.f, 0.5f));

using Planes = std::array<Vec4, 6>;

// Adds and subtracts rows of the matrix to get the six clip planes, in whatever space the matrix
// maps from (world, for projection * view). GLM stores columns first, so a row has to be gathered
// across the four columns.
Planes frustumPlanes(const Mat4& m) {
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Planes p = {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    // Dividing by the normal's length makes a plane test yield a true distance, which can then be
    // compared with a radius.
    for (Vec4& plane : p) plane /= glm::length(Vec3(plane));
    return p;
}

// Normals point inward: a centre 3 units outside a plane with radius 2 gives -3 < -2 and is
// rejected. A sphere near a corner can pass while out of view, which only costs a draw.
bool sphereVisible(const Planes& planes, Vec3 centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// Keeps the remaining items in order, which the camera and light lists depend on because their
// front entry is the one in use. An item that is not listed is ignored.
template <class T>
void eraseOne(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

// A null material falls back to a default one built on first use. Scroll is added to the
// material's own offset here, so the material itself is not changed and can be shared.
RenderInstance surface(const Mat4& model, const Material* m, Vec2 scroll, float wear) {
    static const Material plain;
    if (!m) m = &plain;
    return RenderInstance{model, m->color(), m->secondColor(),
                          Vec4(m->textureTiling(), m->textureOffset() + scroll),
                          Vec4(float(static_cast<int>(m->textureKind())), m->unlit() ? 0.f : 1.f, 0.f, clamp01(wear))};
}

}  // namespace

// Divides out the light reaching an upward-facing surface, per channel. With ambient 0.4 and light
// 1 straight down, full is 1.4 and the result about 0.714, so an authored 0.5 comes out as 0.5 *
// 1.4 * 0.714 = 0.5. Light travelling upward adds nothing, and a channel with almost no light
// keeps 1 to avoid a huge factor.
Color exposureFor(Vec3 lightDirection, Color lightColor, Color ambient) {
    const float up = std::max(-lightDirection.y, 0.f);
    Color e(1.f);
    for (int c = 0; c < 3; ++c) {
        const float full = ambient[c] + lightColor[c] * up;
        e[c] = full > 1e-4f ? 1.f / full : 1.f;
    }
    return e;
}

Mat4 lightMatrix(const Camera& camera, float aspect, Vec3 lightDirection, float distance, int mapSize) {
    // The part of the camera's view nearer than `distance`, seen along the light, boxed tightly.
    const Mat4 cameraToWorld = glm::inverse(camera.viewMatrix());
    const Camera::Slopes slopes = camera.slopes(aspect);
    // Keeps the slice at least 0.1 deep for a tiny or negative distance, unless the far clip plane
    // is nearer than that.
    const float nearZ = std::max(camera.nearClip, 0.01f), farZ = std::min(std::max(distance, nearZ + 0.1f), camera.farClip);
    // A nearly vertical light would be parallel to the usual up vector and leave lookAt without a
    // sideways axis, so world z takes over.
    const Vec3 up = std::abs(lightDirection.y) > 0.99f ? Vec3(0.f, 0.f, 1.f) : Vec3(0.f, 1.f, 0.f);
    // Looking from the origin makes this a pure rotation; the box's position is carried by the
    // orthographic bounds instead.
    const Mat4 lightView = glm::lookAtLH(Vec3(0.f), lightDirection, up);
    Vec3 lo(1e30f), hi(-1e30f);
    for (float z : {nearZ, farZ})
        for (float sx : {slopes.left, slopes.right})
            for (float sy : {slopes.bottom, slopes.top}) {
                // Slopes are offsets per unit of depth, so multiplying by z gives the view-space
                // corner of the slice at that depth.
                const Vec3 world = Vec3(cameraToWorld * Vec4(sx * z, sy * z, z, 1.f));
                const Vec3 l = Vec3(lightView * Vec4(world, 1.f));
                lo = glm::min(lo, l);
                hi = glm::max(hi, l);
            }
    // Square texels snapped to whole texels, so the shadows' edges do not crawl while the camera moves; casters
    // behind the box toward the light (a tall tower just out of view) still cast into it.
    const float size = std::max(hi.x - lo.x, hi.y - lo.y), texel = size / float(std::max(mapSize, 1));
    Vec2 centre = (Vec2(lo) + Vec2(hi)) * 0.5f;
    // With a size of 102.4 over 2048 texels, a texel is 0.05 units; a centre at 3.27 is 65.4
    // texels and moves to 65, that is 3.25.
    centre = glm::floor(centre / texel) * texel;
    const float half = size * 0.5f;
    return glm::orthoLH_NO(centre.x - half, centre.x + half, centre.y - half, centre.y + half, lo.z - 40.f, hi.z + 1.f) *
           lightView;
}

Renderer::Renderer(World& world) : world_(world) {}
Renderer::~Renderer() = default;

// The finite test comes first because clamp would let NaN through. A scale of 0.1 becomes 0.25.
void Renderer::setSceneScale(float scale) { list_.sceneScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.f) : 1.f; }

// A minimum of 1 keeps the aspect ratio finite when the window reports a zero size.
void Renderer::setViewportSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

// --- registration ---

void Renderer::add(MeshRenderer& r) {
    // An index of zero or more means already registered, so adding twice has no effect.
    if (r.registryIndex_ >= 0) return;
    r.registryIndex_ = static_cast<std::int32_t>(meshRenderers_.size());
    meshRenderers_.push_back(&r);
}
void Renderer::remove(MeshRenderer& r) {
    if (r.registryIndex_ < 0) return;
    // Swap-remove: draw order within a batch does not matter, and thousands of tiles come and go.
    auto i = static_cast<std::size_t>(r.registryIndex_);
    meshRenderers_[i] = meshRenderers_.back();
    // The moved renderer learns its new index before r is marked as removed. When r is the last
    // entry both are the same object, and -1 has to be the value that stays.
    meshRenderers_[i]->registryIndex_ = static_cast<std::int32_t>(i);
    meshRenderers_.pop_back();
    r.registryIndex_ = -1;
}
void Renderer::add(Camera& c) { cameras_.push_back(&c); }
void Renderer::remove(Camera& c) { eraseOne(cameras_, &c); }
void Renderer::add(VirtualCamera& v) {
    // A growing stamp records who was enabled last; updateCameras uses it to settle equal
    // priorities.
    v.enableOrder_ = ++enableCounter_;
    virtualCameras_.push_back(&v);
}
void Renderer::remove(VirtualCamera& v) { eraseOne(virtualCameras_, &v); }
void Renderer::add(Light& l) { lights_.push_back(&l); }
void Renderer::remove(Light& l) { eraseOne(lights_, &l); }
void Renderer::add(LineRenderer& l) { lines_.push_back(&l); }
void Renderer::remove(LineRenderer& l) { eraseOne(lines_, &l); }
void Renderer::add(ParticleBurst& p) { particles_.push_back(&p); }
void Renderer::remove(ParticleBurst& p) { eraseOne(particles_, &p); }

// Steps a 64-bit counter and scrambles its bits, so successive seeds differ widely yet repeat from
// the same starting state. Unsigned overflow simply wraps. Zero is replaced by 1, so callers get a
// nonzero seed.
std::uint64_t Renderer::nextParticleSeed() {
    particleSeed_ += 0x9e3779b97f4a7c15ull;
    std::uint64_t z = particleSeed_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return z ? z : 1;
}

// --- cameras ---

Camera* Renderer::mainCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }

// The choice is made once per frame, so the chosen camera may have been disabled since; it is
// checked again here.
VirtualCamera* Renderer::liveVirtualCamera() const {
    VirtualCamera* v = live_.get();
    return v && v->isActiveAndEnabled() ? v : nullptr;
}

// Picks the virtual camera with the highest priority, the latest enabled winning a tie, and copies
// its pose to the main camera with blend and shake applied. With priorities 10, 10 and 5, the
// later of the two tens wins.
void Renderer::updateCameras(float dt) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_) {
        // Advances the losing cameras too, so that their state is current when one takes over.
        v->advance(dt);
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enableOrder_ > best->enableOrder_))
            best = v;
    }
    Camera* camera = mainCamera();
    // With nothing to follow, the main camera is left where it is, and the next virtual camera to
    // appear cuts instead of blending.
    if (!best) {
        live_ = nullptr;
        blendElapsed_ = blendDuration_ = 0.f;
        return;
    }
    if (best != live_.get()) {
        // Blend from wherever the camera is when another virtual camera takes over; the first one cuts.
        bool wasDriven = static_cast<bool>(live_);
        if (camera && wasDriven && camera->blendTime > 0.f) {
            // Must be read before the pose is written further down. As this is the camera's
            // current pose, a takeover in the middle of a blend continues from there without a
            // jump.
            blendFromPosition_ = camera->transform().position();
            blendFromRotation_ = camera->transform().rotation();
            blendElapsed_ = 0.f;
            blendDuration_ = camera->blendTime;
        } else {
            blendElapsed_ = blendDuration_ = 0.f;
        }
        live_ = best;
    }
    if (!camera) return;
    // The target is read again each frame, so a blend homes in on a virtual camera that is itself
    // moving.
    Vec3 position = best->transform().position();
    Quat rotation = best->transform().rotation();
    if (blending()) {
        blendElapsed_ += std::max(dt, 0.f);
        float t = clamp01(blendElapsed_ / blendDuration_);
        // Eases in and out: a quarter of the way through, t = 0.25 becomes 0.0625 * 2.5 = 0.156,
        // while 0 and 1 stay put.
        t = t * t * (3.f - 2.f * t);
        position = glm::mix(blendFromPosition_, position, t);
        rotation = glm::slerp(blendFromRotation_, rotation, t);
    }
    if (shakeLeft_ > 0.f) {
        shakeLeft_ = std::max(shakeLeft_ - std::max(dt, 0.f), 0.f);
        shakeTime_ += std::max(dt, 0.f);
    }
    // Rotating the offset makes it a shift along the camera's own right and up axes, whichever way
    // it looks.
    camera->transform().setPositionAndRotation(position + rotation * shakeOffset(), rotation);
}

void Renderer::shake(float amplitude, float seconds) {
    // Written as negated comparisons so that NaN is refused along with zero and negative values. A
    // shake of 1 for 2 seconds with 0.5 left counts as 0.25: a new 0.2 is dropped, a new 0.3
    // replaces it.
    if (!shakeEnabled_ || !(amplitude > 0.f) || !(seconds > 0.f)) return;
    // Keep whichever shake is stronger now.
    if (amplitude < shakeAmplitude_ * (shakeDuration_ > 0.f ? shakeLeft_ / shakeDuration_ : 0.f)) return;
    shakeAmplitude_ = amplitude;
    shakeDuration_ = shakeLeft_ = seconds;
}

Vec3 Renderer::shakeOffset() const {
    if (!shakeEnabled_ || shakeLeft_ <= 0.f) return Vec3(0.f);
    // Each axis stays within a / sqrt(2), so the offset stays within a.
    const float fade = shakeLeft_ / shakeDuration_, a = shakeAmplitude_ * fade * fade * 0.7071f, t = shakeTime_;
    // Two unrelated quick wobbles per axis: lively, not a regular buzz.
    return a * Vec3(std::sin(t * 71.f) * 0.7f + std::sin(t * 43.f + 1.3f) * 0.3f,
                    std::sin(t * 59.f + 0.7f) * 0.7f + std::sin(t * 37.f + 2.1f) * 0.3f, 0.f);
}

// Returns the window position with y growing downward, the pixels one world unit covers at that
// depth, and the depth. In an 800 by 600 window the view's centre maps to (400, 300); with
// projection[1][1] = 1 and depth 10, a unit covers 30 pixels. Points off to the side still give a
// position, beyond the window's edges.
std::optional<ScreenProjection> Renderer::projectToScreen(Vec3 world, Vec2 windowSize) const {
    const Camera* camera = mainCamera();
    if (!camera || windowSize.x <= 0.f || windowSize.y <= 0.f) return std::nullopt;
    const Vec4 view = camera->viewMatrix() * Vec4(world, 1.f);
    // Points at or behind the near plane are refused before the division by clip.w, which could
    // otherwise be zero or mirror them.
    if (view.z <= std::max(camera->nearClip, 1e-4f)) return std::nullopt;
    const Mat4 projection = camera->projectionMatrix(windowSize.x / windowSize.y);
    const Vec4 clip = projection * view;
    const Vec2 ndc = Vec2(clip) / clip.w;
    return ScreenProjection{{(ndc.x * 0.5f + 0.5f) * windowSize.x, (0.5f - ndc.y * 0.5f) * windowSize.y},
                            projection[1][1] * 0.5f * windowSize.y / view.z, view.z};
}

// --- the render list ---

const RenderList& Renderer::buildRenderList() {
    // Instances are overwritten in place below: clearing them would cost a fill of thousands every frame.
    std::vector<RenderInstance> kept = std::move(list_.instances);
    list_.clear();
    list_.instances = std::move(kept);
    blended_.clear();
    blendedMesh_.clear();

    Camera* camera = mainCamera();
    if (!camera) {
        // The instances kept from the previous frame have to be dropped here, since the resize
        // that normally replaces them is not reached.
        list_.instances.clear();
        list_.clearColor = Color(0.f, 0.f, 0.f, 1.f);
        if (!device_) drawCalls_ = 0;
        return list_;
    }
    const Transform& eye = camera->transform();
    list_.hasCamera = true;
    list_.view = camera->viewMatrix();
    list_.projection = camera->projectionMatrix(float(width_) / float(height_));
    list_.cameraPosition = eye.position();
    list_.clearColor = camera->clearColor;

    float shadowStrength = 0.4f, ground = 0.f, blobBelow = 0.f;
    const Light* sun = lights_.empty() ? nullptr : lights_.front();
    if (sun) {
        Vec3 d = sun->transform().forward();
        list_.lightDirection = glm::length(d) > 1e-6f ? glm::normalize(d) : kDefaultLightDirection;
        list_.lightColor = sun->color * sun->intensity;
        // Multiplying by intensity scaled alpha as well.
        list_.lightColor.a = 1.f;
        list_.ambient = sun->ambient;
        shadowStrength = clamp01(sun->shadowStrength);
        ground = sun->shadowGround;
    } else {
        list_.lightDirection = kDefaultLightDirection;
        list_.lightColor = Color(1.f);
        list_.ambient = Color(0.45f, 0.45f, 0.5f, 1.f);
    }
    list_.exposure = exposureFor(list_.lightDirection, list_.lightColor, list_.ambient);
    list_.shadowStrength = shadowStrength;
    list_.shadowMap = sun && sun->shadowMap && shadowStrength > 0.f;
    if (list_.shadowMap) {
        list_.shadowMapSize = std::clamp(sun->shadowMapSize, 64, 4096);
        list_.lightViewProjection = lightMatrix(*camera, float(width_) / float(height_), list_.lightDirection,
                                                sun->shadowDistance, list_.shadowMapSize);
        blobBelow = sun->blobShadowSize;
    }

    const Mat4 viewProjection = list_.projection * list_.view;
    const Planes planes = frustumPlanes(viewProjection);

    // First pass: what is seen, with which materials; how many instances each opaque batch gets.
    visible_.clear();
    // Indexed by mesh kind and sub-mesh. These totals fix each batch's place before any instance
    // is written.
    std::uint32_t counts[kMeshKindCount][2] = {};
    std::uint32_t casters[kMeshKindCount][2] = {};
    std::uint32_t shadowCount = 0;
    for (MeshRenderer* r : meshRenderers_) {
        const Mat4& model = r->worldMatrix();
        const Vec3 centre(model[3]);
        if (!sphereVisible(planes, centre, r->worldRadius())) {
            ++list_.culled;
            continue;
        }
        Seen seen{r, {}, {}, 0, false, false};
        // Big enough to show in the shadow map: cast into it; small things keep a blob. The ground itself, and
        // what lies below it, casts nothing.
        if (r->castShadow && list_.shadowMap) {
            const Vec3 extent = r->worldExtent();
            // Extents are half sizes: with blobBelow at 1, a crate 1 unit wide has extent 0.5 and
            // gets a blob, while one 2 units wide goes into the map.
            seen.mapCaster = centre.y + extent.y > ground + 0.05f && std::max(extent.x, extent.z) >= blobBelow;
        }
        const auto kind = static_cast<std::size_t>(r->mesh);
        const std::size_t subMeshes = primitiveMesh(r->mesh).subMeshes.size();
        const TextureOffset* scroll = r->textureOffsetSource();
        for (std::size_t s = 0; s < subMeshes && s < 2; ++s) {
            const std::size_t slot = r->materials.empty() ? 0 : std::min(s, r->materials.size() - 1);
            const Material* material = r->materials.empty() ? nullptr : r->materials[slot].get();
            seen.material[s] = material;
            // Compared with the material slot, not the sub-mesh, so two sub-meshes sharing the
            // last material scroll together. A negative slot number scrolls them all.
            if (scroll && (scroll->textureOffsetMaterial() < 0 ||
                           static_cast<std::size_t>(scroll->textureOffsetMaterial()) == slot))
                seen.scroll[s] = scroll->textureOffset();
            ++list_.meshInstances;
            if (material && material->transparent()) {
                // Blended surfaces must be ordered by depth across meshes, so they are set aside
                // complete instead of being counted into a mesh batch.
                RenderInstance instance = surface(model, material, seen.scroll[s], r->wear);
                blended_.push_back({(list_.view * Vec4(centre, 1.f)).z, instance});
                blendedMesh_.push_back(static_cast<std::uint8_t>(kind * 2 + s));
            } else {
                seen.opaque |= std::uint8_t(1u << s);
                ++counts[kind][s];
                casters[kind][s] += seen.mapCaster;
            }
        }
        if (r->castShadow && !seen.mapCaster && shadowStrength > 0.f) {
            const Vec3 extent = r->worldExtent();
            float top = centre.y + extent.y, bottom = centre.y - extent.y;
            // Fades out over 8 units of height: a bottom 2 above the ground leaves 0.75. At
            // strength 0.4 the blob is dropped once the bottom is above about 7.8.
            float fade = clamp01(1.f - std::max(bottom - ground, 0.f) / 8.f);
            // Not for the ground itself or what lies below it, nor for blobs too faint or flat to see.
            seen.shadow = top > ground + 0.05f && fade * shadowStrength >= 0.01f && extent.x > 0.f && extent.z > 0.f;
            shadowCount += seen.shadow;
        }
        if (seen.opaque || seen.shadow) visible_.push_back(seen);
    }

    // Batches in drawing order; the second pass writes each instance straight into its place. Within an opaque
    // batch the shadow-map casters come first, so the caster batch is the front of it and costs no extra instances.
    auto& out = list_.instances;
    std::uint32_t cursor[kMeshKindCount][2], casterCursor[kMeshKindCount][2];
    std::uint32_t total = 0;
    for (int k = 0; k < kMeshKindCount; ++k)
        for (int s = 0; s < 2; ++s) {
            // With 5 instances of which 2 are casters, starting at 0, casters fill 0 and 1 and the
            // others 2 to 4. The caster batch covers the first 2, the opaque batch all 5, and the
            // next batch starts at 5.
            casterCursor[k][s] = total;
            cursor[k][s] = total + casters[k][s];
            if (!counts[k][s]) continue;
            const auto mesh = static_cast<std::uint8_t>(k), sub = static_cast<std::uint8_t>(s);
            if (casters[k][s]) list_.batches.push_back({mesh, sub, RenderPass::ShadowCaster, total, casters[k][s]});
            list_.batches.push_back({mesh, sub, RenderPass::Opaque, total, counts[k][s]});
            total += counts[k][s];
        }
    std::uint32_t shadowCursor = total;
    if (shadowCount) list_.batches.push_back({kQuadMesh, 0, RenderPass::Shadow, total, shadowCount});
    total += shadowCount;
    // Surviving entries still hold last frame's data, so the second pass must fill every place
    // counted. It relies on the decisions stored in visible_ instead of testing again.
    out.resize(total);
    for (const Seen& seen : visible_) {
        MeshRenderer* r = seen.renderer;
        const Mat4& model = r->worldMatrix();
        const auto kind = static_cast<std::size_t>(r->mesh);
        for (std::size_t s = 0; s < 2; ++s)
            if (seen.opaque & (1u << s))
                out[seen.mapCaster ? casterCursor[kind][s]++ : cursor[kind][s]++] =
                    surface(model, seen.material[s], seen.scroll[s], r->wear);
        if (seen.shadow) {
            // An ellipse on the ground a little wider than the object, so its soft edge shows around it; higher
            // objects cast fainter ones.
            const Vec3 extent = r->worldExtent();
            const float bottom = model[3].y - extent.y;
            const float fade = clamp01(1.f - std::max(bottom - ground, 0.f) / 8.f);
            RenderInstance& blob = out[shadowCursor++];
            blob.model = Mat4(0.f);
            // Lays the quad flat: its x axis goes to world x, its y axis to world z. The factor
            // 2.5 applies to a half size, against 2 for the object's full width.
            blob.model[0] = Vec4(2.5f * extent.x, 0.f, 0.f, 0.f);
            blob.model[1] = Vec4(0.f, 0.f, 2.5f * extent.z, 0.f);
            blob.model[2] = Vec4(0.f, 1.f, 0.f, 0.f);
            // Lifted slightly so the blob does not flicker against a ground surface at the same
            // height.
            blob.model[3] = Vec4(model[3].x, ground + 0.02f, model[3].z, 1.f);
            blob.color = Color(0.f, 0.f, 0.f, shadowStrength * fade);
            blob.color2 = Color(0.f);
            blob.uvTransform = Vec4(1.f, 1.f, 0.f, 0.f);
            blob.params = Vec4(0.f, 0.f, 1.f, 0.f);
        }
    }

    // Particles face the camera; they are blended with the transparent objects, back to front.
    const Vec3 right = eye.right(), up = eye.up(), forward = eye.forward();
    for (ParticleBurst* burst : particles_) {
        for (const Particle& p : burst->particles()) {
            float size = std::max(burst->sizeAt(p), 0.f);
            Mat4 model(Vec4(right * size, 0.f), Vec4(up * size, 0.f), Vec4(forward, 0.f), Vec4(p.position, 1.f));
            RenderInstance instance{model, burst->colorAt(p), Color(0.f), Vec4(1.f, 1.f, 0.f, 0.f),
                                    Vec4(0.f, 0.f, 2.f, 0.f)};
            blended_.push_back({(list_.view * Vec4(p.position, 1.f)).z, instance});
            blendedMesh_.push_back(static_cast<std::uint8_t>(kQuadMesh * 2));
        }
    }

    if (!blended_.empty()) {
        order_.resize(blended_.size());
        for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
        // Sorts indices instead of the large instances. View depth grows away from the eye, so
        // larger values come first; stability keeps equal depths in the order they were added.
        std::stable_sort(order_.begin(), order_.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return blended_[a].first > blended_[b].first; });
        for (std::uint32_t i : order_) {
            std::uint8_t key = blendedMesh_[i];
            auto mesh = static_cast<std::uint8_t>(key / 2), sub = static_cast<std::uint8_t>(key % 2);
            // Only a neighbour in the sorted order can be merged, or the blending order would
            // break: quad, quad, box, quad makes three batches. The pointer is fetched anew each
            // time because push_back may move the batches.
            RenderBatch* last = list_.batches.empty() ? nullptr : &list_.batches.back();
            if (last && last->pass == RenderPass::Transparent && last->mesh == mesh && last->subMesh == sub)
                ++last->instanceCount;
            else
                list_.batches.push_back({mesh, sub, RenderPass::Transparent, static_cast<std::uint32_t>(out.size()), 1});
            out.push_back(blended_[i].second);
        }
    }
    // Has to run before the draw calls are counted, since any line adds one.
    buildLines();
    if (!device_) drawCalls_ = static_cast<int>(list_.drawCalls());
    return list_;
}

// Builds each line as a ribbon turned toward the eye, two triangles per segment, so 3 points give
// 12 vertices. Lines with fewer than two points or no width are skipped.
void Renderer::buildLines() {
    auto& out = list_.lineVertices;
    std::vector<Vec3>& points = linePoints_;
    std::vector<Vec3>& sides = lineSides_;
    for (LineRenderer* line : lines_) {
        if (line->positionCount() < 2 || line->width <= 0.f) continue;
        points = line->worldPositions();
        sides.assign(points.size(), Vec3(0.f));
        Vec3 lastSide(0.f);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Inner points take the direction between both neighbours, which averages the bend;
            // end points use their single segment.
            Vec3 a = points[i > 0 ? i - 1 : i], b = points[i + 1 < points.size() ? i + 1 : i];
            Vec3 along = b - a;
            Vec3 toEye = list_.cameraPosition - points[i];
            // Perpendicular to both the line and the direction to the eye, so the ribbon shows its
            // full width.
            Vec3 side = glm::cross(along, toEye);
            float len = glm::length(side);
            // A point on top of its neighbours, or a line pointing at the eye: keep the last good direction.
            side = len > 1e-6f ? side / len : lastSide;
            lastSide = side;
            sides[i] = side * (line->width * 0.5f);
        }
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            Vec3 a0 = points[i] - sides[i], a1 = points[i] + sides[i];
            // Both segments meeting at a point use the same side vector there, so the ribbon has
            // no gap at a bend.
            Vec3 b0 = points[i + 1] - sides[i + 1], b1 = points[i + 1] + sides[i + 1];
            for (Vec3 p : {a0, b0, b1, a0, b1, a1}) out.push_back({p, line->color});
        }
    }
}

// --- frame ---

void Renderer::lateFrame(float dt) {
    FrameProfile::Scope timed(FrameProfile::Render);
    frameTime_ = dt;
    updateCameras(dt);
    // Built even without a device, so headless runs still get a list and its counts.
    buildRenderList();
    if (!device_ || !drawing_) return;
    const OverlayDrawList* overlay = nullptr;
    if (auto* o = world_.findService<Overlay>()) overlay = &o->build(width_, height_);
    const OverlayDrawList* debug = nullptr;
    if (debugVisible_) {
        // The draw comes afterwards, so the draw call figure shown here is that of the previous
        // drawn frame, while the instance counts are current.
        buildDebugOverlay(debugList_, debugLines(), width_, height_);
        debug = &debugList_;
    }
    drawCalls_ = device_->draw(list_, overlay, debug, width_, height_);
}

// Destroys the device attached before, if there was one.
void Renderer::attachDevice(std::unique_ptr<RenderDevice> device) { device_ = std::move(device); }

// Hands ownership to the caller; later frames go on building lists but draw nothing.
std::unique_ptr<RenderDevice> Renderer::detachDevice() { return std::move(device_); }

bool Renderer::readPixels(std::vector<std::uint8_t>& rgba) {
    // Uses the present viewport size, so a resize between drawing and reading changes how many
    // pixels are asked for.
    return device_ && device_->readPixels(width_, height_, rgba);
}

// An empty function removes the entry. Replacing one keeps its place in the overlay; a new name
// goes to the end.
void Renderer::setDebugStat(const std::string& name, std::function<std::string()> value) {
    auto it = std::find_if(stats_.begin(), stats_.end(), [&](auto& s) { return s.first == name; });
    if (!value) {
        if (it != stats_.end()) stats_.erase(it);
    } else if (it != stats_.end()) {
        it->second = std::move(value);
    } else {
        stats_.emplace_back(name, std::move(value));
    }
}

std::vector<std::string> Renderer::debugLines() const {
    char buf[128];
    std::vector<std::string> lines;
    float ms = frameTime_ * 1000.f;
    std::snprintf(buf, sizeof buf, "frame %.1f ms (%.0f fps)", ms, frameTime_ > 0.f ? 1.f / frameTime_ : 0.f);
    lines.emplace_back(buf);
    lines.push_back("objects " + std::to_string(world_.objectCount()));
    lines.push_back("draw calls " + std::to_string(drawCalls_));
    lines.push_back("instances " + std::to_string(list_.meshInstances) + " (culled " + std::to_string(list_.culled) +
                    ")");
    // Calls each function anew every time, so whatever it captured must stay alive until the stat
    // is removed.
    for (auto& [name, value] : stats_) lines.push_back(name + " " + value());
    return lines;
}

}  // namespace engine
