// A small scene for the guidance tests: a player with a body and a joystick, a virtual camera that follows a
// point of its own, and a CameraMovement on an object of its own (the tutorial tests add their Tutorial to it).
#pragma once

#include <cmath>

#include "engine/object/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/joystick.h"
#include "game/guidance/camera_movement.h"
#include "game/player/player.h"
#include "game/support/game_fixture.h"

namespace game {

namespace game_test {

class GuidanceFixture : public GameFixture {
protected:
    static constexpr float kDt = 1.f / 60.f;

    /// Builds the scene; `more` adds to it inside the same load.
    template <class More>
    void build(More&& more) {
        engine::World::Batch batch(world());
        stick = make<engine::Joystick>("JoystickZone");
        engine::GameObject* character = world().createObject("Player");
        auto* body = character->addComponent<engine::Rigidbody>();
        body->setUseGravity(false);
        character->addComponent<engine::CapsuleCollider>();
        player = character->addComponent<Player>();
        player->_joystick = stick;
        home = &world().createObject("CameraTarget")->transform();
        camera = make<engine::VirtualCamera>("FollowCamera");
        camera->follow = home;
        camera->lookAt = home;
        guide = world().createObject("Guide");
        movement = guide->addComponent<CameraMovement>();
        movement->JoyStick = stick;
        more();
    }
    void build() {
        build([] {});
    }

    /// Runs frames for `seconds` of game time.
    void run(float seconds) { world().run(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    double now() { return world().clock().time(); }
    bool locked() const { return !player->_canMove; }
    bool joystickShown() const { return stick->gameObject().activeSelf(); }

    engine::Joystick* stick = nullptr;
    Player* player = nullptr;
    engine::Transform* home = nullptr;
    engine::VirtualCamera* camera = nullptr;
    engine::GameObject* guide = nullptr;
    CameraMovement* movement = nullptr;
};

}  // namespace game_test

}  // namespace game
