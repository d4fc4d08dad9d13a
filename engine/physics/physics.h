// Physics: static access for game code to the running world's physics (World::current()): gravity and queries.
// Each call reaches that world's PhysicsWorld (physics_world.h documents the rules) and creates it if needed.
#pragma once

#include <vector>

#include "engine/object/math.h"
#include "engine/data/layer_mask.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

namespace Physics {

/// Global gravity, world units per second squared; (0, -9.81, 0) unless changed.
Vec3 gravity();
void setGravity(Vec3 gravity);

/// Every hit of the ray up to maxDistance (inclusive), nearest first; see PhysicsWorld::raycastAll.
std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                   LayerMask mask = LayerMask::all(), QueryTriggers triggers = QueryTriggers::Collide);

/// Every collider touching or overlapping the sphere; see PhysicsWorld::overlapSphere.
std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask = LayerMask::all(),
                                     QueryTriggers triggers = QueryTriggers::Collide);

}  // namespace Physics
}  // namespace engine
