// What the physics queries return, and whether they see triggers.
#pragma once

#include "engine/object/math.h"

namespace engine {

class Collider;

/// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

/// One hit of a ray cast. Transient: the collider stays valid until the end of the frame at least
/// (destruction is deferred), so keep a Ref<Collider> rather than the pointer if it must live longer.
struct RaycastHit {
    Collider* collider = nullptr;
    float distance = 0.f;  ///< world units from the ray's origin along its (normalised) direction
    Vec3 point{0.f};       ///< world-space point where the ray enters the shape
    Vec3 normal{0.f};      ///< world-space surface normal at `point`, pointing out of the shape
};

}  // namespace engine
