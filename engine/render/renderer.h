// Renderer: the world's drawing service. Each frame (after the late hooks) it moves the virtual cameras and the
// camera, builds the render list from every visible renderer, line and particle effect, and — when a render
// device is attached (window mode) — draws it with the UI overlay on top. Headless worlds keep the same state
// (camera poses, render list, counts), they only skip the drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/draw_list.h"
#include "engine/object/math.h"
#include "engine/object/ref.h"
#include "engine/object/service.h"
#include "engine/render/render_device.h"
#include "engine/render/render_list.h"

namespace engine {

class World;
class MeshRenderer;
class Camera;
class VirtualCamera;
class Light;
class LineRenderer;
class Material;
class ParticleBurst;

/// Where a world point appears in a window (see Renderer::projectToScreen).
struct ScreenProjection {
    Vec2 pixel;                ///< window pixels, origin top-left, y down
    float pixelsPerWorldUnit;  ///< on-screen size of one world unit at that distance
    float depth;               ///< distance in front of the camera, world units
};

/// Per-channel scale of lit colours under a light: a surface facing straight up in full light (ambient plus the
/// direct light's vertical share) shows exactly its authored colour, so scenes look as authored whatever the light.
Color exposureFor(Vec3 lightDirection, Color lightColor, Color ambient);
/// World to the light's clip space for the shadow map: an orthographic box along `lightDirection` around the part
/// of `camera`'s view nearer than `distance` world units (`aspect` = width / height), snapped to the map's texels.
Mat4 lightMatrix(const Camera& camera, float aspect, Vec3 lightDirection, float distance, int mapSize);

class Renderer final : public Service {
public:
    explicit Renderer(World& world);
    ~Renderer() override;

    void lateFrame(float dt) override;

    /// Picture size in pixels (the window's drawable size; 540 × 960 until told otherwise).
    void setViewportSize(int width, int height);
    int viewportWidth() const { return width_; }
    int viewportHeight() const { return height_; }

    /// The 3D pass's resolution as a share of the picture's (RenderList::sceneScale), clamped to 0.25..1.
    void setSceneScale(float scale);
    float sceneScale() const { return list_.sceneScale; }

    /// Off: frames still move the cameras and build the render list, but draw nothing (frames run faster than
    /// they are shown). On by default.
    void setDrawing(bool on) { drawing_ = on; }

    /// Moves the virtual cameras by `dt` seconds and places the camera from the live one (part of lateFrame).
    void updateCameras(float dt);
    /// Builds the render list of the current state (part of lateFrame); valid until the next build.
    const RenderList& buildRenderList();
    const RenderList& renderList() const { return list_; }

    /// The camera that draws: the first enabled one, or nullptr.
    Camera* mainCamera() const;
    /// The virtual camera placing the camera now, or nullptr.
    VirtualCamera* liveVirtualCamera() const;
    /// Where `world` appears on a window of `windowSize` pixels seen from the main camera as it stands now;
    /// nullopt without a camera or for points behind its near plane. (The UI's world canvases use this.)
    std::optional<ScreenProjection> projectToScreen(Vec3 world, Vec2 windowSize) const;
    /// Shakes the camera by up to `amplitude` world units, fading out over `seconds` (a stronger shake replaces a
    /// weaker one). Nothing while shaking is off.
    void shake(float amplitude, float seconds);
    void setShakeEnabled(bool enabled) { shakeEnabled_ = enabled; }
    bool shakeEnabled() const { return shakeEnabled_; }
    /// The camera's shake offset now (world units).
    Vec3 shakeOffset() const;
    /// True while the camera is blending from one live virtual camera to the next.
    bool blending() const { return blendElapsed_ < blendDuration_; }

    // --- the device (window mode) ---
    /// Takes the device that draws from now on (nullptr: stop drawing). Destroy it while its GL context exists.
    void attachDevice(std::unique_ptr<RenderDevice> device);
    std::unique_ptr<RenderDevice> detachDevice();
    bool hasDevice() const { return device_ != nullptr; }
    /// The last drawn picture (viewport size, RGBA, top row first); false headless or on failure.
    bool readPixels(std::vector<std::uint8_t>& rgba);
    /// Draw calls of the last frame: as issued by the device, else as the render list would issue them.
    int drawCalls() const { return drawCalls_; }

    // --- debug overlay (F1 in the window) ---
    void setDebugOverlayVisible(bool visible) { debugVisible_ = visible; }
    bool debugOverlayVisible() const { return debugVisible_; }
    /// Adds or replaces a line of the debug overlay, computed when shown (e.g. "bodies" from the physics world,
    /// which the renderer does not know). An empty function removes the line.
    void setDebugStat(const std::string& name, std::function<std::string()> value);
    /// The lines the debug overlay shows now (frame time, objects, draw calls, then the added stats).
    std::vector<std::string> debugLines() const;

    // --- registration (the components call these from onEnable / onDisable) ---
    void add(MeshRenderer& r);
    void remove(MeshRenderer& r);
    void add(Camera& c);
    void remove(Camera& c);
    void add(VirtualCamera& v);
    void remove(VirtualCamera& v);
    void add(Light& l);
    void remove(Light& l);
    void add(LineRenderer& l);
    void remove(LineRenderer& l);
    void add(ParticleBurst& p);
    void remove(ParticleBurst& p);
    std::size_t meshRendererCount() const { return meshRenderers_.size(); }

    /// Seeds for particle effects: a fixed sequence per world, so headless runs repeat.
    std::uint64_t nextParticleSeed();

private:
    void buildLines();

    World& world_;
    int width_ = 540, height_ = 960;
    bool drawing_ = true;
    RenderList list_;
    /// A renderer in view, between the two passes of a build.
    struct Seen {
        MeshRenderer* renderer;
        const Material* material[2];
        Vec2 scroll[2];
        std::uint8_t opaque;  ///< bit per sub-mesh drawn in the opaque pass
        bool shadow;          ///< a blob under it
        bool mapCaster;       ///< casts into the shadow map
    };
    std::vector<Seen> visible_;
    std::vector<std::pair<float, RenderInstance>> blended_;
    std::vector<std::uint8_t> blendedMesh_;
    std::vector<std::uint32_t> order_;
    std::vector<Vec3> linePoints_, lineSides_;

    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtualCameras_;
    std::vector<Light*> lights_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleBurst*> particles_;
    std::uint64_t enableCounter_ = 0;

    Ref<VirtualCamera> live_;
    Vec3 blendFromPosition_{0.f};
    Quat blendFromRotation_{1.f, 0.f, 0.f, 0.f};
    float blendElapsed_ = 0.f, blendDuration_ = 0.f;
    bool shakeEnabled_ = true;
    float shakeAmplitude_ = 0.f, shakeLeft_ = 0.f, shakeDuration_ = 0.f, shakeTime_ = 0.f;

    std::unique_ptr<RenderDevice> device_;
    OverlayDrawList debugList_;
    bool debugVisible_ = false;
    std::vector<std::pair<std::string, std::function<std::string()>>> stats_;
    float frameTime_ = 0.f;
    int drawCalls_ = 0;
    std::uint64_t particleSeed_ = 0x9e3779b97f4a7c15ull;
};

}  // namespace engine
