// Player: the component on the player character. It turns the on-screen joystick into the horizontal velocity
// of the character's body, turns the character towards where it moves, drives the walk animation speed and the
// movement sound, and can be locked in place (camera moves) and released again.
#pragma once

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/object/component.h"
#include "engine/object/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/joystick.h"

namespace game {

class Player : public engine::Component {
public:
    static void describe(engine::ComponentType<Player>& type);

    /// The character's body and animator, found on the object (animator: or its descendants) when it is created.
    engine::Ref<engine::Rigidbody> _rbPlayer;
    engine::Ref<engine::Animator> _animator;
    /// Plays while the character moves; may be empty.
    engine::Ref<engine::AudioSource> _audioSourceMovement;
    /// Source of the steering input; empty reads as a centred stick.
    engine::Ref<engine::Joystick> _joystick;
    /// Speed at full deflection, world units per second (changed at run time by the belt).
    float _moveSpeed = 5.f;
    /// Whether the joystick moves the character (the targeting and the attack write it too).
    bool _canMove = true;
    /// Turning speed, degrees per second.
    float _turnSpeed = 720.f;
    /// _moveSpeed as it was before the first frame; what ResetMoveSpeed and UnlockPlayer return to.
    float _startMoveSpeed = 0.f;
    /// The wanted velocity: x and z from the joystick, y from the body's own vertical velocity.
    engine::Vec3 movementDirection{0.f};

    void ChangeMoveSpeed(float speed);
    void ResetMoveSpeed();
    float ReturnMoveSpeed() const;
    /// The joystick's vertical value, −1…1 (0 without a joystick).
    float VerticalJoystickDirection() const;
    /// Freezes the character: no steering, speed 0, body at rest and kinematic.
    void LockPlayer();
    /// Releases it with the start speed and a dynamic body.
    void UnlockPlayer();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;

    /// Below this speed (units/s) the character counts as standing.
    static constexpr float kStandingSpeed = 0.1f;
    /// World units from the miner's feet to the middle of its body, where labels must not cover it.
    static constexpr float kFocusHeight = 1.f;
};

}  // namespace game
