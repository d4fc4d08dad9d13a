// Internal to engine/physics: exact ray and sphere tests against the collider shapes in their local frame,
// used by the queries (Bullet's own ray casts are off by up to 4e-3 on capsules).
#pragma once

#include "engine/object/math.h"
#include "engine/physics/collider.h"

namespace engine {

/// A collider's shape with its scale applied: what the simulation and the queries use.
struct BuiltShape {
    ShapeDesc::Kind kind = ShapeDesc::Box;
    Vec3 half{0.5f};          ///< box half extents
    float radius = 0.5f;      ///< sphere, capsule
    float halfLength = 0.f;   ///< capsule: half the length of the segment between the caps' centres
    int axis = 1;             ///< capsule axis
    bool operator==(const BuiltShape&) const = default;
};

/// Smallest extent a shape is given (degenerate and non-finite sizes become this).
inline constexpr float kMinExtent = 1e-4f;

/// The shape of `desc` scaled by `scale` (absolute values are used).
BuiltShape buildShape(const ShapeDesc& desc, Vec3 scale);

/// First entry of the ray (origin, unit direction) into the shape within maxT, in local coordinates.
/// No hit when the origin is strictly inside the shape.
bool rayShape(const BuiltShape& shape, Vec3 origin, Vec3 direction, float maxT, float& t, Vec3& normal);

/// True when a sphere at `center` (local coordinates) of `radius` touches or overlaps the shape.
bool sphereTouchesShape(const BuiltShape& shape, Vec3 center, float radius);

}  // namespace engine
