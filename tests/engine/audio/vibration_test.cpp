// Vibration: heavy clicks are recorded (count, game time) and a new one cancels one still running.
#include <gtest/gtest.h>

#include "engine/audio/vibration.h"
#include "engine/object/world.h"

using namespace engine;

TEST(Vibration, RecordsHeavyClicksAndCancelsOnlyOneStillRunning) {
    World world;
    Vibration& v = world.service<Vibration>();
    EXPECT_FALSE(v.hasDevice());
    EXPECT_EQ(v.count(), 0);
    EXPECT_LT(v.lastTime(), 0.0);
    EXPECT_FALSE(v.isVibrating());

    world.run(10, 0.1f);
    v.heavyClick();
    EXPECT_EQ(v.count(), 1);
    EXPECT_NEAR(v.lastTime(), 1.0, 1e-6);
    EXPECT_TRUE(v.isVibrating());
    v.heavyClick();  // same frame: the first is still running
    EXPECT_EQ(v.cancelled(), 1);

    world.step(0.1f);  // longer than the effect
    EXPECT_FALSE(v.isVibrating());
    v.heavyClick();
    EXPECT_EQ(v.count(), 3);
    EXPECT_EQ(v.cancelled(), 1);
    EXPECT_NEAR(v.lastTime(), 1.1, 1e-6);
}

TEST(Vibration, AskingForADeviceWhereNoneExistsStillRecords) {
    World world;
    Vibration& v = world.installService(std::make_unique<Vibration>(world, VibrationOutput::Device));
    v.heavyClick();
    EXPECT_EQ(v.count(), 1);
}
