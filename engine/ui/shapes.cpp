/*
 * Builds the triangles of a filled rounded rectangle. imageMesh rejects unusable sizes, makes the
 * outline and then, by fill method, passes it on whole, clipped by a straight line or cut to a
 * sector. The clip and the triangle fans rely on the outline being convex, which a rounded
 * rectangle is. The append functions add to the mesh they are given and offset their indices by
 * the vertices already there. No state is kept between calls.
 */
#include "engine/ui/shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"

namespace engine {

namespace {

constexpr float kShapePi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kShapePi;

// Positive when b lies counter-clockwise of a, zero when they are parallel.
float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Where the ray from `c` along `d` leaves a convex polygon around `c`.
Vec2 rayExit(const std::vector<Vec2>& poly, Vec2 c, Vec2 d) {
    float best = -1.f;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        Vec2 e = b - a;
        float den = cross(d, e);
        // An edge parallel to the ray has no single crossing, and dividing by den would blow up.
        if (std::abs(den) < 1e-12f) continue;
        // Solves c + d * t = a + e * u: t is the distance along the ray in lengths of d, u the
        // position along the edge. The slack on u keeps a ray through a corner from slipping
        // between two edges by rounding.
        float t = cross(a - c, e) / den;
        float u = cross(a - c, d) / den;
        if (t >= 0.f && u >= -1e-4f && u <= 1.f + 1e-4f && (best < 0.f || t < best)) best = t;
    }
    return best < 0.f ? c : c + d * best;
}

}  // namespace

float Mesh2D::area() const {
    float sum = 0.f;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec2 a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        // The absolute value makes winding irrelevant; overlapping triangles count twice.
        sum += std::abs(cross(b - a, c - a)) * 0.5f;
    }
    return sum;
}

std::vector<Vec2> roundedRectOutline(const UiRect& rect, float radius, int segments) {
    float w = rect.width(), h = rect.height();
    // A 100 by 40 rectangle with radius 50 gets 20. The inner max keeps clamp's upper bound from
    // falling below its lower one when a side is negative.
    radius = std::isfinite(radius) ? std::clamp(radius, 0.f, std::max(0.f, std::min(w, h) * 0.5f)) : 0.f;
    if (radius <= 0.f || segments < 1)
        return {rect.min, {rect.max.x, rect.min.y}, rect.max, {rect.min.x, rect.max.y}};
    std::vector<Vec2> out;
    out.reserve(static_cast<std::size_t>(4 * (segments + 1)));
    const Vec2 centres[4] = {{rect.max.x - radius, rect.min.y + radius},
                             {rect.max.x - radius, rect.max.y - radius},
                             {rect.min.x + radius, rect.max.y - radius},
                             {rect.min.x + radius, rect.min.y + radius}};
    for (int corner = 0; corner < 4; ++corner) {
        float from = -kShapePi * 0.5f + corner * kShapePi * 0.5f;  // bottom-right corner starts pointing down
        // Both ends of each arc are emitted, so 4 segments give 20 points. The straight sides are
        // simply the gaps between one arc's end and the next one's start.
        for (int s = 0; s <= segments; ++s) {
            float a = from + (kShapePi * 0.5f) * static_cast<float>(s) / static_cast<float>(segments);
            out.push_back(centres[corner] + radius * Vec2{std::cos(a), std::sin(a)});
        }
    }
    return out;
}

std::vector<Vec2> clipConvex(const std::vector<Vec2>& polygon, Vec2 normal, float limit) {
    std::vector<Vec2> out;
    std::size_t n = polygon.size();
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = polygon[i], b = polygon[(i + 1) % n];
        float da = glm::dot(normal, a) - limit, db = glm::dot(normal, b) - limit;
        if (da <= 0.f) out.push_back(a);
        // Strict signs on both sides: a corner exactly on the line is already kept above and must
        // not be added again as a crossing. With da = -4 and db = 6 the new point lies 0.4 of the
        // way from a to b.
        if ((da < 0.f && db > 0.f) || (da > 0.f && db < 0.f)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

void appendConvex(Mesh2D& mesh, const std::vector<Vec2>& polygon) {
    if (polygon.size() < 3) return;
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), polygon.begin(), polygon.end());
    // Four corners starting at base 0 give triangles 0 1 2 and 0 2 3.
    for (std::uint32_t i = 1; i + 1 < polygon.size(); ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + i);
        mesh.indices.push_back(base + i + 1);
    }
}

