// TileStates: one destructible tile of a tower: its durability, what it drops when it breaks, and whether it is
// a block of the level's final tower (shielded until the level opens that tower). A hit lowers the durability;
// at 0 or less the tile breaks once: its tower and the level count it and the tile leaves at the end of the frame.
#pragma once

#include <cstdint>
#include <string>

#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "game/world/tile_drops.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class Tower;

class TileStates : public engine::Component {
public:
    static void describe(engine::ComponentType<TileStates>& type);

    /// Plays the tile's "hit"; may be absent.
    engine::Ref<engine::Animator> _animator;
    MyFragment SelectTheFragmentDrop = MyFragment::DarkBlue;
    GemToDrop SelectTheGemToDrop = GemToDrop::Topazio;
    bool IsFinalBlock = false;
    /// Set when the level opens its final tower; ordinary tiles ignore it.
    bool CanBeDestroyed = false;

    /// Durability left (the force a hit must bring to break the tile).
    std::int32_t ReturnAtualDurability() const { return durability; }
    /// One hit of `force` (not limited; a shielded final block ignores it). Breaks the tile at 0 or less.
    void LostDurability(std::int32_t force);

    bool canSpawnGemDrop() const { return canSpawnGem; }
    /// The tower the tile belongs to (the first Tower on its object or an ancestor, found before its first frame).
    Tower* tower() const { return _tower.get(); }
    /// True once the tile has broken (it is then gone at the end of the frame).
    bool broken() const { return broken_; }
    /// True while its break is being counted: it has broken but still stands for the level's checks.
    bool breaking() const { return breaking_; }

    void setDurability(std::int32_t value) { durability = value; }
    void setCanSpawnGem(bool value) { canSpawnGem = value; }


protected:
    void onStart() override;

private:
    void OnDestroyTile();

    std::int32_t durability = 0;
    bool canSpawnGem = false;
    engine::Ref<Tower> _tower;
    // A second hit in the frame the tile broke must not count or drop it again.
    bool broken_ = false;
    bool breaking_ = false;
};

}  // namespace game
