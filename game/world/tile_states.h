// TileStates: one destructible tile of a tower: its durability, what it drops when it breaks, and whether it is
// a block of the level's final tower (shielded until the level opens that tower).
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "game/world/tile_drops.h"

class Tower;

class TileStates : public engine::Component {
public:
    MyFragment SelectTheFragmentDrop = MyFragment::DarkBlue;
    GemToDrop SelectTheGemToDrop = GemToDrop::Topazio;
    bool IsFinalBlock = false;
    /// Set when the level opens its final tower; ordinary tiles ignore it.
    bool CanBeDestroyed = false;

    /// Durability left (the force a hit must bring to break the tile).
    std::int32_t ReturnAtualDurability() const { return durability; }

    std::string typeName() const override { return "TileStates"; }

private:
    std::int32_t durability = 0;
    bool canSpawnGem = false;
    engine::Ref<Tower> _tower;
};