void appendSector(Mesh2D& mesh, const std::vector<Vec2>& polygon, Vec2 center, float startAngle, float amount,
                  bool counterClockwise) {
    amount = clamp01(amount);
    if (polygon.size() < 3 || amount <= 0.f) return;
    // For a full turn both boundary rays coincide, so the polygon is drawn whole without a centre
    // vertex.
    if (amount >= 1.f) {
        appendConvex(mesh, polygon);
        return;
    }
    float sweep = amount * kTwoPi;
    float dir = counterClockwise ? 1.f : -1.f;
    // Progress of each outline corner along the sweep; the ones inside it are the sector's outer corners.
    std::vector<std::pair<float, Vec2>> inside;
    for (Vec2 p : polygon) {
        Vec2 d = p - center;
        float progress = dir * (std::atan2(d.y, d.x) - startAngle);
        progress = std::fmod(progress, kTwoPi);
        // Wraps into one turn: sweeping clockwise from straight up, a corner to the right has
        // progress of a quarter turn and one to the left three quarters. Corners within the small
        // margin of either boundary ray are dropped, since rayExit supplies those points.
        if (progress < 0.f) progress += kTwoPi;
        if (progress > 1e-5f && progress < sweep - 1e-5f) inside.emplace_back(progress, p);
    }
    // The outline may start anywhere and runs counter-clockwise, so the corners need sorting into
    // sweep order for the fan.
    std::sort(inside.begin(), inside.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Vec2> rim;
    rim.push_back(rayExit(polygon, center, {std::cos(startAngle), std::sin(startAngle)}));
    for (auto& [progress, p] : inside) rim.push_back(p);
    float end = startAngle + dir * sweep;
    rim.push_back(rayExit(polygon, center, {std::cos(end), std::sin(end)}));

    auto c = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(center);
    mesh.vertices.insert(mesh.vertices.end(), rim.begin(), rim.end());
    // The centre is at c and the first rim point at c + 1, so the last triangle ends on the last
    // rim point, c + rim.size().
    for (std::uint32_t i = 1; i < rim.size(); ++i) {
        mesh.indices.push_back(c);
        mesh.indices.push_back(c + i);
        mesh.indices.push_back(c + i + 1);
    }
}

Mesh2D imageMesh(const UiRect& rect, float cornerRadius, int segments, FillMethod method, float amount,
                 bool reverse) {
    Mesh2D mesh;
    // Written so that NaN sizes or amounts (bad scene data, a division by zero in game code) draw nothing.
    if (!(rect.width() > 0.f && rect.height() > 0.f) || !std::isfinite(rect.min.x) || !std::isfinite(rect.min.y) ||
        !std::isfinite(rect.max.x) || !std::isfinite(rect.max.y))
        return mesh;
    amount = method == FillMethod::None ? 1.f : (std::isfinite(amount) ? clamp01(amount) : 0.f);
    if (amount <= 0.f) return mesh;
    std::vector<Vec2> outline = roundedRectOutline(rect, cornerRadius, segments);
    switch (method) {
        case FillMethod::None: appendConvex(mesh, outline); break;
        case FillMethod::Horizontal:
            // For x from 0 to 200 and amount 0.25 this keeps x <= 50. Reversed, the negated normal
            // and limit give -x <= -150, which is x >= 150.
            if (!reverse) appendConvex(mesh, clipConvex(outline, {1.f, 0.f}, rect.min.x + rect.width() * amount));
            else appendConvex(mesh, clipConvex(outline, {-1.f, 0.f}, -(rect.max.x - rect.width() * amount)));
            break;
        case FillMethod::Vertical:
            if (!reverse) appendConvex(mesh, clipConvex(outline, {0.f, 1.f}, rect.min.y + rect.height() * amount));
            else appendConvex(mesh, clipConvex(outline, {0.f, -1.f}, -(rect.max.y - rect.height() * amount)));
            break;
        case FillMethod::Radial: appendSector(mesh, outline, rect.center(), kShapePi * 0.5f, amount, reverse); break;
    }
    return mesh;
}

}  // namespace engine

void engine::describe(EnumType<FillMethod>& type) {
    type.value("None", FillMethod::None);
    type.value("Horizontal", FillMethod::Horizontal);
    type.value("Vertical", FillMethod::Vertical);
    type.value("Radial", FillMethod::Radial);
}
