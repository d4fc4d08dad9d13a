/*
 * Tests rays and spheres against boxes, spheres and capsules centred on the origin of their local
 * frame. buildShape first turns a description and a scale into final dimensions; the tests then
 * take that result and pick the routine for its kind. Ray directions must have unit length, since
 * the solved ray parameter is returned as the distance. On a miss the output distance and normal
 * are left as they were.
 */
#include "engine/physics/shape_math.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Drops the sign and keeps sizes off zero: -2 gives 2, while 0, NaN and infinity give 0.0001.
float sane(float v) { return std::isfinite(v) ? std::max(std::fabs(v), kMinExtent) : kMinExtent; }

Vec3 axisVector(int axis) {
    Vec3 a(0.f);
    a[axis] = 1.f;
    return a;
}

// Solves t² + 2bt + c = 0 for the nearer root. From (0, 0, -5) along +z with r = 1, b is -5, c is
// 24 and disc is 1, so the hit is at 4 with normal (0, 0, -1).
bool raySphere(Vec3 origin, Vec3 dir, float r, float maxT, float& t, Vec3& normal) {
    float b = glm::dot(origin, dir);
    float c = glm::dot(origin, origin) - r * r;
    if (c < 0.f) return false;  // inside
    float disc = b * b - c;
    if (disc < 0.f) return false;
    float hit = -b - std::sqrt(disc);
    if (hit < 0.f || hit > maxT) return false;
    t = hit;
    normal = glm::normalize(origin + dir * hit);
    return true;
}

// Keeps the latest entry and earliest exit over the three pairs of faces. From (-3, 0, 0) along +x
// with half extents 1, the x faces give 2 and 4, so the ray enters at 2 with normal -x.
bool rayBox(Vec3 origin, Vec3 dir, Vec3 half, float maxT, float& t, Vec3& normal) {
    if (std::fabs(origin.x) < half.x && std::fabs(origin.y) < half.y && std::fabs(origin.z) < half.z) return false;
    float tmin = -INFINITY, tmax = INFINITY;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces would divide by about zero below; it misses unless its
        // origin lies between them.
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < -half[i] || origin[i] > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - origin[i]) / dir[i];
        float t2 = (half[i] - origin[i]) / dir[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0.f || tmin > maxT) return false;
    t = tmin;
    normal = Vec3(0.f);
    normal[axis] = dir[axis] > 0.f ? -1.f : 1.f;
    return true;
}

float segmentCoord(Vec3 p, int axis, float halfLength) { return std::clamp(p[axis], -halfLength, halfLength); }

bool rayCapsule(Vec3 origin, Vec3 dir, float r, float hl, int axis, float maxT, float& t, Vec3& normal) {
    Vec3 a = axisVector(axis);
    Vec3 nearest = a * segmentCoord(origin, axis, hl);
    if (glm::dot(origin - nearest, origin - nearest) < r * r) return false;  // inside
    bool found = false;
    float best = maxT;
    // The cylinder between the caps.
    Vec3 op = origin - a * origin[axis];
    Vec3 dp = dir - a * dir[axis];
    float qa = glm::dot(dp, dp);
    if (qa > 1e-12f) {
        float qb = glm::dot(op, dp);
        float qc = glm::dot(op, op) - r * r;
        float disc = qb * qb - qa * qc;
        if (disc >= 0.f) {
            float hit = (-qb - std::sqrt(disc)) / qa;
            if (hit >= 0.f && hit <= best) {
                Vec3 p = origin + dir * hit;
                if (std::fabs(p[axis]) <= hl) {
                    best = hit;
                    normal = glm::normalize(p - a * p[axis]);
                    found = true;
                }
            }
        }
    }
    // The two caps.
    for (float s : {-1.f, 1.f}) {
        Vec3 c = a * (s * hl);
        float hit;
        Vec3 n;
        // Each cap sphere lies wholly inside the capsule, so its entry is never ahead of the true
        // one and the smallest hit found is the right one.
        if (raySphere(origin - c, dir, r, best, hit, n) && (!found || hit < best)) {
            best = hit;
            normal = n;
            found = true;
        }
    }
    if (found) t = best;
    return found;
}

}  // namespace

BuiltShape buildShape(const ShapeDesc& desc, Vec3 scale) {
    Vec3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(s[i])) s[i] = 1.f;
    BuiltShape b;
    b.kind = desc.kind;
    switch (desc.kind) {
        case ShapeDesc::Box:
            for (int i = 0; i < 3; ++i) b.half[i] = sane(desc.size[i] * s[i] * 0.5f);
            break;
        case ShapeDesc::Sphere:
            b.half = Vec3(0.f);
            b.radius = sane(desc.radius * std::max({s.x, s.y, s.z}));
            break;
        case ShapeDesc::Capsule: {
            b.half = Vec3(0.f);
            b.axis = std::clamp(desc.direction, 0, 2);
            // The larger cross scale keeps the section round: radius 0.5 and height 2 along y with
            // scale (1, 2, 3) give radius 1.5, total 4 and halfLength 0.5.
            float cross = std::max(s[(b.axis + 1) % 3], s[(b.axis + 2) % 3]);
            b.radius = sane(desc.radius * cross);
            float total = std::isfinite(desc.height) ? std::fabs(desc.height) * s[b.axis] : 0.f;
            // A height shorter than two radii leaves a segment of length 0, which tests as a
            // sphere.
            b.halfLength = std::max(total * 0.5f - b.radius, 0.f);
            break;
        }
    }
    return b;
}

bool rayShape(const BuiltShape& shape, Vec3 origin, Vec3 direction, float maxT, float& t, Vec3& normal) {
    switch (shape.kind) {
        case ShapeDesc::Box: return rayBox(origin, direction, shape.half, maxT, t, normal);
        case ShapeDesc::Sphere: return raySphere(origin, direction, shape.radius, maxT, t, normal);
        case ShapeDesc::Capsule:
            return rayCapsule(origin, direction, shape.radius, shape.halfLength, shape.axis, maxT, t, normal);
    }
    return false;
}

bool sphereTouchesShape(const BuiltShape& shape, Vec3 center, float radius) {
    switch (shape.kind) {
        case ShapeDesc::Box: {
            // Clamping gives the box point nearest the centre, or the centre itself when it is
            // inside; the distance is then 0 and counts as touching.
            Vec3 q = glm::clamp(center, -shape.half, shape.half);
            Vec3 d = center - q;
            return glm::dot(d, d) <= radius * radius;
        }
        case ShapeDesc::Sphere: {
            float r = shape.radius + radius;
            return glm::dot(center, center) <= r * r;
        }
        case ShapeDesc::Capsule: {
            Vec3 a = axisVector(shape.axis);
            Vec3 d = center - a * segmentCoord(center, shape.axis, shape.halfLength);
            float r = shape.radius + radius;
            return glm::dot(d, d) <= r * r;
        }
    }
    return false;
}

}  // namespace engine
