// SpecialBombMovement: eases a sub-bomb toward its place inside its power-up bomb, fast at first and slower as
// it nears it.
#pragma once

#include <string>

#include "engine/object/component.h"
#include "engine/object/math.h"

namespace game {

class SpecialBombMovement : public engine::Component {
public:
    static void describe(engine::ComponentType<SpecialBombMovement>& type);

    /// Place to reach, in the parent's local space.
    engine::Vec3 _positionToGo{0.f};
    /// Approach rate: fraction of the remaining way per second.
    float _TrajectoryTime = 1.f;

    void onUpdate() override;
};

}  // namespace game
