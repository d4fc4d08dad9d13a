// PathGrid: the bot's map of the ground: square cells (world x/z) marked blocked where an obstacle, grown by the
// miner's radius, stands; shortest walks between two points by A* over the eight neighbours, shortened to the
// fewest straight legs. Rebuilt whenever the obstacles change (a tower mined away, the gate shown).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/object/math.h"
#include "game/bot/scene_view.h"

namespace game {

class PathGrid {
public:
    /// Cells of `cell` world units over the box min..max; obstacles grown by `clearance` world units.
    void build(engine::Vec2 min, engine::Vec2 max, float cell, const std::vector<GroundObstacle>& obstacles,
               float clearance);

    bool blocked(engine::Vec2 p) const;
    /// The centre of the free cell nearest to `p` (searching outward), or nullopt on a fully blocked grid.
    std::optional<engine::Vec2> nearestFree(engine::Vec2 p) const;
    /// Whether a straight walk from a to b crosses only free cells.
    bool clearLine(engine::Vec2 a, engine::Vec2 b) const;
    /// Waypoints from `from` to `to` (the last one is `to` itself, or the free point nearest to it); empty when
    /// there is no way. Length of the walk in `length` when given.
    std::vector<engine::Vec2> findPath(engine::Vec2 from, engine::Vec2 to, float* length = nullptr) const;

    bool empty() const { return width_ == 0; }

private:
    int index(int x, int y) const { return y * width_ + x; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    bool cellBlocked(int x, int y) const { return !inside(x, y) || blocked_[static_cast<std::size_t>(index(x, y))]; }
    engine::Vec2 centre(int x, int y) const { return origin_ + engine::Vec2(x + 0.5f, y + 0.5f) * cell_; }
    void cellOf(engine::Vec2 p, int& x, int& y) const;

    engine::Vec2 origin_{0.f};
    float cell_ = 0.5f;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> blocked_;
};

}  // namespace game
