// Frame times: the summary finds the median, the 99th percentile and the worst frame of a run, and counts spikes.
#include <gtest/gtest.h>

#include <map>
#include <vector>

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

TEST(FrameTimes, ReportListsTheLongestFramesByIndexAndTheBootApart) {
    FrameTimes times;
    // Spikes at the start, at a level change and late; equal ones keep their order of play.
    const std::map<std::size_t, double> spikes = {{0, 0.020}, {1, 0.004}, {700, 0.009}, {701, 0.004}, {998, 0.002},
                                                  {999, 0.003}};
    for (std::size_t i = 0; i < 1000; ++i) {
        const double wall = spikes.contains(i) ? spikes.at(i) : 0.001;
        times.add(wall, wall / 2);
    }
    std::vector<std::size_t> listed;
    for (const FrameTimes::Frame& f : times.summary().longest) listed.push_back(f.index);
    EXPECT_EQ(listed, (std::vector<std::size_t>{0, 700, 1, 701, 999}));
    EXPECT_NE(times.report().find("\nlongest frames: #0 20.000 ms (CPU 10.000 ms), #700 9.000 ms (CPU 4.500 ms), #1 "),
              std::string::npos)
        << times.report();
    EXPECT_EQ(times.report().find("boot"), std::string::npos) << "no boot time was told";

    // The boot is no frame: it is told apart and moves none of the frames' figures.
    const FrameTimes::Summary before = times.summary();
    times.setBoot(0.0213);
    EXPECT_EQ(times.report().rfind("boot 21.3 ms; frame times over 1000 frames", 0), 0u) << times.report();
    EXPECT_EQ(times.summary().worst, before.worst);
    EXPECT_EQ(times.summary().overThreeMedians, before.overThreeMedians);

    FrameTimes few;
    few.add(0.002);
    few.add(0.001);
    EXPECT_NE(few.report().find("\nlongest frames: #0 2.000 ms, #1 1.000 ms"), std::string::npos)
        << "a short run lists the frames it has, without CPU figures it does not know: " << few.report();
}
