/*
 * Watches the gate's active flag and starts the moment when it turns from closed to open. shown_
 * is the clock for all of it: celebrate() sets it to 0, onUpdate adds the frame time and times
 * chime and banner by it, and -1 stops it. Hiding the signs hangs on gateWasOpen_ instead, so it
 * outlasts the banner and also applies to a gate open from the start.
 */
#include "game/feel/level_complete_moment.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/vibration.h"
#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "game/core/spawn_template.h"

namespace game {

void LevelCompleteMoment::describe(engine::ComponentType<LevelCompleteMoment>& type) {
    STACKMINE_FIELD(type, _gate);
    STACKMINE_FIELD(type, _banner);
    STACKMINE_FIELD(type, bannerSeconds);
    STACKMINE_FIELD(type, _confettiVfx);
    STACKMINE_FIELD(type, _confettiPoint);
    STACKMINE_FIELD(type, _audioSource);
    STACKMINE_FIELD(type, _chime);
    STACKMINE_FIELD(type, chimeDelay);
    STACKMINE_FIELD(type, _hideOnComplete);
    type.validate([](const LevelCompleteMoment& m, engine::ValidationContext& v) {
        if (!(m.bannerSeconds > 0.f)) v.error("bannerSeconds", "must be positive");
        // A delay beyond the banner's time could be skipped, because the clock stops when the
        // banner goes.
        if (!(m.chimeDelay >= 0.f && m.chimeDelay < m.bannerSeconds))
            v.error("chimeDelay", "must be from 0 to less than bannerSeconds");
    });
}

void LevelCompleteMoment::onStart() {
    gateWasOpen_ = _gate && _gate->activeSelf();
    if (_banner) _banner->setActive(false);
}

void LevelCompleteMoment::onUpdate() {
    const bool open = _gate && _gate->activeSelf();
    if (open && !gateWasOpen_) celebrate();
    gateWasOpen_ = open;
    if (shown_ < 0.f) return;
    shown_ += world().clock().deltaTime();
    // Tested before the banner's end, so one long frame that passes both times still plays the
    // chime.
    if (!chimed_ && shown_ >= chimeDelay) {
        chimed_ = true;
        if (_audioSource && _chime) _audioSource->PlayOneShot(_chime);
    }
    engine::GameObject* banner = _banner.get();
    if (shown_ >= bannerSeconds) {
        shown_ = -1.f;
        if (banner) banner->setActive(false);
        return;
    }
    if (!banner) return;
    // Pops in: grows past its size and settles back within the first 0.4 s.
    const float u = std::min(shown_ / 0.4f, 1.f);
    // At u = 0 this is 1 - 0.7 = 0.3, the size celebrate() sets; at u = 0.5 it is 1 + 0.25 - 0.175
    // = 1.075; at u = 1 it is 1.
    const float scale = 1.f + 0.25f * std::sin(u * 3.14159265f) - 0.7f * (1.f - u) * (1.f - u);
    banner->transform().setLocalScale(engine::Vec3(scale, scale, 1.f));
}

void LevelCompleteMoment::onLateUpdate() {
    // After the components that show them: a sign switched on this frame is off again before it is drawn.
    if (!gateWasOpen_) return;
    for (const auto& sign : _hideOnComplete)
        if (sign) sign->setActive(false);
}

void LevelCompleteMoment::celebrate() {
    shown_ = 0.f;
    if (_banner) {
        _banner->setActive(true);
        _banner->transform().setLocalScale(engine::Vec3(0.3f, 0.3f, 1.f));
    }
    if (_confettiPoint)
        SpawnTemplate(_confettiVfx, _confettiPoint->position() + engine::Vec3(0.f, 2.5f, 0.f), engine::identityQuat());
    chimed_ = false;
    world().service<engine::Vibration>().play(engine::HapticPattern::Long);
}

}  // namespace game
