/*
 * Runs timed camera moves as coroutines that take control from the player and give it back.
 * takeControl() and giveControlBack() form a pair around each move, with moving_ marking the time
 * between them, and onDisable closes the pair if a move is cut short.
 */
#include "game/guidance/camera_movement.h"

#include "engine/data/registry.h"
#include "engine/object/game_object.h"
#include "engine/object/world.h"
#include "game/player/player.h"

namespace game {

void CameraMovement::describe(engine::ComponentType<CameraMovement>& type) { STACKMINE_FIELD(type, JoyStick); }

void CameraMovement::onCreate() { findScene(); }

// Fills only refs that are empty. takeControl() calls it again, so a camera or player that was
// absent at creation is still picked up.
void CameraMovement::findScene() {
    if (!virtualCamera_) virtualCamera_ = world().findFirst<engine::VirtualCamera>();
    if (!_player) _player = world().findFirst<Player>();
}

engine::Joystick* CameraMovement::joystick() const {
    if (JoyStick) return JoyStick.get();
    return _player ? _player->_joystick.get() : nullptr;
}

void CameraMovement::MoveToPoint(engine::Ref<engine::Transform> followObj, engine::Ref<engine::Transform> lookAtObj,
                                 std::function<void()> callback, float timeToStart, float timeToWait) {
    startSequence(CameraAnimation(followObj, lookAtObj, std::move(callback), timeToStart, timeToWait));
}

engine::Sequence CameraMovement::CameraAnimation(engine::Ref<engine::Transform> followObj,
                                                 engine::Ref<engine::Transform> lookAtObj,
                                                 std::function<void()> callback, float timeToStart, float timeToBack) {
    if (moving_) {
        // Two moves at once would hand control back when the first ends, while the other still flies.
        ++waiting_;
        while (moving_) co_await engine::NextFrame{};
        --waiting_;
    }
    takeControl();
    // With timeToStart 1 and timeToBack 2, the camera gets its targets at 1 s, the callback runs
    // at 2 s and control returns at 4 s.
    co_await engine::WaitSeconds{timeToStart};
    if (virtualCamera_) {
        virtualCamera_->setFollow(followObj);
        virtualCamera_->setLookAt(lookAtObj);
    }
    co_await engine::WaitSeconds{timeToStart};
    if (callback) callback();
    co_await engine::WaitSeconds{timeToBack};
    giveControlBack();
}

void CameraMovement::takeControl() {
    findScene();
    moving_ = true;
    if (engine::Joystick* stick = joystick()) stick->gameObject().setActive(false);
    if (_player) _player->LockPlayer();
    // Saved before the move sets its own targets, since giveControlBack() needs the old ones.
    homeFollow_ = virtualCamera_ ? virtualCamera_->follow : nullptr;
    homeLookAt_ = virtualCamera_ ? virtualCamera_->lookAt : nullptr;
}

void CameraMovement::giveControlBack() {
    moving_ = false;
    if (virtualCamera_) {
        engine::Ref<engine::Transform> player = _player ? &_player->transform() : nullptr;
        // Falls back to the player when the saved target was empty or no longer exists.
        virtualCamera_->setFollow(homeFollow_ ? homeFollow_ : player);
        virtualCamera_->setLookAt(homeLookAt_ ? homeLookAt_ : player);
    }
    if (_player) _player->UnlockPlayer();
    if (engine::Joystick* stick = joystick()) stick->gameObject().setActive(true);
}

void CameraMovement::onDisable() {
    // Its sequences stop with it: a move cut short must not leave the player frozen or the joystick hidden.
    waiting_ = 0;
    if (moving_) giveControlBack();
}

}  // namespace game
