// AutomaticAtack: throws bombs by itself. While the look-ahead reports a tile and the bomb bag holds a bomb, a timed
// cycle plays the throw, holds the character, launches a bomb of the current power (or the held power-up bomb) on
// the arc and takes one bomb out of the bag. Power-ups last one throw or a time.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/time/sequence.h"

class BombBag;
class CheckTile;
class Player;
class Projectil;

class AutomaticAtack : public engine::Component {
public:
    static void describe(engine::ComponentType<AutomaticAtack>& type);

    /// Seconds the character is held after a launch; also sets the throw time (rate − 0.2 s). Expected above 0.2.
    float rateAutomaticAtack = 0.5f;
    engine::Ref<engine::AudioSource> _audioSourceSFX;
    /// Played when a power-up is picked up.
    engine::Ref<engine::AudioClip> _clipCollect;
    engine::Ref<engine::Animator> _animator;
    /// Whether StartAtack may (re)start the cycle.
    bool canStartAtack = false;
    /// The normal bomb.
    engine::TemplateRef BombTemp;
    /// The power-up bomb thrown instead of the normal one while a power-up is held.
    engine::TemplateRef PowerUpBomb;
    bool _getAPowerUp = false;
    /// Seconds left of a timed power-up (counted down every frame).
    float _powerUpTime = 0.f;
    /// The held power-up is timed (true) or lasts one throw (false).
    bool _pUpUseTimer = false;

    /// Seconds from the start of a cycle to its first wait's end, and from the throw to the launch.
    static constexpr float kWindUp = 0.75f;
    static constexpr float kThrowLead = 0.2f;

    /// Restarts the cycle on `target` when a new start is allowed and the target is not the one under attack.
    void StartAtack(engine::Ref<engine::GameObject> target);
    /// Restarts the attack cycle on a new target (abandoning one under way).
    void ResetAtack(engine::Ref<engine::GameObject> target);
    /// Allows a new start, clears the arc's target and frees the character.
    void SetTrueCanStartAtack();
    /// Takes (or drops) a power-up: `bomb` is thrown instead of the normal bomb, for `timer` seconds when
    /// `useTimer`, else for one throw.
    void ChangePowerUpState(bool _havePowerUp, engine::TemplateRef bomb, bool useTimer, float timer);

    void onStart() override;
    void onUpdate() override;


private:
    engine::Sequence AtackCycle();
    /// Spawns the bomb this launch throws, with its force set; nullptr when its template makes nothing.
    engine::GameObject* SpawnBomb();
    void EndPowerUp();

    engine::Ref<CheckTile> _checkTile;
    engine::Ref<Projectil> _projectil;
    engine::Ref<BombBag> _bombBag;
    engine::Ref<Player> _player;
};
