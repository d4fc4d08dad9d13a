/*
 * Forwards gravity and queries from game code to the PhysicsWorld of the current World. Without a
 * current world nothing fails: gravity() gives the default, setGravity() does nothing and queries
 * return empty lists.
 */
#include "engine/physics/physics.h"

#include "engine/object/world.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Asks hasCurrent() before touching World::current(); callers must handle the nullptr it gives
// otherwise.
PhysicsWorld* current() { return World::hasCurrent() ? &World::current().service<PhysicsWorld>() : nullptr; }

}  // namespace

namespace Physics {

Vec3 gravity() {
    PhysicsWorld* p = current();
    return p ? p->gravity() : Vec3(0.f, -9.81f, 0.f);
}

void setGravity(Vec3 gravity) {
    if (PhysicsWorld* p = current()) p->setGravity(gravity);
}

std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                   QueryTriggers triggers) {
    PhysicsWorld* p = current();
    return p ? p->raycastAll(origin, direction, maxDistance, mask, triggers) : std::vector<RaycastHit>{};
}

std::vector<Collider*> overlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    PhysicsWorld* p = current();
    return p ? p->overlapSphere(center, radius, mask, triggers) : std::vector<Collider*>{};
}

}  // namespace Physics

}  // namespace engine
