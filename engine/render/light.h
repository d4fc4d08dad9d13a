// Light: the scene's sun — a directional light shining along its object's forward, an ambient term, and the
// strength of the blob shadows it lays on the ground plane. The first enabled light is used; without one the
// renderer uses a default light from above.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

class Light final : public Component {
public:
    // --- scene data ---
    Color color{1.f};
    float intensity = 1.f;
    Color ambient{0.45f, 0.45f, 0.5f, 1.f};
    /// Darkness of the blob shadows, 0 (none) .. 1 (black).
    float shadowStrength = 0.4f;
    /// Height (world y) of the ground the blob shadows lie on.
    float shadowGround = 0.f;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
