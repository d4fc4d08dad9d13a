// Image geometry: the filled share of plain and rounded rectangles for horizontal, vertical and radial fills,
// which side a fill grows from, and clamping of out-of-range amounts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/shapes.h"

using namespace engine;

namespace {
constexpr float kPi = 3.14159265f;

struct Bounds {
    Vec2 min{1e9f}, max{-1e9f};
};
Bounds boundsOf(const Mesh2D& m) {
    Bounds b;
    for (Vec2 v : m.vertices) {
        b.min = glm::min(b.min, v);
        b.max = glm::max(b.max, v);
    }
    return b;
}
}  // namespace

TEST(UiImageFill, FilledAreaMatchesTheAmount) {
    const UiRect bar{{10, 20}, {110, 70}};     // 100 x 50
    const UiRect square{{0, 0}, {80, 80}};
    const float squareArea = 6400.f;
    const float circleRadius = 40.f;
    const int segments = 24;
    // A circle as drawn: 4 corners of `segments` pieces each, i.e. a regular 96-gon.
    const float circleArea = 0.5f * 96.f * circleRadius * circleRadius * std::sin(2.f * kPi / 96.f);
    struct Case {
        const char* name;
        UiRect rect;
        float radius;
        FillMethod method;
        float amount;
        bool reverse;
        float area;
    } cases[] = {
        {"plain", bar, 0.f, FillMethod::None, 0.2f, false, 5000.f},  // no fill method: amount ignored
        {"horizontal 30%", bar, 0.f, FillMethod::Horizontal, 0.3f, false, 1500.f},
        {"horizontal from the right", bar, 0.f, FillMethod::Horizontal, 0.3f, true, 1500.f},
        {"vertical 60%", bar, 0.f, FillMethod::Vertical, 0.6f, false, 3000.f},
        {"empty", bar, 0.f, FillMethod::Horizontal, 0.f, false, 0.f},
        {"below zero is empty", bar, 0.f, FillMethod::Horizontal, -2.f, false, 0.f},
        {"above one is full", bar, 0.f, FillMethod::Horizontal, 7.f, false, 5000.f},
        {"radial eighth of a square", square, 0.f, FillMethod::Radial, 0.125f, false, squareArea / 8},
        {"radial quarter", square, 0.f, FillMethod::Radial, 0.25f, false, squareArea / 4},
        {"radial three eighths", square, 0.f, FillMethod::Radial, 0.375f, false, squareArea * 3 / 8},
        {"radial half of a bar", bar, 0.f, FillMethod::Radial, 0.5f, false, 2500.f},
        {"radial seven eighths, counter-clockwise", square, 0.f, FillMethod::Radial, 0.875f, true, squareArea * 7 / 8},
        // Between the eighths the sweep is by angle, not area: 36° short of full leaves out a 40·40·tan 36° / 2 wedge.
        {"radial 90%", square, 0.f, FillMethod::Radial, 0.9f, false, squareArea - 800.f * std::tan(0.2f * kPi)},
        {"radial full", square, 0.f, FillMethod::Radial, 1.f, false, squareArea},
        {"radial circle 37%", square, 40.f, FillMethod::Radial, 0.37f, false, circleArea * 0.37f},
        {"rounded plain", bar, 10.f, FillMethod::None, 1.f, false, 5000.f - (4.f - kPi) * 100.f},
        {"rounded half across", bar, 10.f, FillMethod::Horizontal, 0.5f, false, (5000.f - (4.f - kPi) * 100.f) / 2},
    };
    for (const Case& c : cases) {
        Mesh2D m = imageMesh(c.rect, c.radius, segments, c.method, c.amount, c.reverse);
        float tolerance = c.radius > 0.f && c.method != FillMethod::Radial ? 2.f : 0.05f;
        EXPECT_NEAR(m.area(), c.area, tolerance) << c.name;
    }
}

TEST(UiImageFill, FillsGrowFromTheDocumentedSide) {
    const UiRect bar{{0, 0}, {200, 100}};
    Bounds left = boundsOf(imageMesh(bar, 0.f, 8, FillMethod::Horizontal, 0.25f, false));
    EXPECT_FLOAT_EQ(left.min.x, 0.f);
    EXPECT_FLOAT_EQ(left.max.x, 50.f);
    Bounds right = boundsOf(imageMesh(bar, 0.f, 8, FillMethod::Horizontal, 0.25f, true));
    EXPECT_FLOAT_EQ(right.min.x, 150.f);
    EXPECT_FLOAT_EQ(right.max.x, 200.f);
    Bounds up = boundsOf(imageMesh(bar, 0.f, 8, FillMethod::Vertical, 0.25f, false));
    EXPECT_FLOAT_EQ(up.max.y, 25.f);  // y is up: from the bottom
    Bounds down = boundsOf(imageMesh(bar, 0.f, 8, FillMethod::Vertical, 0.25f, true));
    EXPECT_FLOAT_EQ(down.min.y, 75.f);

    // Radial starts at twelve o'clock: a quarter clockwise is the top-right quadrant, counter-clockwise the
    // top-left one.
    Bounds cw = boundsOf(imageMesh(bar, 0.f, 8, FillMethod::Radial, 0.25f, false));
    EXPECT_NEAR(cw.min.x, 100.f, 1e-3f);
    EXPECT_NEAR(cw.min.y, 50.f, 1e-3f);
    Bounds ccw = boundsOf(imageMesh(bar, 0.f, 8, FillMethod::Radial, 0.25f, true));
    EXPECT_NEAR(ccw.max.x, 100.f, 1e-3f);
    EXPECT_NEAR(ccw.min.y, 50.f, 1e-3f);
}

TEST(UiImageFill, DegenerateRectanglesAndHugeRadiiAreSafe) {
    EXPECT_TRUE(imageMesh({{5, 5}, {5, 50}}, 0.f, 8, FillMethod::None, 1.f, false).indices.empty());
    EXPECT_TRUE(imageMesh({{5, 5}, {0, 0}}, 3.f, 8, FillMethod::Radial, 0.5f, false).indices.empty());
    const float nan = std::nanf("");
    EXPECT_TRUE(imageMesh({{0, 0}, {nan, 10}}, 0.f, 8, FillMethod::None, 1.f, false).indices.empty());
    EXPECT_TRUE(imageMesh({{0, 0}, {10, 10}}, 0.f, 8, FillMethod::Radial, nan, false).indices.empty())
        << "a progress of 0/0 shows as empty";
    EXPECT_NEAR(imageMesh({{0, 0}, {10, 10}}, nan, 8, FillMethod::None, 1.f, false).area(), 100.f, 1e-3f);
    // A radius beyond half the side is a pill, not a self-crossing outline.
    Mesh2D pill = imageMesh({{0, 0}, {100, 20}}, 500.f, 12, FillMethod::None, 1.f, false);
    EXPECT_NEAR(pill.area(), 80.f * 20.f + kPi * 100.f, 2.f);
}
