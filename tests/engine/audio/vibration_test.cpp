// Vibration: heavy clicks and reward patterns are recorded (count, game time), their pulses follow in game time,
// and a new one cancels one still running.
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

TEST(Vibration, EachRewardPatternPlaysItsPulsesInGameTimeAndTheSettingSilencesThem) {
    World world;
    Vibration& v = world.service<Vibration>();
    v.play(HapticPattern::Double);
    EXPECT_EQ(v.pulses(), 1) << "the first knock at once";
    world.step(1.f / 60.f);
    world.step(1.f / 60.f);
    EXPECT_EQ(v.pulses(), 1);
    for (int i = 0; i < 5; ++i) world.step(1.f / 60.f);  // 0.117 s: past the second knock's 0.09 s
    EXPECT_EQ(v.pulses(), 2);
    EXPECT_TRUE(v.isVibrating());
    world.step(0.1f);
    EXPECT_FALSE(v.isVibrating());

    v.play(HapticPattern::Long);
    v.play(HapticPattern::Tick);  // a coin during the level's end: the newer one wins
    EXPECT_EQ(v.cancelled(), 1);
    EXPECT_EQ(v.count(HapticPattern::Long), 1);
    EXPECT_EQ(v.count(HapticPattern::Tick), 1);
    EXPECT_LT(Vibration::seconds(HapticPattern::Tick), Vibration::seconds(HapticPattern::Double));
    EXPECT_LT(Vibration::seconds(HapticPattern::Double), Vibration::seconds(HapticPattern::Long));

    v.setEnabled(false);
    const int before = v.pulses();
    v.play(HapticPattern::Double);
    v.heavyClick();
    EXPECT_EQ(v.pulses(), before);
    EXPECT_EQ(v.count(HapticPattern::Double), 1);
}
