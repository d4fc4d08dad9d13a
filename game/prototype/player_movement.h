// playerMovement: the prototype's character. The joystick sets its horizontal velocity (gravity keeps the
// vertical), it turns towards where it walks, drives the animator's "vel", and walks twice as fast on a belt
// (a collider tagged "esteira").
#pragma once

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/object/component.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/joystick.h"

namespace game {

class bombLocal;

class playerMovement : public engine::Component {
public:
    static void describe(engine::ComponentType<playerMovement>& type);

    /// Money collected from coins; starts at 0 with every load of the scene.
    std::int32_t _money = 0;
    /// The input; empty reads as a centred stick.
    engine::Ref<engine::Joystick> _fl;
    /// Gets the float "vel", the body's speed; may be empty.
    engine::Ref<engine::Animator> ani;
    /// Walking speed at full deflection, world units per second.
    float speed = 5.f;
    /// Turning speed, degrees per second.
    float rotationSpeed = 720.f;
    /// The stacks the character carries.
    engine::Ref<bombLocal> bm;

    /// The speed walked now: `speed`, or twice that on a belt.
    float TempVelocity() const { return tempVelocity; }

    static constexpr const char* kBeltTag = "esteira";

protected:
    void onStart() override;
    void onUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<engine::Rigidbody> rig;
    float tempVelocity = 0.f;
};

}  // namespace game
