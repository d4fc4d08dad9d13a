// TripleBomb: marks the three-bomb power-up template. It has no data and no behaviour of its own; the sub-bombs
// and their forces are the DoubleBomb beside it.
#pragma once

#include <string>

#include "engine/object/component.h"

namespace game {

class TripleBomb : public engine::Component {
public:
    static void describe(engine::ComponentType<TripleBomb>& type);

};

}  // namespace game
