/*
 * Turns obstacle rectangles into a grid of blocked and free cells and answers walking questions on
 * it. build has to run first, since it sets the origin, cell size and dimensions that convert
 * world points to cells. findPath then moves blocked ends to free cells, runs A* over cell indices
 * and straightens the resulting chain with clearLine. A point outside the grid counts as blocked,
 * so searches may probe neighbours past the edge without a bounds check.
 */
#include "game/bot/path_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace game {

// Replaces the whole map, so it can be called again for new obstacles. The cell size must be above
// zero, as it is a divisor here and in cellOf.
void PathGrid::build(engine::Vec2 min, engine::Vec2 max, float cell, const std::vector<GroundObstacle>& obstacles,
                     float clearance) {
    cell_ = cell;
    origin_ = min;
    // Rounded up so that a partial cell still covers the far edge: a box 10.1 wide with cells of
    // 0.25 gets 41 columns. At least one column keeps empty() false after a build.
    width_ = std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cell)));
    height_ = std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cell)));
    blocked_.assign(static_cast<std::size_t>(width_ * height_), 0);
    // The edge of the ground is as good as a wall.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            engine::Vec2 c = centre(x, y);
            if (c.x - min.x < clearance || max.x - c.x < clearance || c.y - min.y < clearance ||
                max.y - c.y < clearance)
                blocked_[static_cast<std::size_t>(index(x, y))] = 1;
        }
    for (const GroundObstacle& o : obstacles) {
        // The rectangle grows by the clearance on each side: one from -0.6 to 0.6 with clearance
        // 0.5 blocks cell centres from -1.1 to 1.1. The loops below are clipped to the grid, so an
        // obstacle may reach past it.
        engine::Vec2 lo = o.min - clearance, hi = o.max + clearance;
        int x0, y0, x1, y1;
        cellOf(lo, x0, y0);
        cellOf(hi, x1, y1);
        for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x) {
                engine::Vec2 c = centre(x, y);
                if (c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y)
                    blocked_[static_cast<std::size_t>(index(x, y))] = 1;
            }
    }
}

void PathGrid::cellOf(engine::Vec2 p, int& x, int& y) const {
    // A plain cast would round toward zero: at cell size 0.25, a point 0.1 before the origin gives
    // -0.4, which must become column -1 (outside), not 0.
    x = static_cast<int>(std::floor((p.x - origin_.x) / cell_));
    y = static_cast<int>(std::floor((p.y - origin_.y) / cell_));
}

bool PathGrid::blocked(engine::Vec2 p) const {
    int x, y;
    cellOf(p, x, y);
    return cellBlocked(x, y);
}

std::optional<engine::Vec2> PathGrid::nearestFree(engine::Vec2 p) const {
    int cx, cy;
    cellOf(p, cx, cy);
    for (int r = 0; r < std::max(width_, height_) + 1; ++r) {
        std::optional<engine::Vec2> best;
        float bestDistance = std::numeric_limits<float>::max();
        for (int y = cy - r; y <= cy + r; ++y)
            for (int x = cx - r; x <= cx + r; ++x) {
                // Looks only at the square ring r cells out; the smaller rings have already turned
                // up nothing free.
                if (std::max(std::abs(x - cx), std::abs(y - cy)) != r || cellBlocked(x, y)) continue;
                float d = glm::length(centre(x, y) - p);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = centre(x, y);
                }
            }
        if (best) return best;
    }
    return std::nullopt;
}

bool PathGrid::clearLine(engine::Vec2 a, engine::Vec2 b) const {
    float length = glm::length(b - a);
    // Samples lie at most a quarter cell apart, both ends included. At least one step avoids
    // dividing by zero when a equals b.
    int steps = std::max(1, static_cast<int>(std::ceil(length / (cell_ * 0.25f))));
    for (int i = 0; i <= steps; ++i)
        if (blocked(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)))) return false;
    return true;
}

