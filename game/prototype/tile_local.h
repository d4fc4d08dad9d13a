// tileLocal: an early, unused form of a carried tile stack: three columns of slots and a stacking point. Nothing
// in the game drives it; getSpaces makes its slots and AddTile stacks a tile in the first column.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace game {

class tileLocal : public engine::Component {
public:
    static void describe(engine::ComponentType<tileLocal>& type);

    std::vector<engine::Ref<engine::Transform>> localSpawn;
    std::int32_t spaceTiles = 8;

    std::vector<engine::Ref<engine::GameObject>> tileLocalOne;
    std::vector<engine::Ref<engine::GameObject>> tileLocalTwo;
    std::vector<engine::Ref<engine::GameObject>> tileLocalThree;
    std::vector<engine::Ref<engine::GameObject>> instance;
    std::int32_t countTiles = 0;

    /// One slot in each column for every third index below spaceTiles, then spaceTiles slots in `instance`.
    void getSpaces();
    /// Counts the tile and puts it into the first free slot of the first column below the count.
    void AddTile(engine::GameObject& littleTile);
};

}  // namespace game
