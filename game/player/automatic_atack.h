// AutomaticAtack: throws bombs by itself. While the look-ahead reports a tile and the bomb bag holds a bomb, a timed
// cycle plays the throw, holds the character, launches a bomb of the current power (or the held power-up bomb) on
// the arc and takes one bomb out of the bag. Power-ups last one throw or a time.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/time/sequence.h"
#include "game/player/attack_power_up.h"

namespace game {

class BombBag;
class CheckTile;
class Player;
class Projectil;

class AutomaticAtack : public engine::Component, public AttackPowerUp {
public:
    static void describe(engine::ComponentType<AutomaticAtack>& type);

    /// Seconds the character is held after a launch; also sets the throw time (rate − 0.2 s). Expected above 0.2.
    float rateAutomaticAtack = 0.5f;
    engine::Ref<engine::Animator> _animator;
    /// Whether StartAtack may (re)start the cycle.
    bool canStartAtack = false;
    /// The normal bomb.
    engine::TemplateRef BombTemp;

    /// Seconds from the start of a cycle to its first wait's end, and from the throw to the launch.
    static constexpr float kWindUp = 0.75f;
    static constexpr float kThrowLead = 0.2f;

    /// Restarts the cycle on `target` when a new start is allowed and the target is not the one under attack.
    void StartAtack(engine::Ref<engine::GameObject> target);
    /// Restarts the attack cycle on a new target (abandoning one under way).
    void ResetAtack(engine::Ref<engine::GameObject> target);
    /// Allows a new start, clears the arc's target and frees the character.
    void SetTrueCanStartAtack();

    void onStart() override;
    void onUpdate() override;


private:
    engine::Sequence AtackCycle();

    engine::Ref<CheckTile> _checkTile;
    engine::Ref<Projectil> _projectil;
    engine::Ref<BombBag> _bombBag;
    engine::Ref<Player> _player;
};

}  // namespace game
