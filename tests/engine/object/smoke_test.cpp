/*
 * Runs a world without objects for three frames and checks that its clock counted them.
 */
#include <gtest/gtest.h>

#include "engine/object/world.h"

TEST(World, RunsEmptyFrames) {
    engine::World world;
    world.run(3);
    EXPECT_EQ(world.clock().frameCount(), 3);
}
