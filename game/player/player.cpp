#include "game/player/player.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/time/clock.h"
#include "engine/ui/ui_system.h"
#include "engine/object/world.h"
#include "game/guidance/tutorial.h"

namespace game {

void Player::describe(engine::ComponentType<Player>& type) {
    STACKMINE_FIELD(type, _audioSourceMovement);
    STACKMINE_FIELD(type, _joystick);
    STACKMINE_FIELD(type, _moveSpeed);
    STACKMINE_FIELD(type, _turnSpeed);
    type.method("LockPlayer", &Player::LockPlayer);
    type.method("UnlockPlayer", &Player::UnlockPlayer);
    type.method("ResetMoveSpeed", &Player::ResetMoveSpeed);
    type.method("ChangeMoveSpeed", &Player::ChangeMoveSpeed);
    type.validate([](const Player& p, engine::ValidationContext& v) {
        if (!(p._moveSpeed > 0.f)) v.error("_moveSpeed", "must be positive");
        if (!(p._turnSpeed > 0.f)) v.error("_turnSpeed", "must be positive");
    });
}

void Player::ChangeMoveSpeed(float speed) { _moveSpeed = speed; }

void Player::ResetMoveSpeed() { _moveSpeed = _startMoveSpeed; }

float Player::ReturnMoveSpeed() const { return _moveSpeed; }

float Player::VerticalJoystickDirection() const { return _joystick ? _joystick->Vertical() : 0.f; }

void Player::onCreate() {
    _rbPlayer = gameObject().getComponent<engine::Rigidbody>();
    _animator = gameObject().getComponentInChildren<engine::Animator>();
}

void Player::onStart() {
    _canMove = true;
    _startMoveSpeed = _moveSpeed;
    // Labels over the level's places fade while they would hide the miner.
    if (auto* ui = world().findService<engine::UiSystem>()) ui->setFocus(&transform(), kFocusHeight);
}

void Player::onUpdate() {
    // Measured on the body, not the stick, so animation and sound follow the actual motion.
    const float speed = _rbPlayer ? glm::length(_rbPlayer->velocity()) : 0.f;
    if (_animator) _animator->SetFloat("velocity", speed);
    if (speed > kStandingSpeed) {
        // Walking is the first tutorial step; the tutorial advances the step when it hears this.
        Tutorial::AnnounceTutorialStep(0);
        // Started only when silent, so the sound is not begun anew every frame.
        if (_audioSourceMovement && !_audioSourceMovement->isPlaying()) _audioSourceMovement->Play();
    } else if (_audioSourceMovement) {
        _audioSourceMovement->Stop();
    }
    if (!_canMove) {
        movementDirection = engine::Vec3(0.f);
        return;
    }
    const float h = _joystick ? _joystick->Horizontal() : 0.f;
    const float v = _joystick ? _joystick->Vertical() : 0.f;
    // The stick's deflection scales the speed: 0.6 and 0.8 at a move speed of 5 give (3, 0, 4), a
    // speed of 5.
    movementDirection = engine::Vec3(h * _moveSpeed, 0.f, v * _moveSpeed);
}

void Player::onFixedUpdate() {
    // While held, the velocity is left as it is here; LockPlayer zeroes it itself.
    if (!_canMove || !_rbPlayer) return;
    // Horizontal speed is set outright; the vertical is the body's own so gravity keeps acting.
    movementDirection.y = _rbPlayer->velocity().y;
    _rbPlayer->setVelocity(movementDirection);
    // Only steering turns the character. The vertical alone must not: a body standing on the floor keeps a
    // vertical velocity of about 1e-5 from its contact, and looking along that would tip the character over.
    const float steer = movementDirection.x * movementDirection.x + movementDirection.z * movementDirection.z;
    // Compares squares, so the limit is a horizontal speed of 1e-5.
    if (steer < 1e-10f) return;

    // Turns by at most _turnSpeed times the frame time, so a reversed stick swings the character
    // round over several steps.
    transform().setRotation(engine::rotateTowards(transform().rotation(),
                                                  engine::lookRotation(movementDirection, engine::kUp),
                                                  _turnSpeed * engine::Time::deltaTime()));
}

void Player::LockPlayer() {
    _canMove = false;
    // CheckTile sets _canMove again whenever no stack is ahead; while the speed is zero, the stick
    // still moves nothing.
    _moveSpeed = 0.f;
    if (_rbPlayer) {
        _rbPlayer->setVelocity(engine::Vec3(0.f));
        _rbPlayer->setAngularVelocity(engine::Vec3(0.f));
    }
    if (_joystick) _joystick->Reset();
    movementDirection = engine::Vec3(0.f);
    if (_rbPlayer) _rbPlayer->setIsKinematic(true);
}

void Player::UnlockPlayer() {
    _canMove = true;
    // A speed set by ChangeMoveSpeed is lost here: starting at 5 and changed to 8, the character
    // leaves a lock at 5.
    _moveSpeed = _startMoveSpeed;
    if (_rbPlayer) _rbPlayer->setVelocity(engine::Vec3(0.f));
    // Clears the stick again so that input from during the lock does not carry over into the first
    // free frame.
    if (_joystick) _joystick->Reset();
    movementDirection = engine::Vec3(0.f);
    if (_rbPlayer) _rbPlayer->setIsKinematic(false);
}

}  // namespace game
