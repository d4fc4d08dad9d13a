// Refinement: a marker some scene objects carry; it has no data and no behaviour, and nothing looks for it.
#pragma once

#include "engine/object/component.h"

namespace game {

class Refinement : public engine::Component {
public:
    static void describe(engine::ComponentType<Refinement>& type);
};

}  // namespace game