std::vector<engine::Vec2> PathGrid::findPath(engine::Vec2 from, engine::Vec2 to, float* length) const {
    if (empty()) return {};
    // A start or goal inside an obstacle's margin (pushed there, or a goal next to a wall) moves to the nearest
    // free cell; the walk still ends at the goal when it is free.
    engine::Vec2 start = blocked(from) ? nearestFree(from).value_or(from) : from;
    engine::Vec2 goal = blocked(to) ? nearestFree(to).value_or(to) : to;
    int sx, sy, gx, gy;
    cellOf(start, sx, sy);
    cellOf(goal, gx, gy);
    if (cellBlocked(sx, sy) || cellBlocked(gx, gy)) return {};

    const std::size_t cells = blocked_.size();
    std::vector<float> cost(cells, std::numeric_limits<float>::max());
    std::vector<int> came(cells, -1);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    auto heuristic = [&](int x, int y) {
        float dx = static_cast<float>(std::abs(x - gx)), dy = static_cast<float>(std::abs(y - gy));
        // Length of the way with no obstacles, diagonals first: dx 3 and dy 1 give 3.41 cells, one
        // diagonal and two straight steps. It never exceeds the real cost, so the goal's cost is
        // final once it leaves the queue.
        return (dx + dy + (std::sqrt(2.f) - 2.f) * std::min(dx, dy)) * cell_;
    };
    int startIndex = index(sx, sy), goalIndex = index(gx, gy);
    cost[static_cast<std::size_t>(startIndex)] = 0.f;
    open.push({heuristic(sx, sy), startIndex});
    while (!open.empty()) {
        auto [f, current] = open.top();
        open.pop();
        if (current == goalIndex) break;
        int x = current % width_, y = current / width_;
        float g = cost[static_cast<std::size_t>(current)];
        // A cell is pushed again when a cheaper way to it turns up, and its older entry stays
        // queued with a larger f. The small tolerance absorbs float rounding.
        if (f - heuristic(x, y) > g + 1e-4f) continue;  // an outdated entry
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || cellBlocked(x + dx, y + dy)) continue;
                // No cutting a corner of a blocked cell.
                if (dx != 0 && dy != 0 && (cellBlocked(x + dx, y) || cellBlocked(x, y + dy))) continue;
                int next = index(x + dx, y + dy);
                float step = (dx != 0 && dy != 0 ? std::sqrt(2.f) : 1.f) * cell_;
                if (g + step < cost[static_cast<std::size_t>(next)]) {
                    cost[static_cast<std::size_t>(next)] = g + step;
                    came[static_cast<std::size_t>(next)] = current;
                    open.push({g + step + heuristic(x + dx, y + dy), next});
                }
            }
    }
    // No predecessor means the search never reached the goal, unless start and goal share a cell.
    if (came[static_cast<std::size_t>(goalIndex)] < 0 && goalIndex != startIndex) return {};

    std::vector<engine::Vec2> cellsOnWay;
    for (int c = goalIndex; c != startIndex; c = came[static_cast<std::size_t>(c)])
        cellsOnWay.push_back(centre(c % width_, c / width_));
    std::reverse(cellsOnWay.begin(), cellsOnWay.end());
    if (!cellsOnWay.empty()) cellsOnWay.back() = goal;
    else cellsOnWay.push_back(goal);

    // Fewest straight legs: from each point, go to the farthest later point in plain sight.
    std::vector<engine::Vec2> legs;
    engine::Vec2 at = from;
    std::size_t i = 0;
    // Each pass moves on by at least one cell, so the loop ends even when nothing is in plain
    // sight. That happens when from itself is blocked: the first leg then goes to the first cell
    // on the way.
    while (i < cellsOnWay.size()) {
        std::size_t far = i;
        for (std::size_t j = cellsOnWay.size(); j-- > i;)
            if (clearLine(at, cellsOnWay[j])) {
                far = j;
                break;
            }
        legs.push_back(cellsOnWay[far]);
        at = cellsOnWay[far];
        i = far + 1;
    }
    // Measured along the straightened legs from the real starting point; the early returns above
    // leave it untouched.
    if (length) {
        float total = 0.f;
        engine::Vec2 p = from;
        for (engine::Vec2 q : legs) {
            total += glm::length(q - p);
            p = q;
        }
        *length = total;
    }
    return legs;
}

}  // namespace game
