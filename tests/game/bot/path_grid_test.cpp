// The bot's ground map: walks go around what stands in the way with the miner's clearance, never through a
// blocked cell, and a goal inside an obstacle's margin ends at the nearest free point.
#include <gtest/gtest.h>

#include "game/bot/path_grid.h"

namespace game {

namespace {

using engine::Vec2;

// A 20 x 20 ground with a wall across the middle (x 2..18 at y 9.5..10.5): the way round is by its west end.
PathGrid walledGround(float clearance) {
    PathGrid grid;
    grid.build({0.f, 0.f}, {20.f, 20.f}, 0.5f, {GroundObstacle{{2.f, 9.5f}, {18.f, 10.5f}, 0.f, 1.f}}, clearance);
    return grid;
}

// Every leg of the walk crosses free cells only.
void expectClearWalk(const PathGrid& grid, Vec2 from, const std::vector<Vec2>& legs) {
    Vec2 at = from;
    for (Vec2 p : legs) {
        EXPECT_TRUE(grid.clearLine(at, p)) << "(" << at.x << ", " << at.y << ") -> (" << p.x << ", " << p.y << ")";
        at = p;
    }
}

TEST(PathGrid, WalksAroundAWallKeepingClearOfIt) {
    PathGrid grid = walledGround(0.55f);
    EXPECT_TRUE(grid.blocked({10.f, 10.f}));
    EXPECT_TRUE(grid.blocked({10.f, 10.8f})) << "the wall's margin is blocked too";
    EXPECT_FALSE(grid.blocked({10.f, 11.3f}));

    float length = 0.f;
    auto legs = grid.findPath({10.f, 5.f}, {10.f, 15.f}, &length);
    ASSERT_FALSE(legs.empty());
    EXPECT_EQ(legs.back(), Vec2(10.f, 15.f));
    expectClearWalk(grid, {10.f, 5.f}, legs);
    // Round the west end (x < 2) and back: about 2 × hypot(8.5, 5) + the straight bits.
    EXPECT_GT(length, 18.f);
    EXPECT_LT(length, 22.f);
    EXPECT_LT(legs.size(), 6u) << "straight legs, not a cell-by-cell walk";
}

TEST(PathGrid, GoalsAndStartsInsideAMarginOrOffTheMap) {
    struct Case {
        const char* what;
        Vec2 from, to;
        bool found;
    };
    const Case cases[] = {
        {"goal inside the wall: ends at the nearest free point", {10.f, 5.f}, {10.f, 10.f}, true},
        {"start inside the margin: leaves it first", {10.f, 9.2f}, {3.f, 3.f}, true},
        {"same cell", {4.1f, 4.1f}, {4.2f, 4.2f}, true},
    };
    PathGrid grid = walledGround(0.55f);
    for (const Case& c : cases) {
        auto legs = grid.findPath(c.from, c.to);
        EXPECT_EQ(!legs.empty(), c.found) << c.what;
        if (!legs.empty()) {
            EXPECT_FALSE(grid.blocked(legs.back())) << c.what;
        }
    }

    // A wall from edge to edge leaves no way.
    PathGrid closed;
    closed.build({0.f, 0.f}, {20.f, 20.f}, 0.5f, {GroundObstacle{{-1.f, 9.5f}, {21.f, 10.5f}, 0.f, 1.f}}, 0.55f);
    EXPECT_TRUE(closed.findPath({10.f, 5.f}, {10.f, 15.f}).empty());
}

}  // namespace

}  // namespace game
