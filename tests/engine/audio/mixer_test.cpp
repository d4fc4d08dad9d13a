// Mixer: what the audio thread hears: voices summed at their gains and limited, ducked under the voices that duck, loops wrapping, ends and stops
// freeing their slots, and handles that stop answering once their slot is reused.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/mixer.h"

using namespace engine;

namespace {

// Runs a Mixer by hand, without an audio device: voices are started on plain sample buffers and
// each call of mix() advances them by the given number of frames, one float per frame. Fades, ends
// and freed slots move forward only through such calls, so where a test mixes between start, stop
// and a check is part of what it tests. Expected values are worked out from the buffers, gains and
// ducking, and stay below the ceiling unless limiting is the subject.
std::vector<float> mix(Mixer& m, int frames) {
    std::vector<float> out(std::size_t(frames), 99.f);  // garbage the mixer must overwrite
    m.mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(Mixer, SumsVoicesAtTheirGainsUnderTheMasterAndClampsTheSum) {
    Mixer m;
    const std::vector<float> a(8, 0.5f), b(8, 0.25f);
    m.start(a.data(), a.size(), 1.f, false);
    Mixer::Handle hb = m.start(b.data(), b.size(), 0.5f, false);
    // 0.5 * 1 + 0.25 * 0.5 = 0.625; the master gain of 0.5 then halves it.
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.625f);
    m.setMasterGain(0.5f);
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.3125f);
    m.setMasterGain(4.f);
    m.setGain(hb, 4.f);
    // Unlimited, this would be 4 * (0.5 + 0.25 * 4) = 6.
    EXPECT_FLOAT_EQ(mix(m, 1)[0], Mixer::kCeiling) << "limited, never clipped, wrapped or overflowing";
    Mixer empty;
    EXPECT_EQ(mix(empty, 3), std::vector<float>(3, 0.f)) << "silence with no voice";
}

TEST(Mixer, OneShotsEndAndFreeTheirSlotWhileLoopsWrap) {
    Mixer m;
    const std::vector<float> once{1.f, 2.f, 3.f}, loop{0.1f, 0.2f};
    m.setMasterGain(1.f);
    Mixer::Handle h1 = m.start(once.data(), once.size(), 0.1f, false);
    Mixer::Handle h2 = m.start(loop.data(), loop.size(), 1.f, true);
    const std::vector<float> out = mix(m, 6);
    // The one-shot adds 0.1, 0.2 and 0.3 to the loop's alternating 0.1 and 0.2, then ends, leaving
    // the loop alone from the fourth frame.
    const float expected[] = {0.2f, 0.4f, 0.4f, 0.2f, 0.1f, 0.2f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[std::size_t(i)], expected[i], 1e-6f) << i;
    EXPECT_FALSE(m.active(h1));
    EXPECT_TRUE(m.active(h2));
    EXPECT_EQ(m.activeCount(), 1);
}

TEST(Mixer, StopFadesOutWithinTheFadeLengthInsteadOfCutting) {
    Mixer m;
    const std::vector<float> tone(10000, 0.5f);
    // The voice loops, so it cannot run out by itself: silence at the end can only come from
    // stop().
    Mixer::Handle h = m.start(tone.data(), tone.size(), 1.f, true);
    mix(m, 10);
    m.stop(h);
    const std::vector<float> out = mix(m, Mixer::kFadeSamples + 10);
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    EXPECT_LT(out[Mixer::kFadeSamples / 2], 0.3f);
    EXPECT_EQ(out[Mixer::kFadeSamples + 5], 0.f);
    EXPECT_FALSE(m.active(h));
}

TEST(Mixer, AStaleHandleLeavesTheVoiceThatReusedItsSlotAlone) {
    Mixer m;
    const std::vector<float> a(2, 0.5f), b(100, 0.25f);
    Mixer::Handle old = m.start(a.data(), a.size(), 1.f, false);
    mix(m, 4);  // `a` ends: its slot is free
    Mixer::Handle fresh = m.start(b.data(), b.size(), 1.f, false);
    // The rest proves something only if the slot was really reused, so the test ends here if it
    // was not.
    ASSERT_EQ(fresh.slot, old.slot);
    m.stop(old);
    m.setGain(old, 0.f);
    EXPECT_TRUE(m.active(fresh));
    // Still at full level, so the old handle's gain of 0 did not reach the new voice.
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 0.25f);
}

TEST(Mixer, WithEverySlotBusyANewVoiceTakesAFadingOneElseTheOldest) {
    Mixer m;
    const std::vector<float> s(1000, 0.01f);
    std::vector<Mixer::Handle> h;
    for (int i = 0; i < Mixer::kVoices; ++i) h.push_back(m.start(s.data(), s.size(), 1.f, true));
    m.stop(h[5]);
    // Nothing was mixed since the stop, so voice 5 is still fading and holds its slot. Once it is
    // replaced no voice is fading, and the next start has to take the oldest, voice 0.
    EXPECT_EQ(m.start(s.data(), s.size(), 1.f, true).slot, h[5].slot);
    EXPECT_EQ(m.start(s.data(), s.size(), 1.f, true).slot, h[0].slot);
    EXPECT_FALSE(m.active(h[0]));
    EXPECT_EQ(m.activeCount(), Mixer::kVoices);
}

TEST(Mixer, ThePeakStaysUnderTheCeilingAndTheLimiterLetsGoAfterALoudBurst) {
    Mixer m;
    std::vector<float> burst(4410), quiet(44100, 0.3f);
    for (std::size_t i = 0; i < burst.size(); ++i) burst[i] = (i % 2 ? 1.f : -1.f);
    m.start(quiet.data(), quiet.size(), 1.f, false);
    // At gain 2 the burst swings between -2 and 2, so with the quiet voice the sum reaches 2.3. It
    // ends at frame 4410, which leaves the limiter the other 39690 frames to recover.
    m.start(burst.data(), burst.size(), 2.f, false);  // a sum far over full scale
    const std::vector<float> out = mix(m, 44100);
    float highest = 0.f;
    for (float v : out) highest = std::max(highest, std::abs(v));
    EXPECT_LE(highest, Mixer::kCeiling);
    EXPECT_GT(highest, 0.8f) << "loud stays loud";
    EXPECT_NEAR(out.back(), 0.3f, 0.01f) << "a second later the quiet voice is back at its own level";
}

TEST(Mixer, AVoiceThatDucksTurnsTheOthersDownWhileItSoundsAndTheyComeBackAfter) {
    Mixer m;
    const std::vector<float> bed(88200, 0.4f), reward(8820, 0.1f);  // two seconds of sound; 0.2 s of reward
    m.start(bed.data(), bed.size(), 1.f, false, AudioCategory::Music);
    // The last argument is the level the other voices are turned down to while this one sounds.
    m.start(reward.data(), reward.size(), 1.f, false, AudioCategory::Sound, 0.5f);
    const std::vector<float> out = mix(m, 88200);
    // Frame 8000 is late in the reward, which ends at 8820. Full ducking gives 0.4 * 0.5 + 0.1 =
    // 0.3, without it the sum would be 0.5.
    EXPECT_NEAR(out[8000], 0.4f * 0.5f + 0.1f, 0.01f) << "the bed is halved, the reward is not";
    EXPECT_GT(out[600], 0.4f * 0.5f + 0.1f) << "ducking swells in, it does not click";
    EXPECT_NEAR(out[88000], 0.4f, 0.005f) << "after the reward the bed is back";
}
