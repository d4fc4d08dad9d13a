// HelperAutomaticAtack: the helper worker's throwing rhythm. Started on a top tile, it waits, throws a bomb of the
// first bomb power (the helper does not share the player's upgrades) on the arc, takes it out of the bag, waits
// again and re-arms, for as long as the bag lasts. Unlike the player it has no wind-up and never holds still.
#pragma once

#include "engine/anim/animator.h"
#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/time/sequence.h"
#include "game/player/attack_power_up.h"

namespace game {

class BombBag;
class HelperCheckTile;
class HelperFunction;
class Projectil;

// Its power-up state is the player's kind (nothing in the game grants the helper one yet).
class HelperAutomaticAtack : public engine::Component, public AttackPowerUp {
public:
    static void describe(engine::ComponentType<HelperAutomaticAtack>& type);

    /// Base period of the rhythm, seconds: the first throw comes this plus 0.2 s after the start, the next ones
    /// twice this plus 0.2 s apart.
    float rateAutomaticAtack = 1.f;
    /// Gets the trigger "shot" at each throw.
    engine::Ref<engine::Animator> _animator;
    /// Whether StartAtack may start an attack on a new tile.
    bool canStartAtack = false;
    /// The ordinary bomb.
    engine::TemplateRef BombTemp;

    /// Extra wait before each throw, seconds.
    static constexpr float kThrowDelay = 0.2f;

    /// Starts an attack on `hit` when allowed and it is not the tile already under attack.
    void StartAtack(engine::Ref<engine::GameObject> hit);
    /// Starts an attack on `hit`, abandoning one under way.
    void ResetAtack(engine::Ref<engine::GameObject> hit);
    /// Allows a new start and clears the arc's target.
    void SetTrueCanStartAtack();

    void onStart() override;
    void onUpdate() override;

private:
    engine::Sequence AtackCycle();

    engine::Ref<HelperCheckTile> _checkTile;
    engine::Ref<Projectil> _projectil;
    engine::Ref<BombBag> _bombBag;
    engine::Ref<HelperFunction> _hFunction;
};

}  // namespace game
