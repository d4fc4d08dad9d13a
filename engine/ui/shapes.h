// Shapes: the triangle geometry of UI images, rounded rectangles cut by a horizontal, vertical or radial fill.
// Pure functions in a rectangle's own units (y up); the UI system maps the vertices to window pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/data/field_types.h"
#include "engine/object/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };
/// Its value names in scene data.
void describe(EnumType<FillMethod>& type);

struct Mesh2D {
    std::vector<Vec2> vertices;
    std::vector<std::uint32_t> indices;  ///< triangles
    /// Summed triangle area (tests compare it with the expected filled share).
    float area() const;
};

/// The outline of `rect` with corners rounded by `radius` (clamped to half the shorter side), counter-clockwise,
/// `segments` straight pieces per corner. A radius of 0 gives the four corners.
std::vector<Vec2> roundedRectOutline(const UiRect& rect, float radius, int segments);

/// The part of a convex polygon where dot(normal, p) <= limit.
std::vector<Vec2> clipConvex(const std::vector<Vec2>& polygon, Vec2 normal, float limit);

/// Fills `mesh` with a convex polygon as a triangle fan.
void appendConvex(Mesh2D& mesh, const std::vector<Vec2>& polygon);

/// The share `amount` (0..1) of a convex polygon swept around `center` from `startAngle` (radians, counter-
/// clockwise from +x), clockwise unless `counterClockwise`. The polygon must contain `center`.
void appendSector(Mesh2D& mesh, const std::vector<Vec2>& polygon, Vec2 center, float startAngle, float amount,
                  bool counterClockwise);

/// An image's geometry: the rounded rectangle, cut by its fill. Horizontal fills grow from the left (from the
/// right when `reverse`), vertical ones from the bottom (from the top), radial ones clockwise from twelve o'clock
/// (counter-clockwise). Amount outside 0..1 is clamped; 0 gives no triangles.
Mesh2D imageMesh(const UiRect& rect, float cornerRadius, int segments, FillMethod method, float amount,
                 bool reverse);

}  // namespace engine
