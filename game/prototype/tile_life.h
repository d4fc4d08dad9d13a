// tileLife: a prototype tile's lives. Each bomb takes one; with none left the tile leaves its pile and breaks
// into two rocks.
#pragma once

#include <cstdint>

#include "engine/data/field_types.h"
#include "engine/object/component.h"

namespace game {

class tileLife : public engine::Component {
public:
    static void describe(engine::ComponentType<tileLife>& type);

    std::int32_t life = 1;
    /// The rock it breaks into (two copies); it carries a littleTile.
    engine::TemplateRef littleTile;

protected:
    void onUpdate() override;
};

}  // namespace game
