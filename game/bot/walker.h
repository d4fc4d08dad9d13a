// Walker: how a bot gets somewhere with the joystick, shared by every goal and the prototype bot. It keeps a path
// grid of the ground (rebuilt when what stands on it changes), follows the shortest path to a target, slows down
// for the last stretch, and when the miner stops getting anywhere (held by a throw, caught on a corner) it steps
// aside and plans afresh.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/object/math.h"
#include "game/bot/path_grid.h"

namespace engine {
class Input;
}

namespace game {

class Walker {
public:
    /// Grid cells of `cell` world units; obstacles grown by `clearance` (the walker's radius and a margin).
    Walker(engine::Input& input, float cell, float clearance);

    /// The start of a frame: the time, where the miner is now and where it was on the frame before.
    void look(double now, engine::Vec3 position, engine::Vec3 previousPosition);
    /// Maps the ground (the box lo..hi) and what stands on it; a no-op while the obstacles are the same.
    void map(engine::Vec2 lo, engine::Vec2 hi, const std::vector<GroundObstacle>& obstacles);
    /// A new level: a fresh grid on the next map, no path, the stick let go.
    void reset();

    /// Steers toward `target` along the grid path; true (standing) once within `radius` of it.
    bool walkTo(engine::Vec2 target, float radius);
    /// The stick pushed toward `direction` by `amount` (0..1).
    void steer(engine::Vec2 direction, float amount);
    /// The stick let go.
    void stand();

    const PathGrid& grid() const { return grid_; }

private:
    engine::Input& input_;
    float cell_, clearance_;
    double now_ = 0.0;
    engine::Vec2 position_{0.f}, previousPosition_{0.f};

    PathGrid grid_;
    std::size_t obstacleSignature_ = 0;
    std::vector<engine::Vec2> path_;
    engine::Vec2 pathTarget_{1e9f};
    engine::Vec2 lastPosition_{0.f};
    double lastMoved_ = 0.0;
    double sidestepUntil_ = 0.0;
    engine::Vec2 sidestep_{0.f};
    bool steering_ = false;
};

/// A point's place on the ground (x/z).
inline engine::Vec2 flat(engine::Vec3 v) { return {v.x, v.z}; }
/// `v` at length 1; zero for a zero vector.
inline engine::Vec2 normalized(engine::Vec2 v) {
    float l = glm::length(v);
    return l > 1e-5f ? v / l : engine::Vec2(0.f);
}
/// The angle between two directions on the ground, degrees.
inline float angleDegrees(engine::Vec2 a, engine::Vec2 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(normalized(a), normalized(b)), -1.f, 1.f)));
}

}  // namespace game
