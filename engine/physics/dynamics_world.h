// Internal to engine/physics: the Bullet world the physics world steps, with Bullet's passes over every object
// narrowed to the objects that need them. It steps exactly as btDiscreteDynamicsWorld would on such a world.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Bullet's world, less its passes over every object at each step. It relies on what the physics world keeps true:
/// every object but the rigid bodies is fixed from birth, code that moves an object refreshes its bounding box, and
/// a body that turns kinematic or dynamic is taken out and added again. So the step refreshes the boxes of only the
/// bodies it moves itself (swept over the motion it predicts), looks for kinematic bodies among the bodies alone,
/// and numbers simulation islands over the bodies alone: fixed objects keep the tags they were made with, which are
/// the ones Bullet would write again. One difference remains: a trigger or kinematic body that code leaves still
/// settles into Bullet's tree of fixed objects, as a fixed collider does, where Bullet would refresh its box at
/// every step; the tree an object sits in changes the order pairs are found in, not which pairs.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void saveKinematicState(btScalar timeStep) override;
    void updateAabbs() override;
    void calculateSimulationIslands() override;

private:
    btAlignedObjectArray<btRigidBody*> bodiesInWorldOrder_;
};

}  // namespace engine
