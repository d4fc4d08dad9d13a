/*
 * Builds, converts, compares and blends rotations, and blends vectors by direction and length.
 * Near-zero lengths and near-parallel inputs branch off before they can cause a division by almost
 * zero. Rotation inputs are expected to be unit quaternions. rotateTowards gets its step by
 * dividing the limit by angleBetween and passing that fraction to slerpUnclamped.
 */
#include "engine/object/math.h"

#include <cmath>

namespace engine {

Quat lookRotation(Vec3 forward, Vec3 up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return identityQuat();
    Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::length(x) < 1e-6f) {
        // Looking straight along up: pick any right vector.
        x = glm::cross(Vec3(0.f, 0.f, -1.f), z);
        if (glm::length(x) < 1e-6f) x = kRight;
    }
    x = glm::normalize(x);
    Vec3 y = glm::cross(z, x);
    glm::mat3 basis(x, y, z);
    return glm::normalize(glm::quat_cast(basis));
}

Quat eulerDegrees(Vec3 d) {
    Vec3 r = glm::radians(d);
    Quat qx = glm::angleAxis(r.x, kRight);
    Quat qy = glm::angleAxis(r.y, kUp);
    Quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

Vec3 toEulerDegrees(Quat q) {
    // Inverse of eulerDegrees (y * x * z order).
    glm::mat3 m = glm::mat3_cast(q);
    // In y * x * z order this element is minus the sine of the x angle; rounding can push it past
    // 1, which asin rejects.
    float sx = -m[2][1];
    sx = sx > 1.f ? 1.f : (sx < -1.f ? -1.f : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near 90 degrees of pitch, yaw and roll turn about the same axis, so yaw takes both:
        // pitch 90, yaw 30, roll 10 comes back as 90, 20, 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return glm::degrees(Vec3(x, y, z));
}

float angleBetween(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value.
    float dot = std::abs(glm::dot(a, b));
    if (dot > 1.f) dot = 1.f;
    return dot > 0.999999f ? 0.f : glm::degrees(2.f * std::acos(dot));
}

Quat slerpUnclamped(Quat a, Quat b, float t) {
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.f) {
        // Negating b keeps its rotation but takes the shorter arc.
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) return glm::normalize(a + t * (b - a));
    float theta = std::acos(cosTheta);
    float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1.f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    // For a limit of 0 or more, this also catches angle 0 before the division. With 90 degrees to
    // go and a limit of 30, t is 1/3.
    if (angle <= maxDegrees) return to;
    return slerpUnclamped(from, to, maxDegrees / angle);
}

Vec3 slerpVectors(Vec3 a, Vec3 b, float t) {
    t = clamp01(t);
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    Vec3 na = a / la, nb = b / lb;
    float dot = glm::clamp(glm::dot(na, nb), -1.f, 1.f);
    float theta = std::acos(dot) * t;
    // The part of nb perpendicular to na; once normalized, it spans the plane of the turn together
    // with na.
    Vec3 rel = nb - na * dot;
    float relLen = glm::length(rel);
    Vec3 dir;
    if (relLen < 1e-6f) {
        dir = dot > 0.f ? na : glm::normalize(glm::mix(na, nb, t) + Vec3(1e-4f, 0.f, 0.f));
    } else {
        rel /= relLen;
        dir = na * std::cos(theta) + rel * std::sin(theta);
    }
    return dir * (la + (lb - la) * t);
}

}  // namespace engine
