// Light: the scene's sun — a directional light shining along its object's forward, an ambient term, and the
// shadows it casts: a shadow map around the camera for what is big enough to cast a visible one, soft blobs on the
// ground plane for small things (cheaper, and they show where a flying object will land). The first enabled light
// is used; without one the renderer uses a default light from above.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

class Light final : public Component {
public:
    static void describe(ComponentType<Light>& type);

    // --- scene data ---
    Color color{1.f};
    float intensity = 1.f;
    Color ambient{0.45f, 0.45f, 0.5f, 1.f};
    /// Darkness of the shadows, 0 (none) .. 1 (black; for the shadow map: all direct light taken away).
    float shadowStrength = 0.4f;
    /// Height (world y) of the ground the blob shadows lie on.
    float shadowGround = 0.f;
    /// Shadow map on; off, every caster gets a blob.
    bool shadowMap = true;
    /// Texels per side of the shadow map (64 .. 4096).
    int shadowMapSize = 2048;
    /// How far from the camera (world units) the shadow map reaches.
    float shadowDistance = 45.f;
    /// Casters whose larger horizontal half-extent is below this (world units) keep a blob shadow.
    float blobShadowSize = 0.3f;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
