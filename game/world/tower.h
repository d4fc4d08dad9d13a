// Tower: one vertical stack of tiles, mined from the top down. Keeps its tiles (bottom first, as the level
// data orders them) and the index of its top remaining tile, which the level saves and restores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/component.h"
#include "engine/object/ref.h"

namespace game {

class TileStates;

class Tower : public engine::Component {
public:
    static void describe(engine::ComponentType<Tower>& type);

    /// The switched-on tiles of the tower's object and descendants when it was created, in hierarchy order.
    /// Never rebuilt: entries of broken tiles stay (as empty refs once the tile is gone).
    std::vector<engine::Ref<TileStates>> Tiles;
    /// Index of the top tile still standing (tiles left − 1); −1 when none is left.
    std::int32_t AmountTile = -1;

    /// One tile of the tower broke.
    void RemoveAmountTile();
    /// Restores the tower to a saved top: tiles up to `amountTile` on, the ones above switched off (not destroyed).
    void LoadAmountTile(std::int32_t amountTile);
    /// Lets every final block of the tower take damage.
    void SetTilesToBeDestroyable();
    /// True when exactly one switched-on tile is left on the tower right now (a breaking one still counts).
    bool CheckAllTilesActive() const;
    bool CheckAllTilesDestroy() const { return AmountTile <= 0; }

    /// Number of tiles the tower was built with.
    std::int32_t TileCount() const { return static_cast<std::int32_t>(Tiles.size()); }

protected:
    void onCreate() override;
};

}  // namespace game
