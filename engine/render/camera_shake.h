// CameraShake: shakes the camera a little when its object starts (an explosion's kick). The renderer adds the
// shake to wherever the live virtual camera puts the camera, fading it out; the game can switch shaking off.
#pragma once

#include "engine/object/component.h"

namespace engine {

class CameraShake final : public Component {
public:
    static void describe(ComponentType<CameraShake>& type);

    // --- scene data ---
    float amplitude = 0.15f;  ///< world units at the start
    float duration = 0.3f;    ///< seconds until it has faded out

    void onStart() override;
};

}  // namespace engine
