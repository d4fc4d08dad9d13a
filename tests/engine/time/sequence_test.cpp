// Timed sequences: wait timing in game time, next frame, and stopping with the owner.
#include <gtest/gtest.h>

#include <vector>

#include "engine/object/world.h"

using namespace engine;

namespace {

struct Waiter : Component {
    std::vector<double> marks;
    Sequence waitThenMark(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await WaitSeconds{seconds};
            marks.push_back(Time::time());
        }
    }
    Sequence everyFrame() {
        for (;;) {
            // Marks before waiting, so starting the sequence already leaves one entry.
            marks.push_back(static_cast<double>(Time::frameCount()));
            co_await NextFrame{};
        }
    }
};

}  // namespace

TEST(Sequences, WaitSecondsResumesInTheFirstFrameAtOrPastTheTime) {
    World world;
    auto* w = world.createObject("w")->addComponent<Waiter>();
    w->startSequence(w->waitThenMark(0.5f, 2));
    // Steps of 0.1 s reach 0.5 on the fifth frame. The second wait counts from that resume and
    // ends at 1.0.
    world.run(120, 0.1f);
    ASSERT_EQ(w->marks.size(), 2u);
    EXPECT_NEAR(w->marks[0], 0.5, 1e-6);
    EXPECT_NEAR(w->marks[1], 1.0, 1e-6);
    EXPECT_EQ(world.sequences().running(), 0u);
}

TEST(Sequences, RunAtOnceToFirstWaitThenOncePerFrame) {
    World world;
    auto* w = world.createObject("w")->addComponent<Waiter>();
    world.step(1.f / 60);
    w->startSequence(w->everyFrame());
    // One step has made frameCount 1, and startSequence itself ran the body up to its first wait.
    EXPECT_EQ(w->marks, (std::vector<double>{1}));
    world.run(3);
    EXPECT_EQ(w->marks, (std::vector<double>{1, 2, 3, 4}));
}

TEST(Sequences, StopWithTheOwnerBeingDisabledOrDestroyedOrStopped) {
    World world;
    auto* w = world.createObject("w")->addComponent<Waiter>();
    w->startSequence(w->everyFrame());
    // The one mark expected below comes from the start itself, not from a frame.
    w->setEnabled(false);
    world.run(2);
    EXPECT_EQ(w->marks.size(), 1u) << "disabled owner";
    w->setEnabled(true);
    // Re-enabling does not revive the earlier sequence: this start adds the second mark, and the
    // count would grow past 2 if the old one ran again.
    w->startSequence(w->everyFrame());
    w->stopAllSequences();
    world.run(2);
    EXPECT_EQ(w->marks.size(), 2u) << "stopped";
    w->startSequence(w->everyFrame());
    world.destroy(w->gameObject());
    world.run(2);
    EXPECT_EQ(world.sequences().running(), 0u) << "destroyed owner";
}

TEST(Sequences, CanStopThemselvesWhileRunning) {
    struct SelfStopper : Component {
        int resumed = 0;
        Sequence run() {
            for (;;) {
                ++resumed;
                // The stop arrives while this body is executing. It still runs on to the next
                // co_await, but is not resumed there, so the count stays at 3 although six frames
                // follow.
                if (resumed == 3) stopAllSequences();
                co_await NextFrame{};
            }
        }
    };
    World world;
    auto* s = world.createObject("s")->addComponent<SelfStopper>();
    s->startSequence(s->run());
    world.run(6);
    EXPECT_EQ(s->resumed, 3);
}
