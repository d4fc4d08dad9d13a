/*
 * Turns a ground target into joystick axes, one decision per frame. look() stores the time and
 * positions that walkTo(), stand() and reset() work from, so it has to come first in a frame.
 * walkTo() then stops, sidesteps or steers along the planned path, and uses the time since the
 * last real progress to tell when it is stuck.
 */
#include "game/bot/walker.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/input.h"

namespace game {

namespace {

using engine::Vec2;

// Folds the obstacles into one number in list order, so the same boxes in another order count as a
// change. Their heights take no part.
std::size_t signatureOf(const std::vector<GroundObstacle>& obstacles) {
    std::size_t h = obstacles.size();
    for (const GroundObstacle& o : obstacles)
        h = h * 1000003u ^ static_cast<std::size_t>(std::lround((o.min.x + 3 * o.min.y + 7 * o.max.x + 11 * o.max.y) * 8));
    return h;
}

}  // namespace

Walker::Walker(engine::Input& input, float cell, float clearance) : input_(input), cell_(cell), clearance_(clearance) {}

void Walker::look(double now, engine::Vec3 position, engine::Vec3 previousPosition) {
    now_ = now;
    position_ = flat(position);
    previousPosition_ = flat(previousPosition);
}

void Walker::map(Vec2 lo, Vec2 hi, const std::vector<GroundObstacle>& obstacles) {
    if (signatureOf(obstacles) == obstacleSignature_) return;
    obstacleSignature_ = signatureOf(obstacles);
    grid_.build(lo, hi, cell_, obstacles, clearance_);
    // The old path was planned on the old grid, so it is dropped and the next walkTo() plans
    // again.
    path_.clear();
    pathTarget_ = Vec2(1e9f);
}

void Walker::reset() {
    path_.clear();
    pathTarget_ = Vec2(1e9f);
    obstacleSignature_ = 0;
    lastMoved_ = now_;
    lastPosition_ = position_;
    input_.clearAxes();
    steering_ = false;
}

void Walker::steer(Vec2 direction, float amount) {
    // The stick's up is the world's +z, its right the world's +x (the camera looks along +z).
    input_.injectAxes(direction.x * amount, direction.y * amount);
    steering_ = true;
}

void Walker::stand() {
    // Clears the axes only after a steer(), so repeated calls while standing leave the input
    // alone.
    if (steering_) input_.clearAxes();
    steering_ = false;
    // Standing restarts the stuck timer, so a long pause is not taken for being caught when
    // walking resumes.
    lastMoved_ = now_;
    lastPosition_ = previousPosition_;
}

bool Walker::walkTo(Vec2 target, float radius) {
    const Vec2 p = position_;
    if (glm::length(target - p) <= radius) {
        stand();
        lastPosition_ = p;
        return true;
    }
    // A target that drifts by up to 0.3 units keeps its path, which saves planning anew for small
    // moves.
    if (path_.empty() || glm::length(target - pathTarget_) > 0.3f) {
        path_ = grid_.findPath(p, target);
        pathTarget_ = target;
        lastMoved_ = now_;
        lastPosition_ = p;
    }
    if (now_ < sidestepUntil_) {
        steer(sidestep_, 1.f);
        return false;
    }
    if (path_.empty()) {
        steer(normalized(target - p), 1.f);  // no way on the map: try straight ahead
    } else {
        while (path_.size() > 1 && glm::length(path_.front() - p) < 0.35f) path_.erase(path_.begin());
        Vec2 next = path_.size() == 1 ? target : path_.front();
        Vec2 d = next - p;
        // Full push from 1.2 units out, then in proportion: 0.6 units away gives 0.5. The floor of
        // 0.35 keeps the miner moving at the end.
        float amount = path_.size() == 1 ? std::clamp(glm::length(d) / 1.2f, 0.35f, 1.f) : 1.f;
        steer(normalized(d), amount);
    }
    if (glm::length(p - lastPosition_) > 0.25f) {
        lastPosition_ = p;
        lastMoved_ = now_;
    } else if (now_ - lastMoved_ > 2.0) {
        // Not getting anywhere (held by a throw, or caught on a corner): a step aside, then a fresh path.
        Vec2 ahead = normalized(path_.empty() ? target - p : path_.front() - p);
        float side = (static_cast<long long>(now_) % 2 == 0) ? 1.f : -1.f;
        // A quarter turn from the heading: ahead (0, 1) gives (-1, 0) in an even second of the
        // clock and (1, 0) in an odd one, so later tries can go the other way.
        sidestep_ = Vec2(-ahead.y, ahead.x) * side;
        sidestepUntil_ = now_ + 0.5;
        lastMoved_ = now_;
        path_.clear();
    }
    return false;
}

}  // namespace game
