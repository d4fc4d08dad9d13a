// CameraMovement: flies the scene's virtual camera to a point of interest and back, as one timed move. For the
// whole move the joystick is hidden and the player held in place; the camera goes over to the target, a callback
// runs while the target is in view, and then camera and control return to the player. Moves never overlap: one
// asked for while another runs waits for it to end, so control is only handed back when the last move is over.
#pragma once

#include <functional>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/render/virtual_camera.h"
#include "engine/time/sequence.h"
#include "engine/ui/joystick.h"

namespace game {

class Player;

class CameraMovement : public engine::Component {
public:
    static void describe(engine::ComponentType<CameraMovement>& type);

    /// The scene's player character, found when the object is created.
    engine::Ref<Player> _player;
    /// The joystick whose object is hidden during a move (scene data; none: the player's own joystick).
    engine::Ref<engine::Joystick> JoyStick;

    /// The scene's virtual camera, found when the object is created.
    const engine::Ref<engine::VirtualCamera>& VirtualCamera() const { return virtualCamera_; }

    /// Starts a move and returns at once: after `timeToStart` seconds the camera is given `followObj` and
    /// `lookAtObj`, after another `timeToStart` the callback runs (none: skipped), and `timeToWait` seconds later
    /// the camera and the control are back with the player. Waits first for a move that is still running.
    void MoveToPoint(engine::Ref<engine::Transform> followObj, engine::Ref<engine::Transform> lookAtObj,
                     std::function<void()> callback, float timeToStart, float timeToWait);
    /// A move is running or waiting for its turn.
    bool moving() const { return moving_ || waiting_ > 0; }

    void onCreate() override;
    void onDisable() override;

private:
    engine::Sequence CameraAnimation(engine::Ref<engine::Transform> followObj, engine::Ref<engine::Transform> lookAtObj,
                                     std::function<void()> callback, float timeToStart, float timeToBack);
    void findScene();
    engine::Joystick* joystick() const;
    void takeControl();
    void giveControlBack();

    engine::Ref<engine::VirtualCamera> virtualCamera_;
    // Where the camera was looking before the move (the player, or a point that follows it).
    engine::Ref<engine::Transform> homeFollow_, homeLookAt_;
    bool moving_ = false;
    int waiting_ = 0;
};

}  // namespace game
