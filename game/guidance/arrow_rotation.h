// ArrowRotation: makes a marker (an arrow over a target) spin about its own vertical axis and bob up and down
// around the height it had before its first frame, for as long as it exists.
#pragma once

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace game {

class ArrowRotation : public engine::Component {
public:
    static void describe(engine::ComponentType<ArrowRotation>& type);

    /// Degrees per second of spin.
    float _rotateSpeed = 180.f;
    /// Frames one half of the bob lasts: each half takes this many times the frame time it starts in.
    float _movementSpeed = 40.f;
    /// How far above and below its starting height it bobs, world units.
    float _distance = 0.25f;
    /// The two ends of the bob (world space), fixed before the first frame.
    engine::Vec3 _upPosition{0.f}, _downPosition{0.f};

    void onStart() override;
    void onUpdate() override;

private:
    void MoveUp();
    void MoveDown();
    void moveTo(engine::Vec3 end, void (ArrowRotation::*next)());
};

}  // namespace game
