// Math types shared by the engine and the game: GLM vectors and quaternions, and the few helpers
// a left-handed, y-up world needs (forward is +z, right is +x, positive yaw turns right).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  ///< linear RGBA, 0..1

inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

inline Quat identityQuat() { return Quat(1.f, 0.f, 0.f, 0.f); }

/// Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as possible.
/// A zero or up-parallel forward gives the identity (or a rotation keeping the given forward).
Quat lookRotation(Vec3 forward, Vec3 up = kUp);

/// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last).
Quat eulerDegrees(Vec3 degrees);
Vec3 toEulerDegrees(Quat q);

/// Angle in degrees between two rotations.
float angleBetween(Quat a, Quat b);

/// Spherical interpolation of two rotations, not clamped to 0..1 (t may overshoot).
Quat slerpUnclamped(Quat a, Quat b, float t);

/// `from` turned towards `to` by at most `maxDegrees`; exactly `to` when it is that close or closer.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

/// Spherical interpolation of two position vectors from the origin (directions rotate, lengths blend), t clamped 0..1.
Vec3 slerpVectors(Vec3 a, Vec3 b, float t);

inline float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

}  // namespace engine
