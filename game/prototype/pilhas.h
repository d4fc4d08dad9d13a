// pilhas: a pile of prototype tiles, built before the first frame from its templates, bottom first, one unit
// apart. Thrown bombs aim at its top tile.
#pragma once

#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"

namespace game {

class pilhas : public engine::Component {
public:
    static void describe(engine::ComponentType<pilhas>& type);

    /// The tiles to build, bottom first; each carries a tileLife.
    std::vector<engine::TemplateRef> tiles;
    /// World height of the next tile built; each one raises it by a unit.
    float altura = 0.5f;

    /// The tiles standing, bottom first.
    std::vector<engine::Ref<engine::GameObject>> instancesObject;

    /// The top tile; empty when none is left.
    engine::GameObject* returnTheLastTile() const;
    /// Takes a breaking tile off the pile.
    void RemoveTile(const engine::GameObject& tile);

protected:
    void onStart() override;
};

}  // namespace game
