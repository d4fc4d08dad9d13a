// LevelCompleteMoment: the celebration when a level is done (its gate appears): a banner pops in, confetti bursts
// over the miner and a chime plays, before the player walks into the gate and the screen fades. A gate already
// open when the level starts (a restored save) is no new moment.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/template.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class LevelCompleteMoment : public engine::Component {
public:
    static void describe(engine::ComponentType<LevelCompleteMoment>& type);

    engine::Ref<engine::GameObject> _gate;
    /// A UI object switched on for `bannerSeconds`, popping in from small.
    engine::Ref<engine::GameObject> _banner;
    float bannerSeconds = 3.f;
    /// Spawned over `_confettiPoint` (the miner).
    engine::TemplateRef _confettiVfx;
    engine::Ref<engine::Transform> _confettiPoint;
    engine::Ref<engine::AudioSource> _audioSource;
    engine::Ref<engine::AudioClip> _chime;
    /// Seconds from the gate's appearance to the chime: the last explosion and the gate's own sound have passed,
    /// so the chime is heard on its own.
    float chimeDelay = 0.35f;
    /// Signs that mean nothing once the level is done ("BAG FULL"), kept hidden from then on.
    std::vector<engine::Ref<engine::GameObject>> _hideOnComplete;

    /// True from the gate's appearance until the banner is gone.
    bool celebrating() const { return shown_ >= 0.f; }


protected:
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    void celebrate();
    bool gateWasOpen_ = true;
    float shown_ = -1.f;  // seconds since the moment began; < 0: none
    bool chimed_ = false;
};

}  // namespace game
