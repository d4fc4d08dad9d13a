// PressPop: the feel of a button under the finger. While its Button is held the object shrinks a little; let go,
// it springs back past its size and settles. Sits on the button's object and scales it (children follow).
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/object/component.h"
#include "engine/object/math.h"

namespace engine {

class Button;

class PressPop final : public Component {
public:
    static void describe(ComponentType<PressPop>& type);

    // --- scene data ---
    float pressedScale = 0.88f;  ///< size while held, of the resting size
    float springSeconds = 0.25f;  ///< from let-go to rest
    /// Played through an AudioSource on the same object when pressed (may be empty).
    Ref<AudioClip> pressSound;

    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    Button* button_ = nullptr;
    Vec3 rest_{1.f};
    float sinceRelease_ = -1.f;  // < 0: at rest or held
    bool held_ = false;
};

}  // namespace engine
