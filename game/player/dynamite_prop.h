// DynamiteProp: a dynamite lying in the level. A character with a bomb bag picks it up on contact; the bag keeps it
// and shows the button that places it.
#pragma once

#include <string>

#include "engine/data/field_types.h"
#include "engine/object/component.h"

namespace game {

class DynamiteProp : public engine::Component {
public:
    static void describe(engine::ComponentType<DynamiteProp>& type);

    /// The dynamite template.
    engine::TemplateRef _myPowerUp;

    void onContact(engine::Collider& other) override;
};

}  // namespace game
