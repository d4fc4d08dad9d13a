// CheckUpTiles: finds the top of the stack a tile stands in, by a ray cast straight up from the tile. Tiles are
// always attacked from the top of their stack.
#pragma once

#include <string>

#include "engine/data/field_types.h"
#include "engine/object/component.h"

namespace game {

class CheckUpTiles : public engine::Component {
public:
    static void describe(engine::ComponentType<CheckUpTiles>& type);

    /// How far above the tile to look, in world units.
    float raycastDistance = 10.f;
    /// The layers that count as tiles for this search.
    engine::LayerMask _layer;

    /// The farthest tile hit within raycastDistance above this one (the first returned of equal distances),
    /// or this tile's own object when nothing is above it.
    engine::GameObject* TopOfTiles() const;
};

}  // namespace game
