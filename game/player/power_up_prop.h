// PowerUpProp: a power-up lying in the level. The player character picks it up on contact: its bomb is thrown
// instead of the normal one, for one throw or for a time.
#pragma once

#include <string>

#include "engine/data/field_types.h"
#include "engine/object/component.h"

namespace game {

class PowerUpProp : public engine::Component {
public:
    static void describe(engine::ComponentType<PowerUpProp>& type);

    /// The power-up bomb template.
    engine::TemplateRef _myPowerUp;
    /// Timed (true) or one throw (false).
    bool _haveTime = false;
    /// Duration of a timed power-up, seconds.
    float _myTime = 0.f;

    void onContact(engine::Collider& other) override;
};

}  // namespace game
