// SelfDestruction: removes its object once a set time has passed (spent effects, stray bombs).
#pragma once

#include <string>

#include "engine/object/component.h"

namespace game {

class SelfDestruction : public engine::Component {
public:
    static void describe(engine::ComponentType<SelfDestruction>& type);

    /// Seconds left before the object is destroyed.
    float _timeToDestruct = 1.f;

    void onUpdate() override;
};

}  // namespace game
