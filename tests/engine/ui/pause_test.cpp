// Pausing with the window and the app: focus loss or the background freezes game time (tweens, physics, timed
// waits) and silences the mixer; focus or the foreground coming back resumes where the game was.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/object/world.h"
#include "engine/ui/input.h"

using namespace engine;

TEST(Pause, LosingFocusOrGoingToTheBackgroundFreezesGameTimeAndSoundUntilTheGameComesBack) {
    struct Case {
        InputEventType away, back;
    } cases[] = {{InputEventType::FocusLost, InputEventType::FocusGained},
                 {InputEventType::Background, InputEventType::Foreground}};
    // A new world for each pair keeps the clock, the pause state and the recorded events of one
    // case out of the next.
    for (const Case& c : cases) {
        World world;
        world.installService(std::make_unique<Audio>(world, AudioOutput::Capture));
        // A constant signal, looped, makes any sample a fair reading: 0.5 while playing and 0 when
        // silenced.
        AudioClip tone("dc", std::vector<float>(4410, 0.5f));
        auto* source = world.createObject("speaker")->addComponent<AudioSource>();
        source->clip = &tone;
        source->loop = true;
        source->Play();
        std::vector<bool> heard;
        world.pauseChanged().subscribe([&](bool paused) { heard.push_back(paused); });
        // Pulls 32 samples from the mixer by hand and reports the last one.
        auto level = [&] {
            float out[32];
            world.service<Audio>().render(out, 32);
            return out[31];
        };
        world.run(10, 0.02f);
        const double before = world.clock().time();

        world.service<Input>().handle({.type = c.away});
        EXPECT_TRUE(world.paused());
        world.run(30, 0.02f);
        // Exact equality is meant: the 30 steps would have added 0.6 seconds if time had run.
        EXPECT_EQ(world.clock().time(), before) << "no game time passes while away";
        EXPECT_EQ(level(), 0.f);

        world.service<Input>().handle({.type = c.back});
        EXPECT_FALSE(world.paused());
        world.run(10, 0.02f);
        // Only the ten steps after the return count, 10 x 0.02 = 0.2; the time away is not caught
        // up.
        EXPECT_NEAR(world.clock().time(), before + 0.2, 1e-6) << "it goes on from where it was";
        EXPECT_FLOAT_EQ(level(), 0.5f);
        // Subscribers hear one event per change, not one per step.
        EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    }
}
