// AttackPowerUp: what an automatic attack (the player's and the helper's alike) knows of power-ups: the power-up
// bomb that replaces the ordinary one for one throw or for a time, and the bomb each throw launches.
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/field_types.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace game {

class AttackPowerUp {
public:
    engine::Ref<engine::AudioSource> _audioSourceSFX;
    /// Played when a power-up is picked up.
    engine::Ref<engine::AudioClip> _clipCollect;
    /// The power-up bomb thrown instead of the normal one while a power-up is held.
    engine::TemplateRef PowerUpBomb;
    bool _getAPowerUp = false;
    /// Seconds left of a timed power-up (counted down every frame).
    float _powerUpTime = 0.f;
    /// The held power-up is timed (true) or lasts one throw (false).
    bool _pUpUseTimer = false;

    /// Takes (or drops) a power-up: `bomb` is thrown instead of the normal bomb, for `timer` seconds when
    /// `useTimer`, else for one throw.
    void ChangePowerUpState(bool _havePowerUp, engine::TemplateRef bomb, bool useTimer, float timer);

protected:
    /// A frame of `dt` seconds: a timed power-up counts down and ends when its time is up.
    void CountDownPowerUp(float dt);
    /// After a throw: a power-up that lasts one throw is used up.
    void PowerUpThrown();
    void EndPowerUp();
    /// Spawns the bomb of one throw at `from`: the power-up bomb while one is held (a multi-bomb sets its bombs'
    /// force itself), else `bomb` with force `power`. nullptr when its template makes nothing.
    engine::GameObject* SpawnAttackBomb(const engine::TemplateRef& bomb, std::int32_t power,
                                        const engine::Transform& from) const;
};

}  // namespace game
