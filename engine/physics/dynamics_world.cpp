/*
 * Runs three passes of a Bullet physics step over the bodies that are not static, so fixed scenery
 * adds no work to these loops. Kinematic bodies are in that list too, and each pass tests for
 * them. The island pass works on a sorted copy, leaving the list's own order alone.
 */
#include "engine/physics/dynamics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine {

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0, n = m_nonStaticRigidBodies.size(); i < n; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Bullet derives a kinematic body's velocity here from how far it moved during timeStep.
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
    }
}

void DynamicsWorld::calculateSimulationIslands() {
    // Bullet numbers the moving bodies in the world's order, unites them over the pairs, merges through predictive
    // contacts and constraints, then stores each one's island; fixed and kinematic ones get -1 (companion -2).
    bodiesInWorldOrder_.copyFromArray(m_nonStaticRigidBodies);
    // Removals swap entries, so the list's order can drift from the world's.
    bodiesInWorldOrder_.quickSort(
        [](const btRigidBody* a, const btRigidBody* b) { return a->getWorldArrayIndex() < b->getWorldArrayIndex(); });
    int moving = 0;
    for (int i = 0, n = bodiesInWorldOrder_.size(); i < n; ++i) {
        btRigidBody* body = bodiesInWorldOrder_[i];
        // Tags are dense union-find indices: with fixed, moving, kinematic, moving at world
        // indices 0 to 3, the moving bodies get 0 and 1.
        if (!body->isStaticOrKinematicObject()) body->setIslandTag(moving++);
        body->setCompanionId(-1);
        body->setHitFraction(1.f);
    }
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    islands.initUnionFind(moving);
    islands.findUnions(m_dispatcher1, this);
    btUnionFind& unions = islands.getUnionFind();
    auto unite = [&](const btCollisionObject* a, const btCollisionObject* b) {
        // A shared floor must not join separate piles into one island, and a tag of -1 is no valid
        // index.
        if (a && b && !a->isStaticOrKinematicObject() && !b->isStaticOrKinematicObject())
            unions.unite(a->getIslandTag(), b->getIslandTag());
    };
    for (int i = 0, n = m_predictiveManifolds.size(); i < n; ++i)
        unite(m_predictiveManifolds[i]->getBody0(), m_predictiveManifolds[i]->getBody1());
    for (int i = 0, n = m_constraints.size(); i < n; ++i)
        if (m_constraints[i]->isEnabled()) unite(&m_constraints[i]->getRigidBodyA(), &m_constraints[i]->getRigidBodyB());
    // Recounting in the same order makes `moving` match each body's first tag.
    moving = 0;
    for (int i = 0, n = bodiesInWorldOrder_.size(); i < n; ++i) {
        btRigidBody* body = bodiesInWorldOrder_[i];
        if (body->isStaticOrKinematicObject()) {
            body->setIslandTag(-1);
            body->setCompanionId(-2);
            continue;
        }
        body->setIslandTag(unions.find(moving));
        // This overwrites the set size, so no unions may follow.
        unions.getElement(moving).m_sz = body->getWorldArrayIndex();  // where the solver finds it
        body->setCompanionId(-1);
        ++moving;
    }
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0, n = m_nonStaticRigidBodies.size(); i < n; ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        // Sleeping and kinematic bodies keep their last box.
        if (body->isActive() && !body->isStaticOrKinematicObject()) updateSingleAabb(body);
    }
}

}  // namespace engine
