// littleTile: a rock from a broken prototype tile. The character picks it up by walking into it; its value is
// paid when it is sold at the money area.
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/physics/rigidbody.h"

namespace game {

class littleTile : public engine::Component {
public:
    static void describe(engine::ComponentType<littleTile>& type);

    /// Money it brings when sold.
    std::int32_t value = 0;
    /// Its look on the character's rock stack.
    engine::TemplateRef littlelitego;

protected:
    void onStart() override;
    void onContact(engine::Collider& other) override;

private:
    engine::Ref<engine::Rigidbody> rig;
};

}  // namespace game
