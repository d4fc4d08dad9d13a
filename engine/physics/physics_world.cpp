/*
 * Thin front over the one PhysicsState that the constructor creates, which holds the Bullet world
 * and does the simulation, sync and queries. Only the layer lookups add logic here, giving bad
 * indices and unknown names a harmless answer.
 */
#include "engine/physics/physics_world.h"

#include "engine/physics/physics_state.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : state_(std::make_unique<PhysicsState>(world)) {}

// Defined here because destroying the unique_ptr needs the complete PhysicsState type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(float step) { state_->step(step); }

Vec3 PhysicsWorld::gravity() const { return state_->gravity_; }

void PhysicsWorld::setGravity(Vec3 gravity) { state_->setGravity(gravity); }

void PhysicsWorld::setCollisionMatrix(const std::array<std::uint32_t, 32>& rows) { state_->setCollisionMatrix(rows); }

const std::array<std::uint32_t, 32>& PhysicsWorld::collisionMatrix() const { return state_->matrix_; }

bool PhysicsWorld::layersCollide(int a, int b) const {
    // Guards the 32-row array and the 32-bit shift. In range, both rows must agree: if row 3 has
    // bit 5 but row 5 lacks bit 3, the answer is false.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return state_->layersCollide(a, b);
}

void PhysicsWorld::setLayerNames(const std::array<std::string, 32>& names) { state_->names_ = names; }

int PhysicsWorld::layerFromName(std::string_view name) const {
    // Otherwise an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    // With duplicate names, the lowest index wins.
    for (int i = 0; i < 32; ++i)
        if (state_->names_[i] == name) return i;
    return -1;
}

const std::string& PhysicsWorld::layerName(int layer) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? state_->names_[layer] : none;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
    return state_->raycastAll(origin, direction, maxDistance, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    return state_->overlapSphere(center, radius, mask, triggers);
}

void PhysicsWorld::syncTransforms() { state_->sync(); }

void PhysicsWorld::setDedicatedSphereBox(bool on) { state_->setDedicatedSphereBox(on); }

// Counts entries whether or not they are placed in Bullet.
std::size_t PhysicsWorld::colliderCount() const { return state_->colliders_.size(); }

std::size_t PhysicsWorld::bodyCount() const { return state_->bodies_.size(); }

}  // namespace engine
