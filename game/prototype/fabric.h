// fabric: the prototype's bomb factory area. Each physics step the character stands in it adds a bomb to its
// stack, so a short stop fills it.
#pragma once

#include "engine/data/field_types.h"
#include "engine/object/component.h"

namespace game {

class fabric : public engine::Component {
public:
    static void describe(engine::ComponentType<fabric>& type);

    /// Nothing reads it; the stack makes its own bombs.
    engine::TemplateRef bomb;

protected:
    void onTriggerStay(engine::Collider& other) override;
};

}  // namespace game
