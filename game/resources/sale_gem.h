// SaleGem: marks the gem sale point's trigger volume, where gem tokens are sold (FragmentSell does the selling).
#pragma once

#include "engine/object/component.h"

namespace game {

class SaleGem : public engine::Component {
public:
    static void describe(engine::ComponentType<SaleGem>& type);
};

}  // namespace game
