// Frame times: the summary finds the median, the 99th percentile and the worst frame of a run, and counts spikes.
#include <gtest/gtest.h>

#include "engine/time/frame_times.h"

using namespace engine;

TEST(FrameTimes, SummaryFindsTheWorstFrameAndCountsSpikesOverThreeMedians) {
    FrameTimes times;
    for (int i = 0; i < 200; ++i) times.add(i == 150 ? 0.010 : i % 50 == 7 ? 0.0035 : 0.001);
    FrameTimes::Summary s = times.summary();
    EXPECT_EQ(s.frames, 200u);
    EXPECT_DOUBLE_EQ(s.median, 0.001);
    EXPECT_DOUBLE_EQ(s.p99, 0.0035);
    EXPECT_DOUBLE_EQ(s.worst, 0.010);
    EXPECT_EQ(s.worstFrame, 150u);
    EXPECT_EQ(s.overThreeMedians, 5u) << "four frames of 3.5 ms and the 10 ms one";
    EXPECT_NE(times.report().find("worst 10.000 ms (frame 150, 10.0 x the median); 5 frames over"), std::string::npos)
        << times.report();
    EXPECT_EQ(FrameTimes().summary().frames, 0u) << "an empty run sums up to nothing, without dividing by zero";
}

TEST(FrameTimes, SpikesThatOnlyWaitedAreToldFromSpikesThatWorked) {
    FrameTimes times;
    // Three long frames: one busy all through, two that spent most of their time waiting.
    for (int i = 0; i < 100; ++i) times.add(i == 10 || i == 20 || i == 30 ? 0.005 : 0.001, i == 20 ? 0.0045 : 0.0009);
    FrameTimes::Summary s = times.summary();
    EXPECT_EQ(s.overThreeMedians, 3u);
    EXPECT_EQ(s.overThreeMediansInCpu, 1u);
    EXPECT_NE(times.report().find("3 frames over 3 x the median, 1 of them in CPU time"), std::string::npos)
        << times.report();

    // One frame without a CPU time makes the split unknown, and the report leaves it out.
    times.add(0.001);
    EXPECT_FALSE(times.summary().cpuKnown);
    EXPECT_EQ(times.report().find("CPU time"), std::string::npos) << times.report();
}
