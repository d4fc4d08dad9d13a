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
